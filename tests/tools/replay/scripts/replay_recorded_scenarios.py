#!/usr/bin/env python3
"""Scenarios recorded with `vorn_scenario_runner --record` replay clean on
the plug-in that made them, and each planted change is reported where the
tape says it first shows, or not at all when a host cannot observe it.

usage: replay_recorded_scenarios.py RUNNER REPLAYER PLANTED_SCENARIO
           [SCENARIO_OR_FOLDER...] [NAME=PLANTED_REPLAYER...]

Every scenario the runner accepts (the files given, and the *.json files
and corpus entries of each folder given) is recorded and replayed with the
shipped replayer: exit 0 is required. PLANTED_SCENARIO's tape is then
replayed with each planted replayer, and the report is checked against
where this script's own reading of the tape places the first difference."""
import json
import os
import re
import subprocess
import sys
import tempfile


def record(runner, scenario, tape):
    run = subprocess.run([runner, "--record", tape, scenario], capture_output=True, text=True)
    return run.returncode == 0


def replay(replayer, tape):
    run = subprocess.run([replayer, tape], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def scenarios(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                yield os.path.join(path, name)
        else:
            yield path


def calls(tape):
    """The tape's call records in order, each with the records that end it
    and, for a call inside a round, the object its log line names."""
    with open(tape, encoding="utf-8") as file:
        records = [json.loads(line) for line in file]
    made, ends, objects, object_now = [], {}, {}, None
    for record in records:
        if "log" in record:
            found = re.search(r"notifying changes (?:for|about): (.*)$", record["log"])
            object_now = found.group(1) if found else object_now
        elif "call" in record:
            made.append(record)
            objects[record["n"]] = object_now
        elif "returned" in record:
            ends[record["n"]] = record["returned"]
    return records, made, ends, objects


def expectations(tape):
    """For each planted change: the call on the tape where it first shows and
    the object named, or None for a change no host can observe."""
    records, made, ends, objects = calls(tape)
    announcements = [c for c in made if c["call"] == "INodeListener::nodeChanged"]
    first = announcements[0]
    dropped = next(c for c in made if c["call"] == "CallbackAgent::replaceAffectedExprParams"
                   and c["args"]["parameters"])
    asked = next(c for c in made if c["call"] == "CallbackPool::getCallbackNamesWithAspect"
                 and len(ends[c["n"]]) >= 2)
    reordered = next(c for c in made if c["n"] > asked["n"] and c["call"] == "CallbackPool::getCallback")
    logged_at = next(i for i, r in enumerate(records) if "notifying changes for: " in r.get("log", ""))
    before_log = max(r["n"] for r in records[:logged_at] if "call" in r)
    logged = re.search(r"for: (.*)$", records[logged_at]["log"]).group(1)
    after_first = next(c for c in made if c["n"] > first["n"])
    return {
        "twice": (after_first["n"], objects[first["n"]]),
        "inverted": (first["n"], objects[first["n"]]),
        "logtext": (before_log, logged),
        "dropped": (dropped["n"], None),  # inside the host's findParents, named instead
        "reordered": (reordered["n"], objects[reordered["n"]]),
        "hashes": None,
        "walk": None,
    }


def main():
    arguments = sys.argv[1:]
    planted = dict(a.split("=", 1) for a in arguments if "=" in a)
    runner, replayer, planted_scenario, *paths = [a for a in arguments if "=" not in a]
    failed = []
    with tempfile.TemporaryDirectory() as folder:
        tape = os.path.join(folder, "run.tape")
        accepted = 0
        for group in [planted_scenario] + paths:
            accepted_here = 0
            for scenario in scenarios([group]):
                if not record(runner, scenario, tape):
                    continue
                accepted_here += 1
                status, output = replay(replayer, tape)
                if status != 0:
                    failed.append(f"{scenario}: a false alarm (exit {status}):\n{output}")
            if accepted_here == 0:
                failed.append(f"{group}: the runner accepted none of its scenarios")
            accepted += accepted_here

        # --record - prints the tape alone; a run that fails writes none.
        alone = subprocess.run([runner, "--record", "-", planted_scenario],
                               capture_output=True, text=True)
        with open(tape, "w", encoding="utf-8") as file:
            file.write(alone.stdout)
        status, output = replay(replayer, tape)
        if alone.returncode != 0 or not alone.stdout.startswith('{"tape":"vorn-host-tape"') or status:
            failed.append(f"--record -: exit {alone.returncode}, replayed with {status}:\n{output}")
        broken = os.path.join(folder, "broken.json")
        with open(broken, "w", encoding="utf-8") as file:
            file.write('{"objects": [')
        with open(tape, "w", encoding="utf-8") as file:
            file.write("OLD")
        refused = subprocess.run([runner, "--record", tape, broken], capture_output=True, text=True)
        with open(tape, encoding="utf-8") as file:
            if refused.returncode != 2 or file.read() != "OLD":
                failed.append(f"a refused scenario changed the tape (exit {refused.returncode})")

        record(runner, planted_scenario, tape)
        print("planted change | expected | observed")
        for name, expected in expectations(tape).items():
            if name not in planted:
                failed.append(f"no replayer for the planted change {name}")
                continue
            status, output = replay(planted[name], tape)
            head = output.splitlines()[0] if output else ""
            if expected is None:
                ok = status == 0 and "every call matches" in output
                print(f"{name} | exit 0 | exit {status}: {head}")
            else:
                call, object_named = expected
                ok = (status == 1 and f"differs from the tape at call {call} " in head
                      and "in step 1 (the IModelAgent::execute of call 2)" in head
                      and (object_named is None or head.endswith(f"object {object_named}"))
                      and (object_named is not None or "in the host's IUpdateable::findParents of CBCK "
                           in head))
                print(f"{name} | exit 1 at call {call}, step 1"
                      f"{', object ' + object_named if object_named else ''} | exit {status}: {head}")
            if not ok:
                failed.append(f"the planted change {name}: unexpected report:\n{output}")
    if failed:
        sys.exit("\n".join(failed))
    print(f"{accepted} recorded scenarios replay clean; every planted change is reported as expected")


main()
