#!/usr/bin/env python3
"""Measures the scenario runner on the worst shapes of scenario found so far
and on a realistic one, each with every default limit and budget in place.

Each shape is generated, written to a file and run under /usr/bin/time -v:
peak resident size, processor time (user and system: the runner is
single-threaded, so this is its time on an idle machine, and other jobs
sharing the machine change it less than the wall-clock time), the exit
status and the limit that stopped the run. A worst shape must end within
the whole run's budget (8 GiB, five minutes) with status 0 or with status 2
naming a --max-* option; a realistic shape must run (status 0). The table
goes into docs/performance.md between the markers of the "limits" section;
the script fails when a shape breaks its rule.

Usage: bench/limits.py RUNNER [--quick]
  RUNNER   the vorn_scenario_runner of a Release build
  --quick  small sizes only, to try the script (writes nothing)
"""

import json
import os
import re
import subprocess
import sys
import tempfile

import docSections
import scenarioShapes

GIB = 1 << 30
BUDGET_BYTES = 8 * GIB
BUDGET_SECONDS = 300

DOC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "performance.md")


def real(value):
    return {"kind": "Real", "value": value}


def expression(text):
    return real({"expression": text})


def callback(name, pattern="/*:A", types=("A",)):
    return {"name": name, "patterns": [pattern], "types": list(types)}


def set_step(obj, parameter, text):
    return {"set": [{"object": obj, "parameter": parameter, "kind": "Real",
                     "value": {"expression": text}}]}


def set_value(obj, parameter, value):
    return {"set": [{"object": obj, "parameter": parameter, **real(value)}]}


def toggling(obj, parameter, steps):
    """Steps that take `parameter`'s expression away and give it back, so
    that the model's expression structure changes and the pass asks every
    callback for its parents again."""
    return [set_step(obj, parameter, f"{s} * y") if s % 2 else set_value(obj, parameter, float(s))
            for s in range(steps)]


# Each shape generator takes a size and returns a scenario.

def long_name_edges(n, name_bytes=15_000):
    """One object /A: + 15,000 x with n expression parameters, watched by n
    callbacks: every edge's parameter path holds the long name."""
    path = "/A:" + "x" * name_bytes
    return {
        "objects": [{"path": path,
                     "parameters": {f"e{i}": expression("1") for i in range(n)}}],
        "callbacks": [callback(f"c{i}") for i in range(n)],
        "steps": [set_step(path, "e0", "2")],
    }


def remembered_steps(n, objects=15_000):
    """`objects` objects get an expression in step 1, then n empty steps:
    the agent goes through every remembered object at each."""
    paths = [f"/A:o{i}" for i in range(objects)]
    first = {"set": [{"object": p, "parameter": "x", "kind": "Real",
                      "value": {"expression": "y"}} for p in paths]}
    return {
        "objects": [{"path": p, "parameters": {"x": real(1)}} for p in paths],
        "callbacks": [callback("c")],
        "steps": [first] + [{} for _ in range(n)],
    }


def long_name_relinking(n, parents=30, callbacks=30, name_bytes=200_000):
    """`callbacks` callbacks re-finding `parents` parents with names of
    200 KB at each of n steps."""
    path = "/A:" + "x" * name_bytes
    return {
        "objects": [{"path": path,
                     "parameters": {f"e{i}": expression("1") for i in range(parents)}},
                    {"path": "/B:b", "parameters": {"e": expression("1")}}],
        "callbacks": [{"name": f"c{i}", "patterns": ["/*:A", "/*:B"], "types": ["A", "B"]}
                      for i in range(callbacks)],
        "steps": toggling("/B:b", "e", n),
    }


def deep_chains(callbacks, chains=25, levels=9_999):
    """`chains` paths of `levels` levels, every level a model object, the
    deepest holding an expression, with `callbacks` callbacks whose pattern
    of as many levels designates the deepest objects."""
    objects = [{"path": "".join(f"/L:p{k}l{i}" for i in range(levels)),
                "parameters": {"x": expression("y")}} for k in range(chains)]
    return {
        "objects": objects,
        "callbacks": [callback(f"c{i}", "/*:L" * levels, ["L"]) for i in range(callbacks)],
        "steps": [set_step(objects[k]["path"], "x", "z") for k in range(chains)],
    }


def watched(n, steps=1):
    """One object with n expression parameters, watched by n callbacks."""
    return {
        "objects": [{"path": "/A:a",
                     "parameters": {f"e{i}": expression(f"{i} * x") for i in range(n)}}],
        "callbacks": [callback(f"c{i}") for i in range(n)],
        "steps": [set_step("/A:a", "e0", f"{s} * y") for s in range(steps)],
    }


def relinking(steps, side=300):
    scenario = watched(side, 0)
    scenario["steps"] = toggling("/A:a", "e0", steps)
    return scenario


def long_list(n):
    return {"objects": [{"path": "/A:a", "parameters": {
        "list": {"kind": "RealList", "value": [0] * n}}}]}


def many_callbacks(n):
    return {
        "objects": [{"path": "/A:a", "parameters": {"x": expression("y")}}],
        "callbacks": [callback(f"c{i}") for i in range(n)],
        "steps": [set_step("/A:a", "x", "z")],
    }


def wide_objects(n):
    """n objects with two expression parameters, watched by 4 callbacks."""
    objects = [{"path": f"/Area:a{i % 100}/Pump:p{i}",
                "parameters": {"speed": expression("2 * x"), "flow": expression("y")}}
               for i in range(n)]
    return {
        "objects": objects,
        "callbacks": [callback(f"c{i}", "/*:Area/*:Pump", ["Pump"]) for i in range(4)],
        "steps": [set_step("/Area:a0/Pump:p0", "speed", "3 * x")],
    }


def deep_paths(levels, paths=200):
    objects = [{"path": "".join(f"/L:p{k}l{i}" for i in range(levels)),
                "parameters": {"x": real(1)}} for k in range(paths)]
    return {"objects": objects}


def many_steps(n):
    return {
        "objects": [{"path": "/A:a", "parameters": {"x": expression("y")}}],
        "callbacks": [callback("c")],
        "steps": [set_step("/A:a", "x", f"{s} * y") for s in range(n)],
    }


def pending_lines(steps, callbacks=1000):
    """Each step makes 1000 callbacks pending, a trace line each."""
    scenario = many_callbacks(callbacks)
    scenario["steps"] = [set_step("/A:a", "x", f"{s} * y") for s in range(steps)]
    return scenario


def html_pictures(steps):
    """The largest pictures the report draws, one per step."""
    return watched(98, steps)


ROOM_TYPES = ["Office", "Lab", "Hall", "Store", "Plant"]


def building(rooms, callbacks, steps):
    """A realistic model: rooms of five types in buildings of 20, each with
    a temperature and a heating expression and plain values; callbacks each
    watching the rooms of one type; steps that change one room's heating
    expression, a setpoint or a temperature, and now and then add a
    callback."""
    def room(i):
        return f"/Site:s0/Building:b{i // 20}/{ROOM_TYPES[i % 5]}:r{i}"

    objects = [{"path": room(i), "parameters": {
        "temperature": expression(f"outside + {i % 7} * 0.1"),
        "heating": expression("max(0, setpoint - temperature)"),
        "setpoint": real(20.5),
        "area": real(12 + i % 30),
        "name": {"kind": "String", "value": f"room {i}"}}} for i in range(rooms)]

    def watching(name, kind):
        return {"name": name, "patterns": [f"/*:Site/*:Building/*:{kind}"], "types": [kind]}

    plan = []
    for s in range(steps):
        target = room((s * 7) % rooms)
        if s % 3 == 0:
            plan.append(set_step(target, "heating", f"max(0, setpoint - temperature) * {s % 5}"))
        elif s % 3 == 1:
            plan.append(set_value(target, "setpoint", 19 + s % 4))
        elif s % 300 == 2:
            plan.append({"addCallbacks": [watching(f"extra{s}", ROOM_TYPES[s % 5])]})
        else:
            plan.append(set_step(target, "temperature", f"outside + {s % 9} * 0.1"))
    return {"description": "rooms in buildings, a controller per room type",
            "objects": objects,
            "callbacks": [watching(f"control{j}", ROOM_TYPES[j % 5]) for j in range(callbacks)],
            "steps": plan}


# (kind, shape, make, size, quick size, options): kind is "worst" or
# "realistic". Each count's default has its worst shape here at the count
# (edges: n x n; objects: 625,000 x 8 edges, 200 x 10,000 levels; steps;
# callbacks; list elements), and the main shape of bench/endToEnd.py at
# 10^6 objects must run.
SHAPES = [
    ("worst", "long name x edges: /A: + 15,000 x, n parameters x n callbacks", long_name_edges,
     330, 20, []),
    ("worst", "long name x edges", long_name_edges, 360, 20, []),
    ("worst", "long name x edges, --json", long_name_edges, 310, 20, ["--json"]),
    ("worst", "long name x edges, --explain c0", long_name_edges, 300, 20, ["--explain", "c0"]),
    ("worst", "long name x edges, --dot", long_name_edges, 100, 20, ["--dot"]),
    ("worst", "15,000 remembered objects x n empty steps", remembered_steps, 350_000, 100, []),
    ("worst", "30 callbacks re-finding 30 parents of 200 KB names, n steps", long_name_relinking,
     3_000, 10, []),
    ("worst", "25 chains of 9,999 levels, n callbacks of 9,999 levels", deep_chains, 8, 1, []),
    ("worst", "n expression parameters watched by n callbacks", watched, 2236, 50, []),
    ("worst", "n expression parameters watched by n callbacks", watched, 2237, 50, []),
    ("worst", "300 callbacks re-linked under 300 parameters, n steps", relinking, 2_000, 2, []),
    ("worst", "one RealList of n zeros", long_list, 10_000_000, 1000, []),
    ("worst", "n callbacks watching one object", many_callbacks, 100_000, 100, []),
    ("worst", "n objects with two expressions, 4 callbacks", wide_objects, 625_000, 100, []),
    ("worst", "200 paths of n levels", deep_paths, 10_000, 10, []),
    ("worst", "n steps setting one parameter", many_steps, 1_000_000, 100, []),
    ("worst", "n steps making 1000 callbacks pending", pending_lines, 60_000, 5, []),
    ("worst", "--html with pictures of 9800 nodes and edges, n steps", html_pictures, 10, 1,
     ["--html"]),
    ("realistic", "100 rooms, 5 callbacks, 300 steps", lambda _: building(100, 5, 300), 1, 1, []),
    ("realistic", "300 rooms, 15 callbacks, 1,000 steps", lambda _: building(300, 15, 1000), 1, 1,
     []),
    ("realistic", "1,000 rooms, 50 callbacks, 3,000 steps", lambda _: building(1000, 50, 3000), 1,
     1, []),
    ("realistic", "the main shape, wide N of bench/scenarioShapes.py: n pumps, 4 callbacks",
     scenarioShapes.wide, 1_000_000, 1000, []),
]

# The shapes that bench/scenarioShapes.py writes, as they go, into the file.
WRITERS = (scenarioShapes.wide,)


def measure(runner, scenario_path, options, directory):
    """Runs the runner with its defaults; returns (peak bytes, seconds,
    status, the option that stopped it or None, the first line of stderr)."""
    command = ["/usr/bin/time", "-v", runner]
    for option in options:
        if option in ("--html", "--dot"):
            command += [option, os.path.join(directory, "output" + option[2:])]
        else:
            command.append(option)
    command.append(scenario_path)
    with open(os.devnull, "wb") as out:
        run = subprocess.run(command, stdout=out, stderr=subprocess.PIPE, text=True,
                             errors="replace")
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    seconds = sum(float(re.search(rf"{kind} time \(seconds\): ([0-9.]+)", run.stderr).group(1))
                  for kind in ("User", "System"))
    status = int(re.search(r"Exit status: (\d+)", run.stderr).group(1)) \
        if "Exit status" in run.stderr else run.returncode
    signal = re.search(r"Command terminated by signal (\d+)", run.stderr)
    if signal:
        status = 128 + int(signal.group(1))
    message = next((line for line in run.stderr.splitlines()
                    if not line.startswith(("\t", "Command"))), "")
    option = re.search(r"\((--max-[a-z-]+)\)", message)
    return peak * 1024, seconds, status, option.group(1) if option else None, message


def size_text(bytes_):
    return f"{bytes_ / 1000:,.0f} KB" if bytes_ < 10**6 else f"{bytes_ / 10**6:,.1f} MB"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    runner, quick = sys.argv[1], "--quick" in sys.argv[2:]
    table = [
        "| shape | n | input | peak | processor time | status |",
        "|---|---:|---:|---:|---:|---|",
    ]
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        scenario_path = os.path.join(directory, "scenario.json")
        for kind, title, make, size, quick_size, options in SHAPES:
            n = quick_size if quick else size
            if make in WRITERS:
                make(scenario_path, n)
            else:
                with open(scenario_path, "w") as out:
                    json.dump(make(n), out, separators=(",", ":"))
            input_bytes = os.path.getsize(scenario_path)
            peak, seconds, status, option, message = measure(runner, scenario_path, options,
                                                             directory)
            stopped = f"2, {option}" if status == 2 and option else str(status)
            print(f"{title}, n = {n}: {size_text(input_bytes)}: {peak / GIB:.2f} GiB, "
                  f"{seconds:.1f} s, status {stopped} {message if status else ''}", flush=True)
            problem = None
            if kind == "realistic" and (status != 0 or message):
                problem = f"refused or warned: {message}"
            elif kind == "worst" and status not in (0, 2):
                problem = f"status {status}: {message}"
            elif kind == "worst" and status == 2 and not option:
                problem = f"status 2 without a limit named: {message}"
            elif peak > BUDGET_BYTES or seconds > BUDGET_SECONDS:
                problem = f"past the budget: {peak / GIB:.2f} GiB, {seconds:.0f} s"
            if problem:
                failures.append(f"{title}: {problem}")
            n_text = "" if kind == "realistic" and make not in WRITERS else f"{n:,}"
            table.append(f"| {kind}: {title} | {n_text} | {size_text(input_bytes)} | "
                         f"{peak / GIB:.2f} GiB | {seconds:.1f} s | {stopped} |")
    stamp = (docSections.stamp("`bench/limits.py`") +
             " Every limit and budget at its default; status 2 names the option that stopped "
             "the run.")
    body = "\n".join([stamp, "", *table])
    print(body)
    for failure in failures:
        print("fails: " + failure, file=sys.stderr)
    if quick:
        return
    docSections.write(DOC, "limits", body)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
