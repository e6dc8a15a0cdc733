# cmake -DSOURCE_DIR=<source tree> -DPREFIX=<installed package>
#       -DBINARY_DIR=<dir> -DGENERATOR=<name> -DMAKE_PROGRAM=<path>
#       -DCXX_COMPILER=<path> [-DEXE_LINKER_FLAGS=<flags>] -P BuildKitFromGuide.cmake
#
# Builds a host's conformance test as "The conformance kit" of
# docs/conformance.md says, against the package installed in PREFIX: its
# CMake block as the project's CMakeLists.txt and its cpp block as
# my_host_conformance.cpp, with the adapter in kit-adapter/, which wires the
# plug-in's factory as a host does. It must link with nothing the guide does
# not name, and the test it makes must pass, run with no LD_LIBRARY_PATH.
# EXE_LINKER_FLAGS are the flags of the build that installed the package (a
# sanitized package needs its sanitizers' runtimes in the host's link too).
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/ConfigureAfresh.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/GuideBlocks.cmake)
vorn_require_variables(SOURCE_DIR PREFIX BINARY_DIR GENERATOR MAKE_PROGRAM CXX_COMPILER)

set(guide docs/conformance.md)
vorn_guide_section(section ${SOURCE_DIR}/${guide} "The conformance kit")
vorn_guide_blocks(cmakeBlocks "${section}" cmake)
vorn_guide_blocks(cppBlocks "${section}" cpp)
list(LENGTH cmakeBlocks cmakeCount)
list(LENGTH cppBlocks cppCount)
if(NOT cmakeCount EQUAL 1 OR NOT cppCount EQUAL 1)
  message(FATAL_ERROR "expected 1 cmake and 1 cpp block in the section of ${guide}, found "
                      "${cmakeCount} and ${cppCount}")
endif()
vorn_guide_block_text(project cmakeBlocks 0)
vorn_guide_block_text(program cppBlocks 0)

set(source ${BINARY_DIR}/source)
file(REMOVE_RECURSE ${BINARY_DIR})
file(WRITE ${source}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\nproject(my_host LANGUAGES CXX)\n${project}")
file(WRITE ${source}/my_host_conformance.cpp "${program}")
file(COPY ${CMAKE_CURRENT_LIST_DIR}/kit-adapter/ DESTINATION ${source})

vorn_configure(${source} ${BINARY_DIR}/build
  -DCMAKE_BUILD_TYPE=Debug
  "-DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}"
  -DCMAKE_PREFIX_PATH=${PREFIX}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR}/build COMMAND_ERROR_IS_FATAL ANY)
unset(ENV{LD_LIBRARY_PATH})
execute_process(COMMAND ${BINARY_DIR}/build/my_host_conformance COMMAND_ERROR_IS_FATAL ANY)
message("the kit's test of a host of its own builds and passes as ${guide} says")
