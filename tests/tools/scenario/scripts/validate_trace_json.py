#!/usr/bin/env python3
"""Validates the runner's --json traces of the examples against the trace's
JSON Schema (docs/trace.schema.json), with Debian's python3-jsonschema.

usage: validate_trace_json.py RUNNER SCHEMA EXAMPLE...

Each example is run as --json with the log shown, with no log, and with
--explain of its first callback. The schema itself is checked first, and
must reject a trace whose update has lost its causes, so that the check can
fail."""
import copy
import json
import subprocess
import sys

import jsonschema


def trace(runner, arguments):
    run = subprocess.run([runner, "--json"] + arguments, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{' '.join(arguments)}: the runner exited with {run.returncode}: {run.stderr}")
    return json.loads(run.stdout)


def main():
    runner, schema_file, examples = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(schema_file, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    failed = False
    updates = 0
    for example in examples:
        with open(example, encoding="utf-8") as file:
            first = json.load(file)["callbacks"][0]["name"]
        for arguments in (["--verbosity", "5", example], [example], ["--explain", first, example]):
            document = trace(runner, arguments)
            for error in validator.iter_errors(document):
                failed = True
                print(f"{' '.join(arguments)}: {error.json_path}: {error.message}")
            for step in document["steps"]:
                for entry in step["updated"]:
                    updates += 1
                    broken = copy.deepcopy(document)
                    del broken["steps"][document["steps"].index(step)]["updated"][
                        step["updated"].index(entry)]["causes"]
                    if validator.is_valid(broken):
                        failed = True
                        print(f"{' '.join(arguments)}: the schema accepts an update without causes")
                    break
    if updates == 0:
        sys.exit("no example updated any node: nothing was checked")
    if failed:
        sys.exit(1)
    print(f"{len(examples)} examples: every trace matches {schema_file}")


main()
