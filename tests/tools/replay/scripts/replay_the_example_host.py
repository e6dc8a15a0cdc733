#!/usr/bin/env python3
"""Records the example host's run, replays it with the replayer as shipped
(clean: exit 0) and with each replayer built against a planted fault
(exit 1, naming the first differing call as expected); a tape cut short
and a missing one are bad input (exit 2).

usage: replay_the_example_host.py MINIMAL_HOST REPLAYER TWICE INVERTED LOGTEXT"""
import json
import os
import re
import subprocess
import sys
import tempfile


def replay(replayer, tape):
    run = subprocess.run([replayer, tape], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    host, replayer, twice, inverted, logtext = sys.argv[1:]
    failed = False

    def expect(what, ok, output):
        nonlocal failed
        if not ok:
            failed = True
            print(f"{what}: unexpected result:\n{output}")

    with tempfile.TemporaryDirectory() as folder:
        tape = os.path.join(folder, "minimal-host.tape")
        recorded = subprocess.run([host, "--record", tape], capture_output=True, text=True)
        if recorded.returncode != 0:
            sys.exit(f"the example host failed: {recorded.stderr}")
        with open(tape, encoding="utf-8") as file:
            records = [json.loads(line) for line in file]
        first_announcement = next(r["n"] for r in records
                                  if r.get("call") == "INodeListener::nodeChanged")

        status, output = replay(replayer, tape)
        expect("the shipped replayer", status == 0 and "every call matches" in output, output)

        cut = os.path.join(folder, "cut.tape")
        with open(tape, encoding="utf-8") as whole, open(cut, "w", encoding="utf-8") as part:
            part.write("".join(whole.readlines()[:5]))
        for bad, says in ((cut, "cut.tape:5: the tape has no end record"),
                          (os.path.join(folder, "none.tape"), "none.tape: cannot be opened")):
            status, output = replay(replayer, bad)
            expect(f"the bad tape {bad}", status == 2 and says in output, output)

        status, output = replay(twice, tape)
        expect("an announcement made twice",
               status == 1 and re.search(r'actual: +plugin calls "INodeListener::nodeChanged"',
                                         output), output)

        status, output = replay(inverted, tape)
        expect("existing inverted",
               status == 1 and f"at call {first_announcement} " in output
               and re.search(r'expected: plugin calls "INodeListener::nodeChanged" '
                             r'\{"existing":false', output)
               and re.search(r'actual: +plugin calls "INodeListener::nodeChanged" '
                             r'\{"existing":true', output), output)

        status, output = replay(logtext, tape)
        expect("a log text changed",
               status == 1 and re.search(r'expected: log ".*notifying changes for: ', output)
               and re.search(r'actual: +log ".*notifying changes about: ', output), output)
    if failed:
        sys.exit(1)
    print("the example host's tape replays clean and each planted fault is reported")


main()
