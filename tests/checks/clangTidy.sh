#!/usr/bin/env bash
# clangTidy.sh BUILD: clang-tidy 14 over every source file that BUILD's
# compile_commands.json lists, but the tests' and the build's own, with the
# checks of the checkout's .clang-tidy (which says why each is left out),
# CMAKE_BUILD_PARALLEL_LEVEL files at a time (else one per processor). Any
# finding fails: .clang-tidy makes every warning an error. The ctest test
# tidy.finds_nothing runs it. Run from the checkout.
set -euo pipefail
build="$1"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# run-clang-tidy matches this regular expression (Python's) against each
# file's absolute path.
sources="^$PWD/(?!tests/|build/)"
case "$build" in
  "$PWD"/build/*) ;;
  *) sources="$sources(?!${build#"$PWD/"}/)" ;;
esac
# Shown: the findings, without colours and without the command line of each
# file; its standard error without clang-tidy's counts of the warnings its
# checks leave out.
run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "$sources" \
  2> >(grep -v -e '^[0-9]* warnings\? generated\.$' >&2) |
  sed -e 's/\x1b\[[0-9;]*m//g' -e '/^clang-tidy-14 /d'
