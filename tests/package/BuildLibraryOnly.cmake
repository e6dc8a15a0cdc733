# cmake -DSOURCE_DIR=<source tree> -DBINARY_DIR=<dir> -DGENERATOR=<name>
#       -DMAKE_PROGRAM=<path> -DCXX_COMPILER=<path> -P BuildLibraryOnly.cmake
#
# Configures, builds and installs the library alone (the model types, the
# host layer, the plug-in and the in-memory host, whose tape writer needs the
# header-only JSON library) in a fresh build tree with every other part
# turned off and the packages they need hidden from CMake,
# so that a find_package or target outside its option's guard fails here even
# on a machine that has those packages.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/ConfigureAfresh.cmake)
vorn_require_variables(SOURCE_DIR BINARY_DIR GENERATOR MAKE_PROGRAM CXX_COMPILER)

vorn_configure_afresh(${SOURCE_DIR} ${BINARY_DIR}/build
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_LIBDIR=lib
  -DVORN_BUILD_TOOLS=OFF -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCHMARKS=OFF
  -DVORN_BUILD_FUZZERS=OFF -DVORN_BUILD_EXAMPLES=OFF
  -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR}/build COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR}/build --prefix ${BINARY_DIR}/prefix
  COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE installed RELATIVE ${BINARY_DIR}/prefix ${BINARY_DIR}/prefix/*)
foreach(file lib/libvorn_callback_agents.so.1 lib/libvorn_host.so.1 lib/libvorn_inmemory_host.a
             lib/cmake/VornCallbackAgents/VornCallbackAgentsConfig.cmake)
  if(NOT file IN_LIST installed)
    message(FATAL_ERROR "the library-only install lacks ${file}")
  endif()
endforeach()
if("bin/vorn_scenario_runner" IN_LIST installed)
  message(FATAL_ERROR "the library-only install holds the runner")
endif()
message("the library alone configures, builds and installs without the other parts' packages")
