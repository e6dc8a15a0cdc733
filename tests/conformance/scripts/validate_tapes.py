#!/usr/bin/env python3
"""Validates tapes against the tape's JSON Schema (docs/tape.schema.json),
with Debian's python3-jsonschema, and checks what the schema cannot say of
a line alone: the first line names the format, every call is ended once, by
the calls that started inside it first, the calls are numbered in order,
and the tape ends with its end record, which counts the calls.

usage: validate_tapes.py SCHEMA COMMAND...

COMMAND is run with the path of a fresh tape file appended; it must write
the tape there and exit 0. The schema itself is checked first, and must
reject a call without its arguments and a result without its call number,
so that the check can fail."""
import json
import os
import subprocess
import sys
import tempfile

import jsonschema


def check_tape(validator, lines):
    errors = []
    records = []
    for number, line in enumerate(lines, 1):
        try:
            record = json.loads(line)
        except json.JSONDecodeError as error:
            errors.append(f"line {number}: not JSON: {error}")
            continue
        for error in validator.iter_errors(record):
            errors.append(f"line {number}: {error.message}")
        records.append((number, record))
    if not records or records[0][1].get("tape") != "vorn-host-tape":
        errors.append("line 1: not the first line of a tape")
    open_calls = []
    calls = 0
    for number, record in records[1:]:
        if "call" in record:
            calls += 1
            if record["n"] != calls:
                errors.append(f"line {number}: call {record['n']} where call {calls} was due")
            open_calls.append(record["n"])
        elif "returned" in record or "threw" in record:
            if not open_calls or open_calls[-1] != record["n"]:
                errors.append(f"line {number}: ends call {record['n']}, which is not the innermost")
            else:
                open_calls.pop()
    last = records[-1][1] if records else {}
    if last.get("end") != "complete" or last.get("calls") != calls:
        errors.append(f"the tape does not end with its complete end record of {calls} calls")
    if open_calls:
        errors.append(f"calls {open_calls} never ended")
    return errors, calls


def main():
    schema_file, command = sys.argv[1], sys.argv[2:]
    with open(schema_file, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    for broken in ({"n": 1, "by": "host", "call": "IModelAgent::execute"},
                   {"returned": None}):
        if validator.is_valid(broken):
            sys.exit(f"the schema accepts {json.dumps(broken)}")
    with tempfile.TemporaryDirectory() as folder:
        tape = os.path.join(folder, "run.tape")
        run = subprocess.run(command + [tape], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"{' '.join(command)}: exited with {run.returncode}: {run.stderr}")
        with open(tape, encoding="utf-8") as file:
            lines = file.read().splitlines()
    errors, calls = check_tape(validator, lines)
    for error in errors:
        print(error)
    if errors:
        sys.exit(1)
    if calls == 0:
        sys.exit("the tape holds no call: nothing was checked")
    print(f"{len(lines)} lines, {calls} calls: the tape matches {schema_file}")


main()
