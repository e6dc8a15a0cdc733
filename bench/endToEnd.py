#!/usr/bin/env python3
"""The scenario runner end to end against the cost of reading its input.

usage: endToEnd.py RUNNER WORK [--write DOC]

Generates scenarios into the folder WORK (bench/scenarioShapes.py writes
each shape; its header describes them) and runs on each, one after the
other in the same run: the release runner (its trace to /dev/null; the
end-to-end scenarios with every default limit, the shapes with the
processor time of their longest runs allowed, see SHAPE_LIMITS), jq's
parse of the file (`jq empty`) and Python's json.load. Each is measured with
/usr/bin/time (wall-clock time, peak resident size). The wide scenarios are
also run without their steps, which gives the cost of loading alone (the
model ready, no step run). The shapes measured per step are also run with
SHORT_STEPS steps only: the difference of the two runs' times over the
difference of their steps is the time of one step (each run REPEATS times,
the fastest counting). For each shape of more than one size it fits the
growth exponent of each figure (the slope of the least squares line of log
figure over log size) and, with --write, draws its times and peak sizes
against its size on log axes into a PNG image beside DOC (matplotlib). Prints the tables, and with --write DOC puts them
into DOC between the end-to-end and the shapes markers, with the machine
and the date.
"""
import math
import os
import re
import subprocess
import sys

import docSections
import scenarioShapes as shapes

# The shapes' runs of many steps at their largest sizes take more than the
# runner's default budget of processor time; the benchmark allows them that
# and keeps every other default.
SHAPE_LIMITS = ["--max-cpu-seconds", "3600"]
WIDE_SIZES = (10_000, 100_000, 300_000, 600_000, 1_000_000)
SECTION = "end-to-end"
SHAPES_SECTION = "shapes"
SHORT_STEPS = 10
# The runs of a shape measured per step alternate between its short and its
# long scenario REPEATS times, and the fastest of each counts: a step of
# 10^6 objects costs less than the noise of loading them on a shared
# machine.
REPEATS = 3
TIMER_STEP = 0.01


class Shape:
    """A shape measured at several sizes: `write(path, size)` writes its
    scenario; with `steps`, `write(path, size, steps)` and the time per step
    is measured as well."""

    def __init__(self, key, title, unit, sizes, write, steps=None):
        self.key, self.title, self.unit = key, title, unit
        self.sizes, self.write, self.steps = sizes, write, steps


# The sizes keep the whole of ./run bench within about a quarter of an hour
# on the machine of docs/performance.md: the remembered objects cost about
# that many changes times that many objects, the others about their model.
SHAPES = [
    Shape("one-change-steps", "One-change steps", "objects", (10_000, 100_000, 1_000_000),
          shapes.one_change_steps, 100_000),
    Shape("structure-steps", "Structure-changing steps", "objects", (10_000, 100_000, 1_000_000),
          shapes.structure_steps, 100_000),
    Shape("remembered-objects", "Remembered objects", "remembered objects",
          (1_000, 10_000, 100_000), shapes.remembered_objects, 300),
    Shape("deep-paths", "Deep paths", "levels", (250, 500, 1_000, 2_000), shapes.deep_paths),
]


def measure(command):
    """Runs `command` under /usr/bin/time; returns (seconds, megabytes). The
    timer counts in steps of 10 ms; a shorter run counts as 10 ms, so that
    ratios and logarithms of times stay defined."""
    run = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + command,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)}: exited with {run.returncode}: {run.stderr}")
    seconds, kilobytes = run.stderr.strip().splitlines()[-1].split()
    return max(float(seconds), TIMER_STEP), int(kilobytes) / 1024


def readers(path):
    """jq's and json.load's figures on the file `path`, in turn."""
    return (measure(["jq", "empty", path]),
            measure([sys.executable, "-c", "import json, sys; json.load(open(sys.argv[1]))", path]))


def shown(figures):
    return f"{figures[0]:.2f} s, {figures[1]:,.0f} MB" if figures else ""


def ratio(seconds, base):
    return f"{seconds / base:.1f}"


def file_name(work, name):
    return os.path.join(work, re.sub(r"[^a-z0-9]+", "-", name.lower()) + ".json")


def columns(names, figures, which):
    """(name, values) for each name: the values are item `which` (0 time, 1
    peak) of the name's figures in each of the `figures` rows."""
    return [(name, [row[k][which] for row in figures]) for k, name in enumerate(names)]


def exponent(sizes, values):
    """The slope of the least squares line of log value over log size."""
    xs = [math.log(x) for x in sizes]
    ys = [math.log(y) for y in values]
    mean_x, mean_y = sum(xs) / len(xs), sum(ys) / len(ys)
    return (sum((x - mean_x) * (y - mean_y) for x, y in zip(xs, ys))
            / sum((x - mean_x) ** 2 for x in xs))


def exponents(sizes, series):
    """One line: the growth exponent of each (name, values) of `series`."""
    return "Growth exponents (least squares over log size): " + "; ".join(
        f"{name} {exponent(sizes, values):.2f}" for name, values in series) + "."


def plot(image, title, unit, sizes, times, peaks):
    """Draws the (name, values) of `times` (seconds) and of `peaks`
    (megabytes) against `sizes` on log axes into the PNG file `image`."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib import pyplot
    panels = times + [("peak resident size (MB)", peaks)]
    figure, axes = pyplot.subplots(1, len(panels), figsize=(5 * len(panels), 4))
    for ax, (label, series) in zip(axes, panels):
        for name, values in series:
            ax.loglog(sizes, values, marker="o", label=name)
        ax.set_xlabel(unit)
        ax.set_ylabel(label)
        ax.grid(True, which="both", linewidth=0.3)
        ax.legend(fontsize="small")
    figure.suptitle(title)
    figure.tight_layout()
    figure.savefig(image, format="png", dpi=80, metadata={"Software": None})
    pyplot.close(figure)


def image_name(document, key):
    return os.path.join(os.path.dirname(document), f"performance-{key}.png")


def embedded(key, title):
    return f"![{title}: time and peak resident size against size](performance-{key}.png)"


def end_to_end(runner, work, document):
    """The table of the wide, long-list and many-callback scenarios."""
    scenarios = [(f"wide {n:,}", n, shapes.wide_parameters, 4) for n in WIDE_SIZES]
    scenarios += [("long lists", 1_000, shapes.list_parameters, 4),
                  ("many callbacks", 1_000, shapes.wide_parameters, 1_000)]
    rows = []
    for name, objects, parameters, callback_count in scenarios:
        path = file_name(work, name)
        shapes.wide(path, objects, parameters, callback_count)
        loading = None
        if parameters is shapes.wide_parameters and callback_count == 4:
            load_path = path.replace(".json", "-no-steps.json")
            shapes.wide(load_path, objects, parameters, callback_count, with_steps=False)
            loading = measure([runner, load_path])
            os.remove(load_path)
        run = measure([runner, path])
        jq, python = readers(path)
        rows.append((name, objects, os.path.getsize(path) / 1e6, run, loading, jq, python))
        os.remove(path)
        print(f"{name}: done", file=sys.stderr)

    lines = ["| scenario | file | runner | loading alone | jq | python3 json.load "
             "| runner / jq time | loading / jq time | runner / json.load peak |",
             "|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for name, _, megabytes, run, loading, jq, python in rows:
        cells = [name, f"{megabytes:.1f} MB", shown(run), shown(loading), shown(jq),
                 shown(python), ratio(run[0], jq[0]), ratio(loading[0], jq[0]) if loading else "",
                 f"{run[1] / python[1]:.2f}"]
        lines.append("| " + " | ".join(cells) + " |")
    wide = [row for row in rows if row[4]]
    sizes = [row[1] for row in wide]
    names = ("runner", "loading alone", "jq", "json.load")
    times, peaks = (columns(names, [row[3:] for row in wide], which) for which in (0, 1))
    text = "\n".join(lines) + "\n\nWide N: " + exponents(
        sizes, [(f"{name} time", values) for name, values in times] +
        [(f"{name} peak", values) for name, values in peaks])
    if document:
        plot(image_name(document, "wide"), "Wide N: the main shape", "objects", sizes,
             [("time (s)", times)], peaks)
        text += "\n\n" + embedded("wide", "Wide N")
    return text


def measure_shape(runner, work, shape, document):
    """The table of one shape at each of its sizes, its growth exponents
    and (with a document) its plot."""
    lines = [f"### {shape.title}", ""]
    header = [shape.unit, "file", "runner"]
    if shape.steps:
        header = [shape.unit, "file", f"runner, {shape.steps:,} steps", f"runner, {SHORT_STEPS} steps",
                  "per step"]
    header += ["jq", "python3 json.load", "runner / jq time", "runner / json.load peak"]
    lines += ["| " + " | ".join(header) + " |", "|" + "---:|" * len(header)]
    figures, step_times = [], []
    for size in shape.sizes:
        path = file_name(work, f"{shape.key} {size}")
        cells = [f"{size:,} {shape.unit}"]
        if shape.steps:
            short_path = path.replace(".json", "-short.json")
            shape.write(short_path, size, SHORT_STEPS)
            shape.write(path, size, shape.steps)
            runs = [(measure([runner, *SHAPE_LIMITS, short_path]),
                     measure([runner, *SHAPE_LIMITS, path])) for _ in range(REPEATS)]
            os.remove(short_path)
            short, run = (min(pair[which] for pair in runs) for which in (0, 1))
            jq, python = readers(path)
        else:
            shape.write(path, size)
            run = measure([runner, *SHAPE_LIMITS, path])
            jq, python = readers(path)
        cells += [f"{os.path.getsize(path) / 1e6:.1f} MB", shown(run)]
        if shape.steps:
            # A difference below the timer's step counts as one step.
            step_times.append(max(run[0] - short[0], TIMER_STEP) / (shape.steps - SHORT_STEPS))
            cells += [shown(short), f"{step_times[-1] * 1e3:.3f} ms"]
        cells += [shown(jq), shown(python), ratio(run[0], jq[0]), f"{run[1] / python[1]:.2f}"]
        lines.append("| " + " | ".join(cells) + " |")
        figures.append((run, jq, python))
        os.remove(path)
        print(f"{shape.title} {size:,}: done", file=sys.stderr)
    times, peaks = (columns(("runner", "jq", "json.load"), figures, which) for which in (0, 1))
    series = [(f"{name} time", values) for name, values in times]
    panels = [("time of the whole run (s)", times)]
    if shape.steps:
        series.append(("runner per step", step_times))
        panels.append(("runner's time per step (s)", [("runner", step_times)]))
    series += [(f"{name} peak", values) for name, values in peaks]
    lines += ["", exponents(shape.sizes, series)]
    if document:
        plot(image_name(document, shape.key), shape.title, shape.unit, shape.sizes, panels, peaks)
        lines += ["", embedded(shape.key, shape.title)]
    return "\n".join(lines)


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
    table = end_to_end(runner, work, document)
    print(table)
    shape_text = "\n\n".join(measure_shape(runner, work, shape, document) for shape in SHAPES)
    print(shape_text)
    if document:
        docSections.write(document, SECTION,
                          f"{docSections.stamp('./run bench (bench/endToEnd.py)')}\n\n{table}")
        docSections.write(document, SHAPES_SECTION,
                          f"{docSections.stamp('./run bench (bench/endToEnd.py)')}\n\n{shape_text}")


if __name__ == "__main__":
    main()
