# cmake -DSOURCE_DIR=<source tree> -DHOST_PREFIX=<installed host> -DLIBDIR=<lib folder name>
#       -DBINARY_DIR=<dir> -DGENERATOR=<name> -DMAKE_PROGRAM=<path>
#       -DCXX_COMPILER=<path> -DNM=<nm> -DREADELF=<readelf>
#       -P BuildAgainstInstalledHost.cmake
#
# Builds the plug-in the way an integrator builds it against a real host:
# with VORN_HOST_PACKAGE naming a host installed elsewhere, here the host
# layer installed in HOST_PREFIX as a stand-in for a real one. The build
# must make no host library of its own, must link the installed one, and the
# plug-in must take from it only what the host framework provides.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/ConfigureAfresh.cmake)
vorn_require_variables(SOURCE_DIR HOST_PREFIX LIBDIR BINARY_DIR GENERATOR MAKE_PROGRAM CXX_COMPILER
                       NM READELF)

vorn_configure_afresh(${SOURCE_DIR} ${BINARY_DIR}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_PREFIX_PATH=${HOST_PREFIX}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DVORN_HOST_PACKAGE=VornCallbackAgents -DVORN_HOST_TARGETS=Vorn::Host
  -DVORN_BUILD_TOOLS=OFF -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCHMARKS=OFF
  -DVORN_BUILD_FUZZERS=OFF -DVORN_BUILD_EXAMPLES=OFF)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)

set(plugin ${BINARY_DIR}/libvorn_callback_agents.so)
file(GLOB_RECURSE ownHosts ${BINARY_DIR}/libvorn_host.so*)
if(ownHosts)
  message(FATAL_ERROR "the build made a host library of its own: ${ownHosts}")
endif()
execute_process(COMMAND ${READELF} -d ${plugin} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libvorn_host\\.so\\.1\\]")
  message(FATAL_ERROR "${plugin} does not need the installed host library:\n${dynamic}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${NM} -DPLUGIN=${plugin}
                        -DHOST=${HOST_PREFIX}/${LIBDIR}/libvorn_host.so.1
                        -P ${CMAKE_CURRENT_LIST_DIR}/CheckHostImports.cmake
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${NM} -DLIBRARY=${plugin}
                        -P ${CMAKE_CURRENT_LIST_DIR}/CheckExportedSymbols.cmake
  COMMAND_ERROR_IS_FATAL ANY)
message("the plug-in builds against the host installed in ${HOST_PREFIX}")
