# cmake -DSOURCE_DIR=<source tree> -DWORK_DIR=<dir> -P RunGuideSteps.cmake
#
# Follows "Using the library from your host" of the integrator's guide
# (docs/integrating.md) as a new user does, on a copy of the source tree:
# runs its shell blocks as written, with the prefix /opt/vorn replaced by
# one under WORK_DIR. The first block
# builds and installs the release preset; the second builds the guide's
# host program (its cpp block) with its CMake block and runs it; the third
# builds and runs it with the pkg-config recipe. The programs run with no
# LD_LIBRARY_PATH, so they start only if their run paths find the installed
# libraries.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireVariables.cmake)
vorn_require_variables(SOURCE_DIR WORK_DIR)

include(${CMAKE_CURRENT_LIST_DIR}/GuideBlocks.cmake)
set(guide docs/integrating.md)
vorn_guide_section(section ${SOURCE_DIR}/${guide} "Using the library from your host")

vorn_guide_blocks(shellBlocks "${section}" sh)
vorn_guide_blocks(cmakeBlocks "${section}" cmake)
vorn_guide_blocks(cppBlocks "${section}" cpp)
list(LENGTH shellBlocks shellCount)
list(LENGTH cmakeBlocks cmakeCount)
list(LENGTH cppBlocks cppCount)
if(NOT shellCount EQUAL 3 OR NOT cmakeCount EQUAL 1 OR NOT cppCount EQUAL 1)
  message(FATAL_ERROR "expected 3 sh, 1 cmake and 1 cpp block in the section, found "
                      "${shellCount}, ${cmakeCount} and ${cppCount}")
endif()

set(prefix ${WORK_DIR}/prefix)
set(tree ${WORK_DIR}/source)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The tree as a fresh clone has it: no build folders, no repository.
file(COPY ${SOURCE_DIR}/ DESTINATION ${tree} REGEX "/(build|\\.git)$" EXCLUDE)

unset(ENV{LD_LIBRARY_PATH})
# runBlock(<index> <folder>): runs the shell block with the prefix replaced.
function(runBlock index folder)
  vorn_guide_block_text(commands shellBlocks ${index})
  string(REPLACE "/opt/vorn" "${prefix}" commands "${commands}")
  message("in ${folder}:\n${commands}")
  execute_process(COMMAND sh -e -x -c "${commands}" WORKING_DIRECTORY ${folder}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

runBlock(0 ${tree})

vorn_guide_block_text(program cppBlocks 0)
vorn_guide_block_text(project cmakeBlocks 0)
foreach(way cmake pkg-config)
  file(WRITE ${WORK_DIR}/${way}/main.cpp "${program}")
endforeach()
file(WRITE ${WORK_DIR}/cmake/CMakeLists.txt "${project}")
runBlock(1 ${WORK_DIR}/cmake)
runBlock(2 ${WORK_DIR}/pkg-config)
message("the steps of ${guide} work as written")
