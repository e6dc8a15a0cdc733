# cmake -DNM=<nm> -DPLUGIN=<libvorn_callback_agents.so> -DHOST=<libvorn_host.so>
#       [-DSTDLIB=<libstdc++.so>] -P CheckHostImports.cmake
#
# Checks the binary contract between the plug-in and the host library: of
# the symbols that the plug-in leaves undefined, those that the host library
# defines must be what the host framework provides (the interfaces' type
# information and destructors, the agent base class and aspects, the logger,
# the callback pool and callback, the dependency manager, ParameterPath and
# the text output of object paths and callbacks). Anything else, such as the
# model code, the plug-in must carry itself. With STDLIB, what the standard
# library defines as well is the standard library's: a host built without
# optimisation exports the instantiations of its templates it uses.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireVariables.cmake)
vorn_require_variables(NM PLUGIN HOST)

# dynamicSymbols(<out> <library> <nm option>): the mangled names, one a line,
# without their versions.
function(dynamicSymbols out library option)
  execute_process(COMMAND ${NM} -D ${option} --format=posix ${library}
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "[@ ][^\n]*" "" listing "${listing}")
  string(REPLACE "\n" ";" names "${listing}")
  list(REMOVE_ITEM names "")
  set(${out} ${names} PARENT_SCOPE)
endfunction()

dynamicSymbols(imported ${PLUGIN} --undefined-only)
dynamicSymbols(provided ${HOST} --defined-only)
if(NOT provided)
  message(FATAL_ERROR "${HOST}: no dynamic symbols")
endif()
set(standard "")
if(DEFINED STDLIB)
  dynamicSymbols(standard ${STDLIB} --defined-only)
endif()
set(taken "")
foreach(symbol IN LISTS imported)
  if(symbol IN_LIST provided AND NOT symbol IN_LIST standard)
    list(APPEND taken ${symbol})
  endif()
endforeach()
if(NOT taken)
  message(FATAL_ERROR "${PLUGIN} takes nothing from ${HOST}: is it linked against it?")
endif()

find_program(CXXFILT NAMES c++filt REQUIRED)
set(hostClass "(I[A-Z][A-Za-z]*|AspectMatchedAgent|ModelAspect|CallbackPool|CallbackAgent|DependencyManager|ParameterPath|NodeInfo|kernel::logging::Logger)")
set(allowed
  "^(typeinfo|typeinfo name|vtable) for ${hostClass}$"
  "^${hostClass}::"
  "^operator<<\\(std::basic_ostream<char, std::char_traits<char> >&, (ObjectPath|CallbackAgent) const&\\)$")
set(problems "")
foreach(symbol IN LISTS taken)
  execute_process(COMMAND ${CXXFILT} ${symbol} OUTPUT_VARIABLE name
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(ok FALSE)
  foreach(pattern IN LISTS allowed)
    if(name MATCHES "${pattern}")
      set(ok TRUE)
      break()
    endif()
  endforeach()
  if(NOT ok)
    string(APPEND problems "  ${name}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${PLUGIN} takes from ${HOST} what the host framework does not provide:\n${problems}")
endif()
list(LENGTH taken count)
message("${PLUGIN}: its ${count} symbols from the host library are the host framework's")
