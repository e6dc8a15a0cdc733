#!/usr/bin/env python3
"""The scenario runner end to end against the cost of reading its input.

usage: endToEnd.py RUNNER WORK [--write DOC]

Generates scenarios into the folder WORK and runs on each, one after the
other in the same run: the release runner (its trace to /dev/null; with the
limits of input size and objects raised, see RUNNER_LIMITS), jq's
parse of the file (`jq empty`) and Python's json.load. Each is measured with
/usr/bin/time (wall-clock time, peak resident size). The wide scenarios are
also run without their steps, which gives the cost of loading alone (the
model ready, no step run). Prints the table, and with --write DOC puts it
into DOC between the end-to-end markers, with the machine and the date.

Shapes:
  wide N        N objects /Area:aK/Pump:pN (100 areas), each with one
                expression and one plain parameter; 4 callbacks on
                /*:Area/*:Pump concerned with Pump; 3 steps of 100 changes
                of an expression's text
  long lists    1,000 objects, each with a RealList of 1,000 values, one
                of them an expression; the same callbacks and steps
  many callbacks  1,000 objects as in wide, 1,000 callbacks on
                /*:Area/*:Pump; the same steps
"""
import os
import re
import subprocess
import sys

import docSections

AREAS = 100
# The largest scenarios pass the runner's default limits of input size and
# objects, which keep a run within a small machine's memory; the benchmark
# raises those two and keeps the others.
RUNNER_LIMITS = ["--max-input-bytes", str(1 << 30), "--max-objects", "10000000"]
WIDE_SIZES = (10_000, 100_000, 300_000, 600_000)
SECTION = "end-to-end"


def pump(i):
    return f"/Area:a{i % AREAS}/Pump:p{i}"


def callbacks(count):
    return ",".join(
        f'{{"name":"cb{c}","patterns":["/*:Area/*:Pump"],"types":["Pump"]}}'
        for c in range(count))


def steps(objects):
    parts = []
    for s in range(3):
        first = (s * 100) % objects
        changes = ",".join(
            f'{{"object":"{pump(i)}","parameter":"speed","kind":"Real",'
            f'"value":{{"expression":"y{i} + {s}"}}}}'
            for i in range(first, min(first + 100, objects)))
        parts.append(f'{{"title":"step {s}","set":[{changes}]}}')
    return ",".join(parts)


def write_scenario(path, objects, parameters, callback_count, with_steps):
    with open(path, "w", encoding="utf-8") as out:
        out.write('{"objects":[')
        for i in range(objects):
            if i:
                out.write(",")
            out.write(f'{{"path":"{pump(i)}","parameters":{{{parameters(i)}}}}}')
        out.write(f'],"callbacks":[{callbacks(callback_count)}],"steps":[')
        if with_steps:
            out.write(steps(objects))
        out.write("]}\n")


def wide_parameters(i):
    return (f'"speed":{{"kind":"Real","value":{{"expression":"x{i} * 2"}}}},'
            '"flow":{"kind":"Real","value":1.5}')


def list_parameters(i):
    values = ",".join(["1.5"] * 999)
    return (f'"speed":{{"kind":"Real","value":{{"expression":"x{i} * 2"}}}},'
            f'"curve":{{"kind":"RealList","value":[{{"expression":"c{i}"}},{values}]}}')


def measure(command):
    """Runs `command` under /usr/bin/time; returns (seconds, megabytes)."""
    run = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + command,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)}: exited with {run.returncode}: {run.stderr}")
    seconds, kilobytes = run.stderr.strip().splitlines()[-1].split()
    return float(seconds), int(kilobytes) / 1024


def shown(figures):
    return f"{figures[0]:.2f} s, {figures[1]:,.0f} MB" if figures else ""


def ratio(seconds, base):
    """A ratio of times; a base below the timer's 10 ms counts as 10 ms."""
    return f"{seconds / max(base, 0.01):.1f}"


def main():
    arguments = sys.argv[1:]
    document = None
    if len(arguments) == 4 and arguments[2] == "--write":
        document = arguments[3]
        arguments = arguments[:2]
    if len(arguments) != 2:
        sys.exit(__doc__)
    runner, work = arguments
    os.makedirs(work, exist_ok=True)
    shapes = [(f"wide {n:,}", n, wide_parameters, 4) for n in WIDE_SIZES]
    shapes += [("long lists", 1_000, list_parameters, 4),
               ("many callbacks", 1_000, wide_parameters, 1_000)]
    rows = []
    for name, objects, parameters, callback_count in shapes:
        path = os.path.join(work, re.sub(r"[^a-z0-9]+", "-", name) + ".json")
        write_scenario(path, objects, parameters, callback_count, True)
        loading = None
        if parameters is wide_parameters and callback_count == 4:
            load_path = path.replace(".json", "-no-steps.json")
            write_scenario(load_path, objects, parameters, callback_count, False)
            loading = measure([runner, *RUNNER_LIMITS, load_path])
            os.remove(load_path)
        runner_figures = measure([runner, *RUNNER_LIMITS, path])
        jq = measure(["jq", "empty", path])
        python = measure(["python3", "-c", "import json, sys; json.load(open(sys.argv[1]))", path])
        rows.append((name, os.path.getsize(path) / 1e6, runner_figures, loading, jq, python))
        os.remove(path)
        print(f"{name}: done", file=sys.stderr)

    lines = ["| scenario | file | runner | loading alone | jq | python3 json.load "
             "| runner / jq time | loading / jq time | runner / json.load peak |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for name, megabytes, run, loading, jq, python in rows:
        cells = [name, f"{megabytes:.1f} MB", shown(run), shown(loading), shown(jq),
                 shown(python), ratio(run[0], jq[0]), ratio(loading[0], jq[0]) if loading else "",
                 f"{run[1] / python[1]:.2f}"]
        lines.append("| " + " | ".join(cells) + " |")
    table = "\n".join(lines)
    print(table)
    if document:
        docSections.write(document, SECTION,
                          f"{docSections.stamp('./run bench (bench/endToEnd.py)')}\n\n{table}")


if __name__ == "__main__":
    main()
