# cmake -DRUNNER=<vorn_scenario_runner> -DDOC=<doc> -DSCENARIO=<scenario> -P CheckTraceExcerpts.cmake
#
# A doc's text blocks that start with a step's title ("Step N: ...") are
# steps of SCENARIO's trace without log lines (`-v 0`). This checks each
# against the runner's trace of that step (which ScenarioGoldenTest holds to
# the golden trace). Across objects the library's set iteration order,
# which is not fixed, orders the lines, so the lines of a step are compared
# as sorted lists: any line changed, added or left out fails.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../support/RequireVariables.cmake)
vorn_require_variables(RUNNER DOC SCENARIO)

# sortedLines(<out> <text>): the text's lines, each ";" held as a marker,
# sorted.
function(sortedLines out text)
  string(REPLACE ";" "@VORN_SEMICOLON@" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(SORT lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${RUNNER} -v 0 ${SCENARIO} OUTPUT_VARIABLE trace COMMAND_ERROR_IS_FATAL ANY)

file(READ ${DOC} text)
string(REPLACE ";" "@VORN_SEMICOLON@" text "${text}")
string(REGEX MATCHALL "\n```text\nStep [0-9]+: [^`]*```" excerpts "${text}")
if(NOT excerpts)
  message(FATAL_ERROR "${DOC} shows no step of a trace")
endif()
set(problems "")
foreach(excerpt IN LISTS excerpts)
  string(REPLACE "@VORN_SEMICOLON@" ";" excerpt "${excerpt}")
  string(REGEX REPLACE "^\n```text\n(.*)```$" "\\1" excerpt "${excerpt}")
  string(REGEX MATCH "^[^\n]*" title "${excerpt}")
  string(FIND "${trace}" "\n${title}\n" start)
  if(start EQUAL -1)
    string(APPEND problems "the runner's trace of ${SCENARIO} has no step \"${title}\"\n")
    continue()
  endif()
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${trace}" ${start} -1 step)
  string(FIND "${step}" "\n\n" end)
  if(NOT end EQUAL -1)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${step}" 0 ${end} step)
  endif()
  sortedLines(shown "${excerpt}")
  sortedLines(printed "${step}")
  if(NOT shown STREQUAL printed)
    string(APPEND problems "${DOC} shows\n${excerpt}but the runner prints\n${step}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
list(LENGTH excerpts count)
message("${DOC}'s ${count} steps are the runner's trace of ${SCENARIO}")
