"""The scenarios that bench/endToEnd.py runs: one writer per shape.

Each writer takes the file's path and the shape's size (and for the shapes
measured per step, the number of steps) and writes the scenario as it goes,
so that the largest files are never held whole.

Shapes:
  wide N        N objects /Area:aK/Pump:pI (100 areas), each with one
                expression and one plain parameter; 4 callbacks on
                /*:Area/*:Pump concerned with Pump; 3 steps of 100 changes
                of an expression's text
  long lists    1,000 objects, each with a RealList of 1,000 values, one
                of them an expression; the same callbacks and steps
  many callbacks  1,000 objects as in wide, 1,000 callbacks on
                /*:Area/*:Pump; the same steps
  one-change steps  the objects and callbacks of wide N; S steps, each of
                which changes the text of the first pump's expression (the
                same pump, so that the objects the agent remembers stay
                few: remembered objects below measures them)
  structure-changing steps  the same, with a valve /Line:l0/Valve:v0 and a
                fifth callback on /*:Line/*:Valve concerned with Valve; each
                step also gives the valve's "speed" an expression (even
                steps) or removes it (odd steps), so that the valve
                callback is asked for its parents again
  remembered objects  N pumps whose "speed" is plain; step 1 gives every
                pump's "speed" an expression, so that the agent remembers
                them all; then S steps, each of which changes the plain
                "flow" of another pump
  deep paths    100 chains of D levels /L:cKl0/L:cKl1/..., every level a
                model object, the last one holding an expression; 4
                callbacks on /*:L concerned with L; 3 steps of 10 changes
                of a last level's expression
"""

AREAS = 100
CHAINS = 100


def pump(i):
    return f"/Area:a{i % AREAS}/Pump:p{i}"


def callbacks(count, pattern="/*:Area/*:Pump", kind="Pump", prefix="cb"):
    return ",".join(
        f'{{"name":"{prefix}{c}","patterns":["{pattern}"],"types":["{kind}"]}}'
        for c in range(count))


def expression_change(path, parameter, text):
    return (f'{{"object":"{path}","parameter":"{parameter}","kind":"Real",'
            f'"value":{{"expression":"{text}"}}}}')


def write(path, objects, callback_text, steps):
    """Writes the scenario of the (path, parameters) pairs `objects`, the
    callbacks `callback_text` and the step texts `steps`."""
    with open(path, "w", encoding="utf-8") as out:
        out.write('{"objects":[')
        for i, (object_path, parameters) in enumerate(objects):
            if i:
                out.write(",")
            out.write(f'{{"path":"{object_path}","parameters":{{{parameters}}}}}')
        out.write(f'],"callbacks":[{callback_text}],"steps":[')
        for s, step in enumerate(steps):
            if s:
                out.write(",")
            out.write(step)
        out.write("]}\n")


def wide_parameters(i):
    return (f'"speed":{{"kind":"Real","value":{{"expression":"x{i} * 2"}}}},'
            '"flow":{"kind":"Real","value":1.5}')


def list_parameters(i):
    values = ",".join(["1.5"] * 999)
    return (f'"speed":{{"kind":"Real","value":{{"expression":"x{i} * 2"}}}},'
            f'"curve":{{"kind":"RealList","value":[{{"expression":"c{i}"}},{values}]}}')


def hundred_changes(objects):
    """The 3 steps of 100 expression changes of the wide shapes."""
    for s in range(3):
        first = (s * 100) % objects
        changes = ",".join(expression_change(pump(i), "speed", f"y{i} + {s}")
                           for i in range(first, min(first + 100, objects)))
        yield f'{{"title":"step {s}","set":[{changes}]}}'


def wide(path, objects, parameters=wide_parameters, callback_count=4, with_steps=True):
    write(path, ((pump(i), parameters(i)) for i in range(objects)),
          callbacks(callback_count), hundred_changes(objects) if with_steps else ())


def one_change_steps(path, objects, steps):
    write(path, ((pump(i), wide_parameters(i)) for i in range(objects)), callbacks(4),
          (f'{{"title":"step {s}","set":[{expression_change(pump(0), "speed", f"y + {s}")}]}}'
           for s in range(steps)))


VALVE = "/Line:l0/Valve:v0"


def structure_step(s):
    text_change = expression_change(pump(0), "speed", f"y + {s}")
    if s % 2 == 0:
        return (f'{{"title":"step {s}","set":[{text_change},'
                f'{expression_change(VALVE, "speed", f"v + {s}")}]}}')
    return (f'{{"title":"step {s}","set":[{text_change}],'
            f'"remove":[{{"object":"{VALVE}","parameter":"speed"}}]}}')


def structure_steps(path, objects, steps):
    models = ((pump(i), wide_parameters(i)) for i in range(objects))
    valve = [(VALVE, '"flow":{"kind":"Real","value":1.5}')]
    write(path, (o for part in (models, valve) for o in part),
          callbacks(4) + "," + callbacks(1, "/*:Line/*:Valve", "Valve", "valve"),
          (structure_step(s) for s in range(steps)))


def remembered_objects(path, objects, steps):
    plain = '"speed":{"kind":"Real","value":1.5},"flow":{"kind":"Real","value":1.5}'
    every = ",".join(expression_change(pump(i), "speed", f"x{i} * 2") for i in range(objects))
    changes = (f'{{"title":"step {s}","set":[{{"object":"{pump(s % objects)}",'
               f'"parameter":"flow","kind":"Real","value":{s}}}]}}' for s in range(1, steps))
    write(path, ((pump(i), plain) for i in range(objects)), callbacks(4),
          (step for part in ([f'{{"title":"step 0","set":[{every}]}}'], changes) for step in part))


def chain(k, levels):
    return "".join(f"/L:c{k}l{i}" for i in range(levels))


def deep_paths(path, levels):
    leaves = [chain(k, levels) for k in range(CHAINS)]
    steps = (f'{{"title":"step {s}","set":['
             + ",".join(expression_change(leaves[(s * 10 + j) % CHAINS], "speed", f"y{j} + {s}")
                        for j in range(10)) + "]}" for s in range(3))
    write(path, ((leaf, f'"speed":{{"kind":"Real","value":{{"expression":"x{k}"}}}}')
                 for k, leaf in enumerate(leaves)),
          callbacks(4, "/*:L", "L"), steps)
