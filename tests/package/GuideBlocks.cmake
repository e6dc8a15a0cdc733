# Reading the code blocks of one section of a guide, as the Run*Guide*.cmake
# scripts follow them.

# vorn_guide_section(<out> <file> <heading>): the text of the section of
# <file> whose "## " heading is <heading>, up to the next one. Stops the
# script when there is none.
function(vorn_guide_section out file heading)
  file(READ ${file} text)
  string(FIND "${text}" "\n## ${heading}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${file} has no section \"${heading}\"")
  endif()
  string(SUBSTRING "${text}" ${start} -1 section)
  string(SUBSTRING "${section}" 1 -1 rest)
  string(FIND "${rest}" "\n## " end)
  string(SUBSTRING "${rest}" 0 ${end} section)
  set(${out} "${section}" PARENT_SCOPE)
endfunction()

# vorn_guide_blocks(<out> <section> <language>): the section's fenced blocks
# of that language, each with its ";" held as a marker so that the list
# keeps them whole; vorn_guide_block_text() gives one back as written.
set(VORN_GUIDE_SEMICOLON "@VORN_SEMICOLON@")
function(vorn_guide_blocks out section language)
  string(REPLACE ";" "${VORN_GUIDE_SEMICOLON}" text "${section}")
  string(REGEX MATCHALL "\n```${language}\n[^`]*```" found "${text}")
  list(TRANSFORM found REPLACE "^\n```${language}\n([^`]*)```$" "\\1")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
function(vorn_guide_block_text out list index)
  list(GET ${list} ${index} text)
  string(REPLACE "${VORN_GUIDE_SEMICOLON}" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
