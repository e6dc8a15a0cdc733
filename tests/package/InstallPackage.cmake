# cmake -DBUILD_DIR=<build tree> -DPREFIX=<dir> -P InstallPackage.cmake
#
# Installs the build tree into PREFIX, emptied first so that no file of an
# earlier install can stand in for a missing one.
foreach(var BUILD_DIR PREFIX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
unset(ENV{DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  COMMAND_ERROR_IS_FATAL ANY)
