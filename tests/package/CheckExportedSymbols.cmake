# cmake -DNM=<nm> -DLIBRARY=<libvorn_callback_agents.so> -P CheckExportedSymbols.cmake
#
# Checks the plug-in's symbols. Its dynamic symbol table, demangled, holds
# the constructors and destructors of the four exported classes and the
# virtual tables and type information of the three polymorphic ones, and no
# symbol of the internal helpers. Its full symbol table holds no static
# initialiser, since loading the plug-in must run no code of its own.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireVariables.cmake)
vorn_require_variables(NM LIBRARY)

# listSymbols(<out> <nm options>...): nm's listing of LIBRARY with a newline
# in front, so that "\n" starts every line. Demangled names hold brackets,
# which would bend CMake's list splitting, so the listing stays one text.
function(listSymbols out)
  execute_process(COMMAND ${NM} ${ARGN} ${LIBRARY}
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "\n${listing}" PARENT_SCOPE)
endfunction()

listSymbols(exported -D --defined-only -C)
listSymbols(all)

set(line "\n[0-9a-fA-F]+ [A-Za-z] ")
set(problems "")

foreach(class CallbackAgentFactory CallbackDependencyAgent UpdateableCallback
              UpdateableCallbackSource)
  if(NOT exported MATCHES "${line}${class}::${class}\\(")
    string(APPEND problems "  no constructor of ${class}\n")
  endif()
  if(NOT exported MATCHES "${line}${class}::~${class}\\(\\)")
    string(APPEND problems "  no destructor of ${class}\n")
  endif()
endforeach()

foreach(class CallbackAgentFactory CallbackDependencyAgent UpdateableCallback)
  foreach(what "vtable" "typeinfo")
    if(NOT exported MATCHES "${line}${what} for ${class}\n")
      string(APPEND problems "  no ${what} for ${class}\n")
    endif()
  endforeach()
endforeach()

foreach(internal findExprParams GetPathsWithExpressions resolveObjectPattern NodeRegistry)
  string(REGEX MATCHALL "\n[^\n]*${internal}[^\n]*" found "${exported}")
  foreach(symbol IN LISTS found)
    string(STRIP "${symbol}" symbol)
    string(APPEND problems "  internal symbol exported: ${symbol}\n")
  endforeach()
endforeach()

if(NOT all MATCHES "CallbackAgentFactory")
  string(APPEND problems "  the full symbol table is missing (stripped library?)\n")
endif()
string(REGEX MATCHALL "\n[^\n]*_GLOBAL__sub_I_[^\n]*" initialisers "${all}")
foreach(symbol IN LISTS initialisers)
  string(STRIP "${symbol}" symbol)
  string(APPEND problems "  static initialiser: ${symbol}\n")
endforeach()

if(problems)
  message(FATAL_ERROR "${LIBRARY}:\n${problems}")
endif()
message("${LIBRARY}: exported symbols as expected")
