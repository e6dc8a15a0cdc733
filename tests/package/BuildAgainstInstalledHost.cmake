# cmake -DSOURCE_DIR=<source tree> -DLIBDIR=<lib folder name>
#       -DBINARY_DIR=<dir> -DGENERATOR=<name> -DMAKE_PROGRAM=<path>
#       -DCXX_COMPILER=<path> -DNM=<nm> -DREADELF=<readelf>
#       (-DHOST_PREFIX=<installed host> | -DHOST_CXX_FLAGS=<flags>)
#       -P BuildAgainstInstalledHost.cmake
#
# Builds the plug-in the way an integrator builds it against a real host:
# with VORN_HOST_PACKAGE naming a host installed elsewhere, here the host
# layer installed in HOST_PREFIX as a stand-in for a real one. With
# HOST_CXX_FLAGS instead, that host is first built from SOURCE_DIR (Debug,
# so that its model code differs most from the plug-in's optimised one) with
# those flags and installed below
# BINARY_DIR. The build must make no host library of its own, must link the
# installed one, and the plug-in must take from it only what the host
# framework provides: it links its own model code, and no copy of the
# host's.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/ConfigureAfresh.cmake)
vorn_require_variables(SOURCE_DIR LIBDIR BINARY_DIR GENERATOR MAKE_PROGRAM CXX_COMPILER NM READELF)

set(parts -DVORN_BUILD_TOOLS=OFF -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCHMARKS=OFF
          -DVORN_BUILD_FUZZERS=OFF -DVORN_BUILD_EXAMPLES=OFF)
file(REMOVE_RECURSE ${BINARY_DIR})
if(DEFINED HOST_CXX_FLAGS)
  set(HOST_PREFIX ${BINARY_DIR}/host-prefix)
  vorn_configure(${SOURCE_DIR} ${BINARY_DIR}/host
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_INSTALL_LIBDIR=${LIBDIR} "-DCMAKE_CXX_FLAGS=${HOST_CXX_FLAGS}"
    ${parts})
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR}/host COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR}/host --prefix ${HOST_PREFIX}
    COMMAND_ERROR_IS_FATAL ANY)
endif()
vorn_require_variables(HOST_PREFIX)

set(build ${BINARY_DIR}/plugin)
vorn_configure(${SOURCE_DIR} ${build}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_PREFIX_PATH=${HOST_PREFIX}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DVORN_HOST_PACKAGE=VornCallbackAgents -DVORN_HOST_TARGETS=Vorn::Host
  ${parts})
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} COMMAND_ERROR_IS_FATAL ANY)

set(plugin ${build}/libvorn_callback_agents.so)
file(GLOB_RECURSE ownHosts ${build}/libvorn_host.so*)
if(ownHosts)
  message(FATAL_ERROR "the build made a host library of its own: ${ownHosts}")
endif()
# The plug-in's link names one model library, the build's own.
set(linkRules ${build}/build.ninja)
if(NOT EXISTS ${linkRules})
  set(linkRules ${build}/CMakeFiles/vorn_callback_agents.dir/link.txt)
endif()
file(STRINGS ${linkRules} modelLinks REGEX "LINK_LIBRARIES|-o libvorn_callback_agents")
string(REGEX MATCHALL "[^ ]*libvorn_model\\.a" modelLibraries "${modelLinks}")
list(REMOVE_DUPLICATES modelLibraries)
if(NOT modelLibraries STREQUAL "model/libvorn_model.a")
  message(FATAL_ERROR "the plug-in links these model libraries, not its own alone: ${modelLibraries}")
endif()
execute_process(COMMAND ${READELF} -d ${plugin} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(NOT dynamic MATCHES "\\(NEEDED\\)[^\n]*\\[libvorn_host\\.so\\.1\\]")
  message(FATAL_ERROR "${plugin} does not need the installed host library:\n${dynamic}")
endif()
execute_process(COMMAND ${CXX_COMPILER} -print-file-name=libstdc++.so
  OUTPUT_VARIABLE stdlib OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(REAL_PATH ${stdlib} stdlib)
execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${NM} -DPLUGIN=${plugin} -DSTDLIB=${stdlib}
                        -DHOST=${HOST_PREFIX}/${LIBDIR}/libvorn_host.so.1
                        -P ${CMAKE_CURRENT_LIST_DIR}/CheckHostImports.cmake
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -DNM=${NM} -DLIBRARY=${plugin}
                        -P ${CMAKE_CURRENT_LIST_DIR}/CheckExportedSymbols.cmake
  COMMAND_ERROR_IS_FATAL ANY)
message("the plug-in builds against the host installed in ${HOST_PREFIX}")
