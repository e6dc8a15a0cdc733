#!/usr/bin/env python3
"""The example host's recorder writes its tape as the runner writes its
outputs: `--record /dev/stdout >> log` appends to the log and keeps the
host's own lines off the tape; a tape the file system cannot take leaves
the old one whole; a new tape file holds the tape alone.

usage: record_under_the_output_rules.py VORN_MINIMAL_HOST
"""
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile

problems = []


def expect(what, ok, detail=""):
    if not ok:
        problems.append(f"{what}: {detail}")


def is_tape(text):
    """Whether every line of `text` is one JSON record and there is one."""
    lines = text.splitlines()
    try:
        return bool(lines) and all(isinstance(json.loads(line), dict) for line in lines)
    except ValueError:
        return False


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (1000, 1000))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


def main():
    host = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "log.txt")
        with open(log, "w") as out:
            out.write("OLD LOG\n")
        with open(log, "a") as out:
            run = subprocess.run([host, "--record", "/dev/stdout"], stdout=out,
                                 stderr=subprocess.PIPE, text=True)
        with open(log) as file:
            text = file.read()
        expect("--record /dev/stdout >> log exits 0", run.returncode == 0, run.stderr)
        expect("the log keeps what it held", text.startswith("OLD LOG\n"), text[:80])
        expect("the log gains the tape alone", is_tape(text[len("OLD LOG\n"):]), text[:300])
        expect("the host's lines go to standard error", "all checks passed" in run.stderr,
               run.stderr)

        run = subprocess.run([host, "--record", "-"], capture_output=True, text=True)
        expect("--record - prints the tape alone", run.returncode == 0 and is_tape(run.stdout),
               run.stderr)

        tape = os.path.join(folder, "t.tape")
        run = subprocess.run([host, "--record", tape], capture_output=True, text=True)
        with open(tape) as file:
            expect("a new tape file holds the tape", run.returncode == 0 and is_tape(file.read()),
                   run.stderr)
        expect("the host's lines go to standard output", "all checks passed" in run.stdout,
               run.stdout)

        with open(tape, "w") as file:
            file.write("OLD TAPE\n")
        run = subprocess.run([host, "--record", tape], capture_output=True, text=True,
                             preexec_fn=limit_file_size)
        with open(tape) as file:
            kept = file.read()
        expect("a tape the file system cannot take exits 3", run.returncode == 3, run.stderr)
        expect("... naming the file and the reason",
               f"{tape}: cannot write the file: File too large" in run.stderr, run.stderr)
        expect("... and leaves the old tape whole", kept == "OLD TAPE\n", kept[:80])
        expect("... and no temporary file",
               sorted(os.listdir(folder)) == ["log.txt", "t.tape"], os.listdir(folder))
    for problem in problems:
        print("FAILED: " + problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
