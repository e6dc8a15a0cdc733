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

set(guide docs/integrating.md)
file(READ ${SOURCE_DIR}/${guide} text)
string(FIND "${text}" "\n## Using the library from your host\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${guide} has no section \"Using the library from your host\"")
endif()
string(SUBSTRING "${text}" ${start} -1 section)
string(SUBSTRING "${section}" 1 -1 rest)
string(FIND "${rest}" "\n## " end)
string(SUBSTRING "${rest}" 0 ${end} section)

# blocks(<out> <language>): the section's fenced blocks of that language,
# each with its ";" held as a marker so that the list keeps them whole;
# blockText() gives one back as written.
set(semicolon "@VORN_SEMICOLON@")
function(blocks out language)
  string(REPLACE ";" "${semicolon}" text "${section}")
  string(REGEX MATCHALL "\n```${language}\n[^`]*```" found "${text}")
  list(TRANSFORM found REPLACE "^\n```${language}\n([^`]*)```$" "\\1")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
function(blockText out list index)
  list(GET ${list} ${index} text)
  string(REPLACE "${semicolon}" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

blocks(shellBlocks sh)
blocks(cmakeBlocks cmake)
blocks(cppBlocks cpp)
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
  blockText(commands shellBlocks ${index})
  string(REPLACE "/opt/vorn" "${prefix}" commands "${commands}")
  message("in ${folder}:\n${commands}")
  execute_process(COMMAND sh -e -x -c "${commands}" WORKING_DIRECTORY ${folder}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

runBlock(0 ${tree})

blockText(program cppBlocks 0)
blockText(project cmakeBlocks 0)
foreach(way cmake pkg-config)
  file(WRITE ${WORK_DIR}/${way}/main.cpp "${program}")
endforeach()
file(WRITE ${WORK_DIR}/cmake/CMakeLists.txt "${project}")
runBlock(1 ${WORK_DIR}/cmake)
runBlock(2 ${WORK_DIR}/pkg-config)
message("the steps of ${guide} work as written")
