#!/usr/bin/env python3
"""Writes a scenario of a building of FLOORS floors of 100 rooms (5 kinds of
room, 20 of each a floor), each room with a setpoint, and one callback per
floor and kind of room (5 a floor), for STEPS steps: the first makes every
setpoint an expression; then each step changes the setpoints of three rooms,
every 10th turns one back into a plain value (its node goes), every 25th
adds a callback and the next removes it. Step 150 changes a Lab of floor 7,
so that the callback f7-Lab becomes pending there.

usage: rooms_scenario.py OUT [FLOORS] [STEPS]"""
import json
import sys

KINDS = ["Office", "Lab", "Meeting", "Store", "Hall"]


def room(floor, number):
    return f"/Building:hq/Floor:f{floor}/{KINDS[number % 5]}:r{number}"


def setting(floor, number, value):
    return {"object": room(floor, number), "parameter": "setpoint", "kind": "Real", "value": value}


def scenario(floors, steps):
    objects = [{"path": room(f, n), "parameters": {"setpoint": {"kind": "Real", "value": 21.0}}}
               for f in range(floors) for n in range(100)]
    callbacks = [{"name": f"f{f}-{kind}", "patterns": [f"/*:Building/f{f}:Floor/*:{kind}"],
                  "types": [kind]} for f in range(floors) for kind in KINDS]
    plan = [{"title": "every setpoint becomes an expression",
             "set": [setting(f, n, {"expression": f"hq.base + {n % 7}"})
                     for f in range(floors) for n in range(100)]}]
    for s in range(2, steps + 1):
        touched = [((s * 7 + i * 3) % floors, (s * 13 + i * 41) % 100) for i in range(3)]
        if s == 150:
            touched[0] = (7 % floors, 1)  # a Lab
        step = {"title": f"three setpoints change (step {s})",
                "set": [setting(f, n, {"expression": f"hq.base + {s % 5} + {i}"})
                        for i, (f, n) in enumerate(touched)]}
        if s % 10 == 0:
            f, n = touched[-1]
            step["set"][-1]["value"] = 20.5
            step["title"] += "; one goes back to a plain value"
        if s % 25 == 0:
            step["addCallbacks"] = [{"name": f"audit{s}", "patterns": ["/*:Building/*:Floor/*:Hall"],
                                     "types": ["Hall"]}]
        if s % 25 == 1 and s > 25:
            step["removeCallbacks"] = [f"audit{s - 1}"]
        plan.append(step)
    return {"description": f"A building of {floors} floors of 100 rooms each, {steps} steps.",
            "objects": objects, "callbacks": callbacks, "steps": plan}


def main():
    floors = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    steps = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        json.dump(scenario(floors, steps), out, indent=1)


if __name__ == "__main__":
    main()
