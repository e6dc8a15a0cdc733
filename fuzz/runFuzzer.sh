#!/usr/bin/env bash
# runFuzzer.sh NAME BINARY RUNS TIMEOUT WORK: the test of one fuzzer
# (fuzz/CMakeLists.txt registers it), run from the checkout. Replays NAME's
# committed corpus fuzz/corpus/NAME, then fuzzes a copy of it in WORK/NAME
# (with fuzz/NAME.dict when there is one). A finding fails the test, which
# prints the end of the fuzzer's log, the command that repeats the run and,
# for each input the fuzzer saved, its bytes as a command that writes them to
# a file and replays it (CI's folders are gone after the run). WORK is kept
# after a failure and removed otherwise.
#
# Without VORN_FUZZ_SECONDS, the check's run: seed 1 and RUNS inputs, with
# a time limit only as a safety cap (a fuzzer far slower than the machine
# the counts were sized on is reported, not failed). -use_cmp=0: the
# operands libFuzzer records from comparisons, which it splices into
# inputs, include heap addresses, which differ between runs; without it,
# and with the addresses fixed by `setarch -R` (no address randomization;
# the agent's containers order by address), a fixed seed gives the same
# inputs. -reload=0: no re-reading of the corpus folder on a timer.
# With VORN_FUZZ_SECONDS (`./run fuzz`): that long, with the seed
# VORN_FUZZ_SEED.
#
# TIMEOUT is libFuzzer's -timeout, the seconds one input may take before
# it counts as a hang, in the replay and in the run.
set -euo pipefail
name="$1" binary="$2" runs="$3" timeout="$4" work="$5/$1"
time_cap=300

# The binary as the reader's checkout names it.
shown="${binary#"$PWD/"}"
fuzzer="setarch -R $shown"
log="$work/run.log"

# report_finding COMMAND: what the failed run left, with COMMAND, which
# repeats it.
report_finding() {
  local input
  tail -n 40 "$log"
  echo "fuzzer $name failed; to repeat the run:"
  echo "  $1"
  for input in "$work/finding-"*; do
    [ -f "$input" ] || continue
    echo "the input $(basename "$input") ($(wc -c <"$input") bytes), to replay it:"
    echo "  printf '%b' '$(od -An -v -tx1 "$input" | tr -d '\n' | sed 's/ /\\x/g')' >input &&" \
      "$fuzzer -timeout=$timeout input"
  done
  echo "the fuzzer's log and inputs are in $work"
}

rm -rf "$work"
mkdir -p "$work/corpus"
if ! $fuzzer -timeout="$timeout" -artifact_prefix="$work/finding-" fuzz/corpus/"$name"/* \
  >"$log" 2>&1; then
  report_finding "$fuzzer -timeout=$timeout fuzz/corpus/$name/*"
  exit 1
fi

if [ -n "${VORN_FUZZ_SECONDS:-}" ]; then
  seed="${VORN_FUZZ_SEED:?VORN_FUZZ_SECONDS needs VORN_FUZZ_SEED}"
  options=(-seed="$seed" -max_total_time="$VORN_FUZZ_SECONDS")
else
  seed=1
  options=(-seed="$seed" -runs="$runs" -max_total_time="$time_cap" -use_cmp=0 -reload=0)
fi
options+=(-timeout="$timeout")
[ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
cp fuzz/corpus/"$name"/* "$work/corpus/"
if ! $fuzzer "${options[@]}" -print_final_stats=1 -artifact_prefix="$work/finding-" \
  "$work/corpus" >"$log" 2>&1; then
  report_finding "mkdir -p /tmp/$name && cp fuzz/corpus/$name/* /tmp/$name/ && $fuzzer ${options[*]} /tmp/$name"
  exit 1
fi

inputs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
slowest="$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$log")"
echo "fuzzer $name: corpus replayed, then $inputs inputs with seed $seed (slowest ${slowest} s)"
if [ -z "${VORN_FUZZ_SECONDS:-}" ] && [ "$inputs" -lt "$runs" ]; then
  echo "  the time limit stopped it before $runs inputs"
fi
rm -rf "$work"
