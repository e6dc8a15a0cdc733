# cmake -DBUILD_DIR=<build tree> -DPREFIX=<dir> -P InstallPackage.cmake
#
# Installs the build tree into PREFIX, emptied first so that no file of an
# earlier install can stand in for a missing one.
include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireVariables.cmake)
vorn_require_variables(BUILD_DIR PREFIX)

file(REMOVE_RECURSE ${PREFIX})
unset(ENV{DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  COMMAND_ERROR_IS_FATAL ANY)
