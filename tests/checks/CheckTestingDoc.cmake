# cmake -DROOT=<checkout> -P CheckTestingDoc.cmake
#
# The labels of the checks and the list of fuzzers, each said in one place
# and checked here against the others:
#   - every label a CMakeLists.txt gives a test is left out of the suite by
#     the `suite` test preset (so `./run test` runs none of them), and
#     selected by exactly one other test preset, and the reverse;
#   - docs/testing.md's table of labels names exactly those labels;
#   - its table of fuzzers names exactly the fuzzers of fuzz/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

# compare(WHAT EXPECTED_VAR ACTUAL_VAR): one failure naming each name that
# one side has and the other lacks.
function(compare what expected actual)
  set(missing ${${expected}})
  list(REMOVE_ITEM missing ${${actual}})
  set(extra ${${actual}})
  list(REMOVE_ITEM extra ${${expected}})
  if(missing OR extra)
    set(failures "${failures}${what}: missing [${missing}], not expected [${extra}]\n" PARENT_SCOPE)
  endif()
endfunction()

# The labels of a preset's filter: its regular expression is ^(a|b|c)$.
function(labels_of regex out)
  if(NOT regex MATCHES "^\\^\\(?([a-z|]+)\\)?\\$$")
    message(FATAL_ERROR "CMakePresets.json: a label filter not of the form ^(a|b)$: ${regex}")
  endif()
  string(REPLACE "|" ";" labels "${CMAKE_MATCH_1}")
  set(${out} ${labels} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE cmakeFiles ${ROOT}/CMakeLists.txt)
list(FILTER cmakeFiles EXCLUDE REGEX "^${ROOT}/(build|.*/planted)/")
set(labelled "")
foreach(cmakeFile IN LISTS cmakeFiles)
  file(READ ${cmakeFile} text)
  string(REGEX MATCHALL "[ \n]LABELS [a-z]+" uses "${text}")
  foreach(use IN LISTS uses)
    string(REGEX REPLACE ".*LABELS " "" label "${use}")
    list(APPEND labelled ${label})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES labelled)

file(READ ${ROOT}/CMakePresets.json presets)
string(JSON count LENGTH "${presets}" testPresets)
math(EXPR last "${count} - 1")
set(leftOut "")
set(selected "")
foreach(at RANGE ${last})
  string(JSON preset GET "${presets}" testPresets ${at})
  string(JSON name GET "${preset}" name)
  string(JSON exclude ERROR_VARIABLE noExclude GET "${preset}" filter exclude label)
  string(JSON include ERROR_VARIABLE noInclude GET "${preset}" filter include label)
  if(name STREQUAL "suite")
    labels_of("${exclude}" leftOut)
  elseif(NOT noInclude)
    labels_of("${include}" labels)
    list(APPEND selected ${labels})
  endif()
endforeach()
set(distinct ${selected})
list(REMOVE_DUPLICATES distinct)
if(NOT distinct STREQUAL selected)
  fail("CMakePresets.json: a label is selected by two test presets: ${selected}")
endif()
compare("the test presets' selected labels against those the suite leaves out" leftOut selected)
compare("the labels the CMakeLists.txt files give tests against those the suite leaves out" leftOut
        labelled)

file(STRINGS ${ROOT}/docs/testing.md documented REGEX "^\\| `[a-z]+` \\|")
list(TRANSFORM documented REPLACE "^\\| `([a-z]+)` \\|.*" "\\1")
compare("docs/testing.md's labels against those the suite leaves out" leftOut documented)

file(STRINGS ${ROOT}/fuzz/CMakeLists.txt fuzzers REGEX "^vorn_add_fuzzer\\(")
list(TRANSFORM fuzzers REPLACE "^vorn_add_fuzzer\\(([a-z_]+).*" "\\1")
file(STRINGS ${ROOT}/docs/testing.md documented REGEX "^\\| `vorn_fuzz_[a-z_]+` \\|")
list(TRANSFORM documented REPLACE "^\\| `([a-z_]+)` \\|.*" "\\1")
compare("docs/testing.md's fuzzers against fuzz/CMakeLists.txt's" fuzzers documented)

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH leftOut labelCount)
list(LENGTH fuzzers fuzzerCount)
message(STATUS "${labelCount} labels and ${fuzzerCount} fuzzers, each named alike everywhere")
