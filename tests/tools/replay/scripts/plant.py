#!/usr/bin/env python3
"""Writes a copy of one of the plug-in's source files with a change planted.

usage: plant.py PROJECT_ROOT PLANT OUTPUT

PLANT is a JSON file {"source": FILE, "changes": [[FROM, TO], ...]}: FILE is
relative to PROJECT_ROOT, and each text FROM (which must occur in it) is
replaced by its TO. OUTPUT is written only when its content changes, so that
configuring again rebuilds nothing."""
import json
import os
import sys


def main():
    root, plant_file, output = sys.argv[1:]
    with open(plant_file, encoding="utf-8") as file:
        plant = json.load(file)
    with open(os.path.join(root, plant["source"]), encoding="utf-8") as file:
        text = file.read()
    for before, after in plant["changes"]:
        if before not in text:
            sys.exit(f"{plant_file}: {plant['source']} no longer holds {before!r}")
        text = text.replace(before, after)
    if os.path.exists(output):
        with open(output, encoding="utf-8") as file:
            if file.read() == text:
                return
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w", encoding="utf-8") as file:
        file.write(text)


main()
