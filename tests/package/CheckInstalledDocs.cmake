# cmake -DPREFIX=<installed package> -P CheckInstalledDocs.cmake
#
# Checks that the installed docs stand alone: every file that an installed
# doc (share/doc/vorn-callback-agents/*.md) or man page
# (share/man/man1/vorn_*.1) names is installed. Read in a doc: each relative
# link and image (`[text](target)`, taken relative to the doc), each
# `docs/NAME` (a doc, installed beside it) and each `examples/NAME` (in
# share/vorn-callback-agents/examples/). Read in a man page: the same names,
# and the files its FILES and SEE ALSO sections name (`.I` or `.IR` lines:
# a path from the prefix, or a doc's bare name). Names of the checkout's own
# sources and build (bench/, tools/, tests/, build/...) say where a figure
# or a test comes from in the checkout, which the package does not ship.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../support/RequireVariables.cmake)
vorn_require_variables(PREFIX)

set(docdir ${PREFIX}/share/doc/vorn-callback-agents)
set(exampledir ${PREFIX}/share/vorn-callback-agents/examples)
# need(<reader> <path> <name>): the file or folder `path`, which `reader`
# names as `name`, must exist. The problems and the count of names checked
# are kept as global properties, which every function reaches.
set_property(GLOBAL PROPERTY problems "")
set_property(GLOBAL PROPERTY checked 0)
function(need reader path name)
  get_property(count GLOBAL PROPERTY checked)
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY checked ${count})
  set(problem "  ${reader} names ${name}, which is not installed (${path})\n")
  get_property(problems GLOBAL PROPERTY problems)
  string(FIND "${problems}" "${problem}" known)
  if(NOT EXISTS "${path}" AND known EQUAL -1)
    set_property(GLOBAL APPEND_STRING PROPERTY problems "${problem}")
  endif()
endfunction()

# namedFiles(<reader> <text>): checks the docs/ and examples/ names of
# `text`, which start a word (not within a longer path such as
# build/docs/...).
function(namedFiles reader text)
  # Brackets and semicolons would split a CMake list elsewhere than where
  # its items end.
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_./-])(docs|examples)/[A-Za-z0-9_.-]+" names "${text}")
  foreach(name IN LISTS names)
    string(REGEX MATCH "(docs|examples)/.*$" name "${name}")
    string(REGEX REPLACE "[.]$" "" name "${name}")
    string(REGEX REPLACE "^docs/" "${docdir}/" path "${name}")
    string(REGEX REPLACE "^examples/" "${exampledir}/" path "${path}")
    need("${reader}" "${path}" "${name}")
  endforeach()
endfunction()

file(GLOB docs ${docdir}/*.md)
file(GLOB manPages ${PREFIX}/share/man/man1/vorn_*.1)
if(NOT docs OR NOT manPages)
  message(FATAL_ERROR "${PREFIX}: no installed docs or man pages to read")
endif()

foreach(doc IN LISTS docs)
  cmake_path(GET doc FILENAME reader)
  cmake_path(GET doc PARENT_PATH folder)
  file(READ ${doc} text)
  string(REGEX MATCHALL "\\]\\([^)# ;]+" links "${text}")
  # Without their "](", so that no bracket splits the list.
  string(REGEX REPLACE "\\]\\(" "" links "${links}")
  foreach(target IN LISTS links)
    if(NOT target MATCHES "^[a-z]+:")
      need("${reader}" "${folder}/${target}" "${target}")
    endif()
  endforeach()
  namedFiles("${reader}" "${text}")
endforeach()

foreach(page IN LISTS manPages)
  cmake_path(GET page FILENAME reader)
  file(READ ${page} text)
  # roff writes a hyphen in a name as \-.
  string(REPLACE "\\-" "-" text "${text}")
  namedFiles("${reader}" "${text}")
  string(REGEX MATCHALL "\n[.]IR? [^ \n]+" files "${text}")
  foreach(file IN LISTS files)
    string(REGEX REPLACE "^\n[.]IR? " "" name "${file}")
    if(name MATCHES "^share/")
      need("${reader}" "${PREFIX}/${name}" "${name}")
    elseif(name MATCHES "^[A-Za-z0-9_.-]+[.](md|json)$")
      need("${reader}" "${docdir}/${name}" "${name}")
    endif()
  endforeach()
endforeach()

get_property(problems GLOBAL PROPERTY problems)
get_property(checked GLOBAL PROPERTY checked)
if(problems)
  message(FATAL_ERROR "${PREFIX}:\n${problems}")
endif()
message("${PREFIX}: the ${checked} names of installed files in the installed docs and man pages are installed")
