#!/usr/bin/env bash
# runGate.sh GATE WORK: runs the instruction-count gate GATE (vorn_ir_gate
# of an optimised build) under callgrind, counting only its steady-state
# operations, then checks the counts (irGate.cpp says against what), leaving
# in WORK, made afresh, callgrind's output and log and what the check
# printed (check.txt, which bench/gateFigures.py reads). A few seconds on
# two cores. The ctest test vorn_ir_gate and `./run gate-figures` run it.
set -euo pipefail
gate="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
if ! valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/callgrind.out" \
  "$gate" measure >"$work/allocations.txt" 2>"$work/valgrind.log" ||
  ! "$gate" check "$work" | tee "$work/check.txt"; then
  echo "the gate's counts and callgrind's log are in $work" >&2
  exit 1
fi
