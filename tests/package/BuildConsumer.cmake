# cmake -DPREFIX=<installed package> -DSOURCE_DIR=<consumer project>
#       -DBINARY_DIR=<dir> -DGENERATOR=<name> -DMAKE_PROGRAM=<path>
#       -DCXX_COMPILER=<path> -DBUILD_TYPE=<type> -DCXX_FLAGS=<flags>
#       -DEXE_LINKER_FLAGS=<flags> -P BuildConsumer.cmake
#
# Configures the consumer project afresh against the package installed in
# PREFIX, with the generator, compiler and flags of the library's own build,
# builds it and runs the program it makes with no LD_LIBRARY_PATH: CMake
# gives the program in its build tree a run path to the package's libraries.
include(${CMAKE_CURRENT_LIST_DIR}/ConfigureAfresh.cmake)
vorn_require_variables(PREFIX SOURCE_DIR BINARY_DIR GENERATOR CXX_COMPILER)

vorn_configure_afresh(${SOURCE_DIR} ${BINARY_DIR}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_CXX_FLAGS=${CXX_FLAGS}
  -DCMAKE_EXE_LINKER_FLAGS=${EXE_LINKER_FLAGS}
  -DCMAKE_PREFIX_PATH=${PREFIX}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)

# The package must come from PREFIX, not from some other install.
file(STRINGS ${BINARY_DIR}/CMakeCache.txt packageDir REGEX "^VornCallbackAgents_DIR:")
string(REGEX REPLACE "^[^=]*=" "" packageDir "${packageDir}")
file(REAL_PATH ${PREFIX} realPrefix)
file(REAL_PATH ${packageDir} realPackageDir)
cmake_path(IS_PREFIX realPrefix ${realPackageDir} fromPrefix)
if(NOT fromPrefix)
  message(FATAL_ERROR "the package was found in ${packageDir}, not under ${PREFIX}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
unset(ENV{LD_LIBRARY_PATH})
execute_process(COMMAND ${BINARY_DIR}/consumer COMMAND_ERROR_IS_FATAL ANY)
