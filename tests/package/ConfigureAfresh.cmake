# The prologue of the Build*.cmake scripts, included by each.

include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireVariables.cmake)

# vorn_configure(SOURCE BUILD ARG...): configures the project in SOURCE into
# BUILD with the generator, make program and compiler of the library's own
# build (GENERATOR, MAKE_PROGRAM, CXX_COMPILER) and the further ARGs. A
# failure stops the script.
function(vorn_configure source build)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR}
            -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
            ${ARGN}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# vorn_configure_afresh(SOURCE BUILD ARG...): removes BINARY_DIR, then
# vorn_configure(SOURCE BUILD ARG...), BUILD being BINARY_DIR or a folder
# below it.
function(vorn_configure_afresh source build)
  file(REMOVE_RECURSE ${BINARY_DIR})
  vorn_configure(${source} ${build} ${ARGN})
endfunction()
