# cmake -DROOT=<source tree> -P CheckIncludeRules.cmake
#
# Checks the include rules of the source tree's layers: every quoted
# #include in a file of a checked folder must name a header that the folder
# may include. The rules, one folder a line: what may be included, as folder
# prefixes ("host/") or single headers ("model/ObjectPath.h"). Folders that
# are not listed (bench/, fuzz/, tests/ but for tests/literal/) may include
# anything; examples/, a host of its own, includes none of the in-memory host.
set(plugin "host/" "model/" "updateable/" "VornCallbackAgentsExport.h")
set(rules_host "host/" "model/Applyable.h" "model/ModelEntryT.h" "model/ObjectPath.h" "model/fnv1a.h"
               "model/ParameterValue.h")
set(rules_model "model/" "host/IModelData.h" "host/IModelEntries.h" "host/IModelObject.h")
set(rules_updateable ${plugin})
set(rules_agent ${plugin} "agent/")
set(rules_factory ${plugin} "agent/" "factory/")
set(rules_formats "host/" "model/" "formats/")
set(rules_conformance "host/" "model/" "formats/" "conformance/")
set(rules_inmemory "host/" "model/" "updateable/" "agent/" "factory/" "conformance/" "inmemory/")
set(rules_tools "host/" "model/" "updateable/" "agent/" "factory/" "formats/" "conformance/"
                "inmemory/" "tools/")
set(rules_examples "host/" "model/" "factory/" "conformance/" "tools/frame/" "VornCallbackAgentsExport.h"
                   "examples/")
# The literal model in tests/literal is the plug-in's second account, so it
# sees the host's interfaces and value types only (StateApplyable being what
# an Applyable is made from), never the plug-in's code.
set(rules_tests/literal "host/" "model/Applyable.h" "model/ModelEntryT.h" "model/ObjectPath.h"
                        "model/ParameterValue.h" "model/StateApplyable.h" "literal/")
set(folders host model updateable agent factory formats conformance inmemory tools examples
            tests/literal)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(problems "")
set(checked 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      set(allowed FALSE)
      foreach(rule IN LISTS rules_${folder})
        string(LENGTH "${rule}" length)
        string(SUBSTRING "${header}" 0 ${length} start)
        if((rule MATCHES "/$" AND start STREQUAL rule) OR header STREQUAL rule)
          set(allowed TRUE)
          break()
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND problems "  ${file}: includes \"${header}\", which ${folder}/ may not include\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "${ROOT}: no file to check")
endif()
if(problems)
  message(FATAL_ERROR "include rules broken:\n${problems}")
endif()
message("include rules hold in ${checked} files")
