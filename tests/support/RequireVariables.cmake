# Included by the test scripts that run as `cmake -P`.
#
# vorn_require_variables(NAME...): stops the script when one of the
# variables is not set.
function(vorn_require_variables)
  foreach(var IN LISTS ARGN)
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${var} is not set")
    endif()
  endforeach()
endfunction()
