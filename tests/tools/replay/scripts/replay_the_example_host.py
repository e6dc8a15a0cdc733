#!/usr/bin/env python3
"""Records the example host's run, replays it with the replayer as shipped
(clean: exit 0) and with each replayer built against a planted fault
(exit 1, naming the first differing call as expected); a tape cut short
and a missing one are bad input (exit 2).

Shown as a trace, the tape's --json matches the trace's JSON Schema,
--explain keeps to its callback, and --html writes a report.

usage: replay_the_example_host.py TRACE_SCHEMA MINIMAL_HOST REPLAYER NAME=PLANTED_REPLAYER...
(of which twice=, inverted= and logtext= are used)"""
import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema


def replay(replayer, tape):
    run = subprocess.run([replayer, tape], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def main():
    schema_file, host, replayer, *planted_replayers = sys.argv[1:]
    planted = dict(argument.split("=", 1) for argument in planted_replayers)
    twice, inverted, logtext = planted["twice"], planted["inverted"], planted["logtext"]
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

        shown = subprocess.run([replayer, "--json", tape], capture_output=True, text=True)
        with open(schema_file, encoding="utf-8") as file:
            validator = jsonschema.Draft202012Validator(json.load(file))
        document = json.loads(shown.stdout) if shown.returncode == 0 else {}
        errors = [error.message for error in validator.iter_errors(document)]
        expect("the tape's --json trace", shown.returncode == 0 and not errors
               and len(document.get("steps", [])) == 2, "\n".join(errors) + shown.stderr)
        shown = subprocess.run([replayer, "--trace", "--explain", "onTank", tape],
                               capture_output=True, text=True)
        expect("--explain onTank", shown.returncode == 0 and "CBCK onTank" in shown.stdout
               and "onPumps" not in shown.stdout, shown.stdout + shown.stderr)
        report = os.path.join(folder, "report.html")
        shown = subprocess.run([replayer, "--html", report, tape], capture_output=True, text=True)
        with open(report, encoding="utf-8") as file:
            html = file.read()
        expect("--html", shown.returncode == 0 and "onPumps" in html
               and "<title>Tape report</title>" in html and "Scenario report" not in html
               and html.count("<svg ") == 2, shown.stderr)
        for options, says in ((["--trace", "--explain", "nosuch"],
                               'minimal-host.tape: --explain: the tape has no callback named "nosuch"'),
                              (["--html", ""], "--html: the file name is empty")):
            shown = subprocess.run([replayer, *options, tape], capture_output=True, text=True)
            expect(f"{options}", shown.returncode == 2 and says in shown.stderr
                   and shown.stdout == "", shown.stdout + shown.stderr)
        with open(tape, encoding="utf-8") as whole:
            lines = whole.readlines()
        for name, line, says in (
                ("float", lines[1].replace('"n":1,', '"n":1e44,', 1), ':2: "n" is a whole number from 1'),
                ("deep", '{"log":' + "[" * 70000 + "]" * 70000 + "}\n",
                 ":2: the record nests arrays and objects deeper than 64")):
            bad = os.path.join(folder, name + ".tape")
            with open(bad, "w", encoding="utf-8") as file:
                file.write("".join([lines[0], line] + lines[2:]))
            status, output = replay(replayer, bad)
            expect(f"the {name} tape", status == 2 and says in output, output)
        if os.path.exists("/dev/full"):
            shown = subprocess.run([replayer, tape], stdout=open("/dev/full", "w"),
                                   stderr=subprocess.PIPE, text=True)
            expect("a full standard output", shown.returncode == 3 and
                   "standard output: cannot write: No space left on device" in shown.stderr,
                   shown.stderr)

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
