# cmake -DRUNNER=<vorn_scenario_runner> -DMAN_PAGE=<its generated man page>
#       -DSOURCE_DIR=<source tree> -DDOCS=<file;file...> -P CheckDocsAgainstHelp.cmake
#
# The runner's --help is where its options, limits and exit statuses are
# written. This checks the places that show them again: each of DOCS that
# shows the exit statuses (a line starting "Exit status", or a table row of
# a status) holds --help's "Exit status:" block as --help prints it; every
# limit option (--max-NAME) a doc names is one --help lists, and a table row
# that gives its default gives --help's; and the man page has an entry for
# every option --help lists. Every docs/NAME.md that --help or one of DOCS
# names is a file of SOURCE_DIR, so that no pointer outlives a moved doc.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../support/RequireVariables.cmake)
vorn_require_variables(RUNNER MAN_PAGE SOURCE_DIR DOCS)

execute_process(COMMAND ${RUNNER} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)

# The block: "Exit status:" and the indented lines after it.
string(REGEX MATCH "\nExit status:\n(  [^\n]*\n)+" statuses "${help}")
if(NOT statuses)
  message(FATAL_ERROR "${RUNNER} --help has no \"Exit status:\" block")
endif()
string(SUBSTRING "${statuses}" 1 -1 statuses)

set(problems "")
foreach(doc IN LISTS DOCS)
  file(READ ${doc} text)
  string(REGEX MATCH "(^|\n)(#+ )?Exit status" shows "${text}")
  string(REGEX MATCH "\n\\| *[0-9]+ *\\| " row "${text}")
  string(REGEX MATCHALL "--max-[a-z-]*[a-z]" limits "${text}")
  list(REMOVE_DUPLICATES limits)
  foreach(limit IN LISTS limits)
    if(NOT help MATCHES "\n  ${limit} N=([0-9]+)")
      string(APPEND problems "  ${doc}: ${limit} is no option of the runner\n")
      continue()
    endif()
    set(default "${CMAKE_MATCH_1}")
    if(text MATCHES "\\| `${limit} N` \\| ([0-9]+)[ |]" AND NOT CMAKE_MATCH_1 STREQUAL default)
      string(APPEND problems "  ${doc}: ${limit}'s default is ${default}, not ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  if(row)
    string(APPEND problems "  ${doc}: a table of exit statuses; show --help's block instead\n")
  elseif(shows)
    string(FIND "${text}" "${statuses}" at)
    if(at EQUAL -1)
      string(APPEND problems "  ${doc}: shows exit statuses, but not as --help lists them:\n${statuses}")
    endif()
  endif()
endforeach()

# The docs that `text`, read from `where`, names, each a file of SOURCE_DIR.
function(checkNamedDocs where text)
  string(REGEX MATCHALL "docs/[a-z-]+\\.md" named "${text}")
  list(REMOVE_DUPLICATES named)
  foreach(doc IN LISTS named)
    if(NOT EXISTS ${SOURCE_DIR}/${doc})
      set(problems "${problems}  ${where}: names ${doc}, which does not exist\n" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
checkNamedDocs("${RUNNER} --help" "${help}")
foreach(doc IN LISTS DOCS)
  file(READ ${doc} text)
  checkNamedDocs(${doc} "${text}")
endforeach()

file(READ ${MAN_PAGE} man)
string(REGEX MATCHALL "\n  (-[a-z],)?--[a-z-]+" options "${help}")
foreach(option IN LISTS options)
  string(REGEX REPLACE "^\n  (-[a-z],)?" "" option "${option}")
  string(REPLACE "-" "\\\\-" escaped "${option}")
  if(NOT man MATCHES "\n\\.TP\n[^\n]*${escaped}")
    string(APPEND problems "  ${MAN_PAGE}: no entry for ${option}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "the docs disagree with ${RUNNER} --help:\n${problems}")
endif()
list(LENGTH DOCS count)
message("${count} docs agree with --help on the exit statuses; the man page lists every option")
