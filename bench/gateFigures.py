#!/usr/bin/env python3
"""The instruction-count gate's figures in docs/performance.md.

usage: gateFigures.py write CHECK_OUTPUT DOC
       gateFigures.py check CHECK_OUTPUT DOC
       gateFigures.py write-misses MISSES_OUTPUT DOC

CHECK_OUTPUT is what `vorn_ir_gate check` printed. `write` puts its figures
into DOC between the gate's markers, as a table, with the machine and the
date; `check` exits with 1 when a figure documented there (instructions
and allocations per unit, and the paths' instructions) is more than 5 %
off the one measured, or when a case is missing on either side.
`write-misses` puts the table that `vorn_ir_gate misses` printed (a run
with callgrind's cache simulation) into DOC between the cache-miss
markers, with the machine and the date."""
import re
import sys

import docSections

SECTION = "ir-gate"
MISSES_SECTION = "cache-misses"
TOLERANCE = 0.05

CASE = re.compile(r"^(\w+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+base\s+([\d.]+)\s+fair\s+([\d.]+)"
                  r"\s+allocs\s+([\d.]+) / ([\d.]+)")
DECORATORS = re.compile(r"^(idleDecorators)\s+([\d.]+)\s+([\d.]+)\s+through idle decorators "
                        r"([\d.]+) times")
PATH = re.compile(r"^(\w+)\s+1 MB (\d+) Ir, 2 MB (\d+) Ir: ([\d.]+) times")
STEP = re.compile(r"^(\w+)\s+10000 objects (\d+) Ir, 100000 objects (\d+) Ir: ([\d.]+) times")
ROW = re.compile(r"^\| `(\w+)` \|(.*)\|$")


def measured(text):
    """{kind: {case: [figures]}} from the gate's output; the kinds are
    "cases", "decorators", "paths" and "steps"."""
    figures = {"cases": {}, "decorators": {}, "paths": {}, "steps": {}}
    for line in text.splitlines():
        case = CASE.match(line)
        if case:
            library, baseline, fair, to_base, to_fair, library_allocs, fair_allocs = case.groups()[1:]
            figures["cases"][case.group(1)] = [
                float(library), float(baseline), float(fair), float(to_base), float(to_fair),
                float(library_allocs), float(fair_allocs)]
        decorators = DECORATORS.match(line)
        if decorators:
            figures["decorators"][decorators.group(1)] = [
                float(value) for value in decorators.groups()[1:]]
        for kind, pattern in (("paths", PATH), ("steps", STEP)):
            found = pattern.match(line)
            if found:
                figures[kind][found.group(1)] = [float(found.group(2)), float(found.group(3)),
                                                 float(found.group(4))]
    return figures


def flat(figures):
    """{case: [figures]} over every kind."""
    return {name: values for kind in figures.values() for name, values in kind.items()}


def table(figures):
    lines = ["| case | library Ir | today's baseline Ir | fair Ir | ratio to today's "
             "| ratio to fair | library allocs | fair allocs |",
             "|---|---:|---:|---:|---:|---:|---:|---:|"]
    for name, v in figures["cases"].items():
        lines.append(f"| `{name}` | {v[0]:,.1f} | {v[1]:,.1f} | {v[2]:,.1f} | {v[3]:.2f} | "
                     f"{v[4]:.2f} | {v[5]:.3f} | {v[6]:.3f} |")
    lines += ["", "| case | host Ir | through idle decorators Ir | ratio |", "|---|---:|---:|---:|"]
    for name, v in figures["decorators"].items():
        lines.append(f"| `{name}` | {v[0]:,.1f} | {v[1]:,.1f} | {v[2]:.4f} |")
    lines += ["", "| path | 1 MB | 2 MB | growth |", "|---|---:|---:|---:|"]
    for name, v in figures["paths"].items():
        lines.append(f"| `{name}` | {v[0]:,.0f} Ir | {v[1]:,.0f} Ir | {v[2]:.2f} |")
    lines += ["", "| step | 10^4 objects | 10^5 objects | growth |", "|---|---:|---:|---:|"]
    for name, v in figures["steps"].items():
        lines.append(f"| `{name}` | {v[0]:,.0f} Ir | {v[1]:,.0f} Ir | {v[2]:.2f} |")
    return "\n".join(lines)


def documented(part):
    """{case: [figures]} from the generated section of the doc."""
    figures = {}
    for line in part.splitlines():
        row = ROW.match(line)
        if row:
            cells = [cell.strip().replace(",", "").replace(" Ir", "")
                     for cell in row.group(2).split("|")]
            figures[row.group(1)] = [float(cell) for cell in cells]
    return figures


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("write", "check", "write-misses"):
        sys.exit(__doc__)
    mode, output, document = sys.argv[1:]
    with open(output, encoding="utf-8") as file:
        text = file.read()
    if mode == "write-misses":
        if not text.startswith("| case |"):
            sys.exit(f"{output}: no table of cache misses")
        docSections.read(document, MISSES_SECTION)
        docSections.write(document, MISSES_SECTION,
                          f"{docSections.stamp('./run gate-figures')}\n\n{text.rstrip()}")
        return
    now = measured(text)
    if not flat(now):
        sys.exit(f"{output}: no figures of the gate")
    part = docSections.read(document, SECTION)
    if mode == "write":
        docSections.write(document, SECTION,
                          f"{docSections.stamp('./run gate-figures')}\n\n{table(now)}")
        return
    before = documented(part)
    now = flat(now)
    failed = False
    for name in sorted(set(before) | set(now)):
        if name not in before or name not in now:
            print(f"{document}: the gate's case {name} is "
                  f"{'not documented' if name not in before else 'documented but not measured'}")
            failed = True
            continue
        for written, measured_now in zip(before[name], now[name]):
            if abs(written - measured_now) > TOLERANCE * max(abs(measured_now), 1e-9):
                print(f"{document}: {name}: {written} documented, {measured_now} measured "
                      f"(more than {TOLERANCE:.0%} off)")
                failed = True
    if failed:
        print(f"rewrite them with: ./run gate-figures")
        sys.exit(1)
    print(f"{document}: the gate's figures match what it measured (within {TOLERANCE:.0%})")


if __name__ == "__main__":
    main()
