#!/usr/bin/env python3
"""Measures the scenario runner's worst case for each of its limits.

For each limit, the shape of scenario that makes the runner spend the most
per unit the limit counts is generated at a few sizes and run with every
limit raised out of the way, under /usr/bin/time -v (peak resident size,
processor time). From the sizes the growth of memory and time is fitted as
a power of the unit, and projected from the largest: the largest value that
stays within the limit's share of 8 GiB and five minutes, and what the
default (read from the runner's --help) needs. The table goes into
docs/performance.md between the markers of the "limits" section.

Usage: bench/limits.py RUNNER [--quick]
  RUNNER   the vorn_scenario_runner of a Release build
  --quick  the smallest sizes only, to try the script (writes nothing)
"""

import json
import math
import os
import re
import subprocess
import sys
import tempfile

import docSections

GIB = 1 << 30
# The whole run may take 8 GiB and five minutes. The phases of a run add
# up: loading (bounded by the input's limits), the first pass linking the
# graph (edges), the steps (step entries, steps, trace lines) and the
# report (HTML bytes). Each limit gets a share of memory and time; the
# shares of one phase are alternatives (loading is bounded by the smallest
# of its limits), the phases' shares sum to the whole.
LOAD = (3 * GIB, 60)
SHARES = {
    "input-bytes": LOAD,
    "objects": LOAD,
    "list-elements": LOAD,
    "callbacks": LOAD,
    "path-levels": LOAD,
    "edges": (2.5 * GIB, 40),
    "step-entries": (0.25 * GIB, 60),
    # The steps are held as loaded: their memory is the loading's.
    "steps": (3 * GIB, 30),
    "trace-lines": (0.25 * GIB, 50),
    "html-bytes": (2 * GIB, 60),
}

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


# Each shape: (scenario, units) for a size n, units being what the limit
# counts.

def watched(n, steps=1):
    """One object with n expression parameters, watched by n callbacks."""
    scenario = {
        "objects": [{"path": "/A:a",
                     "parameters": {f"e{i}": expression(f"{i} * x") for i in range(n)}}],
        "callbacks": [callback(f"c{i}") for i in range(n)],
        "steps": [set_step("/A:a", "e0", f"{s} * y") for s in range(steps)],
    }
    return scenario


def edges(n):
    return watched(n), n * n


STEP_ENTRIES_SIDE = 300


def step_entries(steps):
    # Per step: every callback re-linked under all parameters, and each
    # callback with its affected parameters read. Each step takes e0's
    # expression away or gives it back, so that the model's expression
    # structure changes and the pass asks every callback for its parents
    # again (a step that changes only an expression's text asks none).
    n = STEP_ENTRIES_SIDE
    scenario = watched(n, 0)
    scenario["steps"] = [
        set_step("/A:a", "e0", f"{s} * y") if s % 2 else
        {"set": [{"object": "/A:a", "parameter": "e0", **real(float(s))}]}
        for s in range(steps)]
    return scenario, steps * (2 * n * n + n)


def long_list(n):
    scenario = {"objects": [{"path": "/A:a", "parameters": {
        "list": {"kind": "RealList", "value": [0] * n}}}]}
    return scenario, n


def many_callbacks(n):
    scenario = {
        "objects": [{"path": "/A:a", "parameters": {"x": expression("y")}}],
        "callbacks": [callback(f"c{i}") for i in range(n)],
        "steps": [set_step("/A:a", "x", "z")],
    }
    return scenario, n


def wide_objects(n):
    """n objects with two expression parameters, watched by 4 callbacks."""
    objects = [{"path": f"/Area:a{i % 100}/Pump:p{i}",
                "parameters": {"speed": expression("2 * x"), "flow": expression("y")}}
               for i in range(n)]
    scenario = {
        "objects": objects,
        "callbacks": [callback(f"c{i}", "/*:Area/*:Pump", ["Pump"]) for i in range(4)],
        "steps": [set_step("/Area:a0/Pump:p0", "speed", "3 * x")],
    }
    return scenario, n + 100


PATHS = 100


def deep_paths(levels):
    """100 paths of `levels` levels each, every level a model object."""
    objects = [{"path": "".join(f"/L:p{k}l{i}" for i in range(levels)),
                "parameters": {"x": real(1)}} for k in range(PATHS)]
    return {"objects": objects}, levels


def many_steps(n):
    scenario = {
        "objects": [{"path": "/A:a", "parameters": {"x": expression("y")}}],
        "callbacks": [callback("c")],
        "steps": [set_step("/A:a", "x", f"{s} * y") for s in range(n)],
    }
    return scenario, n


TRACE_CALLBACKS = 1000


def trace_lines(steps):
    """Each step makes 1000 callbacks pending, one line each."""
    scenario = {
        "objects": [{"path": "/A:a", "parameters": {"x": expression("y")}}],
        "callbacks": [callback(f"c{i}") for i in range(TRACE_CALLBACKS)],
        "steps": [set_step("/A:a", "x", f"{s} * y") for s in range(steps)],
    }
    return scenario, None  # counted in the trace


# The largest pictures the report draws (just under its limit of nodes and
# edges), one per step.
HTML_SIDE = 98


def html(steps):
    return watched(HTML_SIDE, steps), None  # counted in the page


# (row, what the limit counts, option, shape, sizes, quick sizes, options)
SHAPES = [
    ("expression parameters watched by as many callbacks (n x n)", "edges", "edges",
     edges, [500, 1000, 1400], [100, 200], []),
    ("steps re-linking 300 callbacks under 300 parameters", "entries", "step-entries",
     step_entries, [10, 20, 40], [1, 2], []),
    ("one RealList of zeros", "elements", "list-elements", long_list,
     [2_000_000, 4_000_000, 8_000_000], [10_000, 20_000], []),
    ("callbacks watching one object", "callbacks", "callbacks", many_callbacks,
     [20_000, 40_000, 80_000], [1000, 2000], []),
    ("objects with two expressions, watched by 4 callbacks", "model objects", "objects",
     wide_objects, [50_000, 100_000, 200_000], [1000, 2000], []),
    ("100 paths of n levels", "levels", "path-levels", deep_paths, [1000, 2000, 4000],
     [100, 200], []),
    ("steps setting one parameter", "steps", "steps", many_steps,
     [50_000, 100_000, 200_000], [100, 200], []),
    ("steps making 1000 callbacks pending", "trace lines", "trace-lines",
     trace_lines, [250, 500, 1000], [2, 4], []),
    ("--html with pictures of 9800 nodes and edges", "page bytes", "html-bytes", html,
     [1, 2, 4], [1, 2], ["--html"]),
]


def defaults(runner):
    text = subprocess.run([runner, "--help"], capture_output=True, text=True, check=True).stdout
    return {name: int(value) for name, value in re.findall(r"--max-([a-z-]+) N=(\d+)", text)}


def measure(runner, limits, scenario_path, options, directory):
    """Runs the runner; returns (peak bytes, seconds, trace lines, page bytes, status)."""
    command = ["/usr/bin/time", "-v", runner]
    for name in limits:
        command += [f"--max-{name}", str(2 ** 64 - 1)]
    page = os.path.join(directory, "report.html")
    if "--html" in options:
        command += ["--html", page]
    command.append(scenario_path)
    trace = os.path.join(directory, "trace.txt")
    with open(trace, "wb") as out:
        run = subprocess.run(command, stdout=out, stderr=subprocess.PIPE, text=True)
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    # The runner is single-threaded: its processor time is its time on an
    # idle machine, and other jobs sharing the machine change it less than
    # the wall-clock time.
    seconds = sum(float(re.search(rf"{kind} time \(seconds\): ([0-9.]+)", run.stderr).group(1))
                  for kind in ("User", "System"))
    with open(trace, "rb") as out:
        lines = sum(1 for line in out if line.strip())
    page_bytes = os.path.getsize(page) if os.path.exists(page) else 0
    if run.returncode != 0:
        sys.exit(f"the runner failed ({run.returncode}):\n{run.stderr}")
    return peak * 1024, seconds, lines, page_bytes


# A growth below this power is taken for none: the figure does not depend on
# the count.
FLAT = 0.25


def growth(points, index, base):
    """The power of the count that the points' figures grow by, fitted by
    least squares on logarithms (`base` taken from memory, index 0, as no
    input's): 0 when flat, else at least 1, since nothing grows slower than
    what it counts."""
    offset = base if index == 0 else 0
    xs = [math.log(point[0]) for point in points]
    ys = [math.log(max(point[1 + index] - offset, 1e-9)) for point in points]
    mean_x, mean_y = sum(xs) / len(xs), sum(ys) / len(ys)
    power = (sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys)) /
             sum((x - mean_x) ** 2 for x in xs))
    return 0.0 if power < FLAT else max(1.0, power)


def within(points, memory_share, time_share, base):
    """The largest count whose projected memory and time stay within the shares."""
    x, memory, seconds, _ = points[-1]
    km, kt = growth(points, 0, base), growth(points, 1, base)
    by_memory = x * ((memory_share - base) / max(memory - base, 1)) ** (1 / km) if km else math.inf
    by_time = x * (time_share / max(seconds, 1e-3)) ** (1 / kt) if kt else math.inf
    return min(by_memory, by_time)


def projected(points, count, base):
    x, memory, seconds, _ = points[-1]
    km, kt = growth(points, 0, base), growth(points, 1, base)
    return base + (memory - base) * (count / x) ** km, seconds * (count / x) ** kt


def number(value):
    return f"{value:,.0f}"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    runner, quick = sys.argv[1], "--quick" in sys.argv[2:]
    limits = defaults(runner)
    rows = []
    input_points = []
    with tempfile.TemporaryDirectory() as directory:
        scenario_path = os.path.join(directory, "scenario.json")
        with open(scenario_path, "w") as out:
            out.write("{}")
        base = measure(runner, limits, scenario_path, [], directory)[0]
        for title, unit, limit, shape, sizes, quick_sizes, options in SHAPES:
            points = []
            for size in quick_sizes if quick else sizes:
                scenario, units = shape(size)
                with open(scenario_path, "w") as out:
                    json.dump(scenario, out)
                input_bytes = os.path.getsize(scenario_path)
                memory, seconds, lines, page = measure(runner, limits, scenario_path, options,
                                                       directory)
                units = units or (lines if limit == "trace-lines" else page)
                points.append((units, memory, seconds, input_bytes))
                if SHARES[limit] is LOAD:
                    input_points.append((title, input_bytes, memory, seconds))
                print(f"{title}: {number(units)} {unit}, {input_bytes} input bytes: "
                      f"{memory / 2**20:.0f} MiB, {seconds:.2f} s", flush=True)
            rows.append((title, unit, limit, points))
    # Input bytes: the loaded shape that needs the most per input byte.
    worst = max(input_points, key=lambda point: point[2] / point[1])
    same = sorted((p for p in input_points if p[0] == worst[0]), key=lambda p: p[1])
    rows.append((f"input bytes ({worst[0]})", "input bytes", "input-bytes",
                 [(p[1], p[2], p[3], p[1]) for p in same]))

    table = [
        "| shape | the limit counts | measured: count, peak, time | growth of memory, time "
        "| largest within its share | share of 8 GiB, 300 s | default | the default needs |",
        "|---|---|---|---|---:|---|---:|---|",
    ]
    failures = []
    for title, unit, limit, points in rows:
        memory_share, time_share = SHARES[limit]
        largest = within(points, memory_share, time_share, base)
        default = limits.get(limit)
        measured = "; ".join(f"{number(x)}: {m / 2**20:,.0f} MiB, {t:.2f} s"
                             for x, m, t, _ in points)
        km, kt = growth(points, 0, base), growth(points, 1, base)
        if default is None:
            need = "(no such option)"
        else:
            memory, seconds = projected(points, default, base)
            need = f"{memory / GIB:.2f} GiB, {seconds:.0f} s"
            if default > largest or memory > memory_share or seconds > time_share:
                failures.append(f"--max-{limit} {default} is above {number(largest)}")
        table.append(f"| {title} | {unit} (`--max-{limit}`) | {measured} | "
                     f"n^{km:.2f}, n^{kt:.2f} | {number(largest)} | "
                     f"{memory_share / GIB:.2f} GiB, {time_share} s | "
                     f"{'-' if default is None else number(default)} | {need} |")
    stamp = (docSections.stamp("`bench/limits.py`") +
             f" An empty scenario takes {base / 2**20:.0f} MiB.")
    body = "\n".join([stamp, "", *table])
    print(body)
    if quick:
        return
    docSections.write(DOC, "limits", body)
    for failure in failures:
        print("too high: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
