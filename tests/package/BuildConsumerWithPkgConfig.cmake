# cmake -DPKG_CONFIG_DIR=<installed .pc folder> -DPACKAGES="<package> ..."
#       -DSOURCE=<consumer source> -DBINARY_DIR=<dir> -DCXX_COMPILER=<path>
#       -DCXX_FLAGS=<flags> -DEXE_LINKER_FLAGS=<flags> -P BuildConsumerWithPkgConfig.cmake
#
# Compiles and links a consumer program with nothing but the flags that
# pkg-config gives for PACKAGES (the in-memory host, which requires the
# plug-in; or the conformance kit with it), whose .pc files are in
# PKG_CONFIG_DIR, and a run path to the package's library
# folder, and runs it with no LD_LIBRARY_PATH: the installed libraries carry
# no run path to each other but the plug-in's to its own folder. Prints
# "pkg-config is not installed" and stops when there is no pkg-config.
include(${CMAKE_CURRENT_LIST_DIR}/ConfigureAfresh.cmake)
vorn_require_variables(PKG_CONFIG_DIR PACKAGES SOURCE BINARY_DIR CXX_COMPILER)

find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message("pkg-config is not installed")
  return()
endif()

set(ENV{PKG_CONFIG_PATH} ${PKG_CONFIG_DIR})
separate_arguments(packages UNIX_COMMAND "${PACKAGES}")
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ${packages}
  OUTPUT_VARIABLE pcFlags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PKG_CONFIG} --variable=libdir vorn-callback-agents
  OUTPUT_VARIABLE libDir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(pcFlags UNIX_COMMAND "${pcFlags}")
separate_arguments(cxxFlags UNIX_COMMAND "${CXX_FLAGS} ${EXE_LINKER_FLAGS}")

file(MAKE_DIRECTORY ${BINARY_DIR})
set(program ${BINARY_DIR}/consumer)
execute_process(COMMAND ${CXX_COMPILER} -std=c++17 ${cxxFlags} ${SOURCE} ${pcFlags} -Wl,-rpath,${libDir}
          -o ${program}
  COMMAND_ERROR_IS_FATAL ANY)
unset(ENV{LD_LIBRARY_PATH})
execute_process(COMMAND ${program} COMMAND_ERROR_IS_FATAL ANY)
