# cmake -DPREFIX=<installed package> -DLIBDIR=<lib folder name> -DREADELF=<readelf>
#       -DGRAPHVIZ_PLUGIN_DIR=<folder of the Graphviz plug-ins the runner links>
#       -P CheckInstalledTree.cmake
#
# Checks the installed tree: it holds the runner, the replayer, the example
# host, their man pages, the example scenarios, the licence and the docs; the libraries carry no run path, but the
# plug-in's own folder ($ORIGIN, where it finds the host library), and the
# runner's run path is its prefix's library folder relative to itself, then
# the Graphviz plug-ins' folder; the runner runs from the prefix with no
# environment at all.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireVariables.cmake)
vorn_require_variables(PREFIX LIBDIR READELF GRAPHVIZ_PLUGIN_DIR)

set(problems "")
set(runner ${PREFIX}/bin/vorn_scenario_runner)
foreach(file bin/vorn_scenario_runner share/man/man1/vorn_scenario_runner.1
             bin/vorn_tape_replay share/man/man1/vorn_tape_replay.1 bin/vorn_minimal_host
             share/doc/vorn-callback-agents/tape.md share/doc/vorn-callback-agents/tape.schema.json
             share/vorn-callback-agents/examples/plant.json
             share/vorn-callback-agents/examples/every-kind.json
             share/doc/vorn-callback-agents/LICENSE share/doc/vorn-callback-agents/scenario-format.md
             share/doc/vorn-callback-agents/integrating.md share/doc/vorn-callback-agents/conformance.md
             share/doc/vorn-callback-agents/trace-json.md share/doc/vorn-callback-agents/trace.schema.json)
  if(NOT EXISTS ${PREFIX}/${file})
    string(APPEND problems "  missing: ${file}\n")
  endif()
endforeach()

# runPath(<out> <file>): the file's DT_RUNPATH or DT_RPATH, empty when none.
function(runPath out file)
  execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  set(path "")
  if(dynamic MATCHES "\\((RUNPATH|RPATH)\\)[^\n]*\\[([^]\n]*)\\]")
    set(path "${CMAKE_MATCH_2}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

if(NOT problems)
  foreach(check "lib/libvorn_host.so.1=" "lib/libvorn_callback_agents.so.1=$ORIGIN"
                "bin/vorn_scenario_runner=$ORIGIN/../${LIBDIR}:${GRAPHVIZ_PLUGIN_DIR}"
                "bin/vorn_minimal_host=$ORIGIN/../${LIBDIR}")
    string(REGEX REPLACE "=.*$" "" file "${check}")
    string(REGEX REPLACE "^[^=]*=" "" expected "${check}")
    string(REPLACE "lib/" "${LIBDIR}/" file "${file}")
    runPath(actual ${PREFIX}/${file})
    if(NOT actual STREQUAL expected)
      string(APPEND problems "  ${file}: run path \"${actual}\", expected \"${expected}\"\n")
    endif()
  endforeach()

  execute_process(COMMAND env -i ${runner} ${PREFIX}/share/vorn-callback-agents/examples/plant.json
    RESULT_VARIABLE status OUTPUT_VARIABLE trace ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT trace MATCHES "Step 5: ")
    string(APPEND problems "  the installed runner, run with no environment, gave status ${status}:\n${errors}\n")
  endif()
  execute_process(COMMAND env -i ${PREFIX}/bin/vorn_minimal_host
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output MATCHES "all checks passed")
    string(APPEND problems "  the installed example host, run with no environment, gave status ${status}:\n${errors}\n")
  endif()
endif()

if(problems)
  message(FATAL_ERROR "${PREFIX}:\n${problems}")
endif()
message("${PREFIX}: the runner runs from the prefix; man page, examples, licence and docs are installed")
