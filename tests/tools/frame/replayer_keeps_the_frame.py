#!/usr/bin/env python3
"""The tape replayer keeps the command frame it shares with the runner: an
output that cannot be written exits 3 naming it, every text from outside
that reaches the terminal is escaped, a limit passed exits 2 naming the
replayer's own option, and a failed standard output names its reason.

usage: replayer_keeps_the_frame.py VORN_MINIMAL_HOST VORN_TAPE_REPLAY
"""
import os
import shutil
import subprocess
import sys
import tempfile

problems = []


def expect(what, ok, detail=""):
    if not ok:
        problems.append(f"{what}: {detail}")


def replay(replayer, *arguments, stdout=subprocess.PIPE):
    return subprocess.run([replayer, *arguments], stdout=stdout, stderr=subprocess.PIPE)


def main():
    host, replayer = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as folder:
        tape = os.path.join(folder, "t.tape")
        subprocess.run([host, "--record", tape], check=True, capture_output=True)
        options = replay(replayer, "--help").stdout.decode()

        run = replay(replayer, "--trace", "--html", os.path.join(folder, "no", "r.html"), tape)
        expect("an --html that cannot be written exits 3", run.returncode == 3, run.stderr)
        expect("... naming it and the reason",
               b"no/r.html: cannot write the file: No such file or directory" in run.stderr,
               run.stderr)
        expect("... and prints no trace", run.stdout == b"", run.stdout[:200])

        escaped = os.path.join(folder, "a\x1b[2Jb.tape")
        shutil.copy(tape, escaped)
        for arguments, named in (((escaped,), True), (("--trace", escaped), False),
                                 ((escaped + "-missing",), True),
                                 (("--trace", "--max-trace-bytes", "10", escaped), True)):
            run = replay(replayer, *arguments)
            shown = run.stdout + run.stderr
            expect(f"a tape name with ESC ({' '.join(arguments[:-1])}) is escaped",
                   b"\x1b" not in shown and (not named or b"a\\x1b[2Jb.tape" in shown),
                   shown[-300:])

        for option, more in (("--max-trace-bytes", ["--trace"]),
                             ("--max-html-bytes", ["--html", os.path.join(folder, "r.html")]),
                             ("--max-memory-bytes", [])):
            expect(f"{option} is the replayer's own option", f"  {option} N=" in options, options)
            run = replay(replayer, option, "10", *more, tape)
            expect(f"past {option} exits 2", run.returncode == 2, run.stderr)
            expect(f"... naming {option}", f"({option})".encode() in run.stderr, run.stderr)
            expect(f"... writing no report", not os.path.exists(os.path.join(folder, "r.html")))

        with open("/dev/full", "w") as full:
            run = replay(replayer, "--trace", tape, stdout=full)
        expect("a full standard output exits 3", run.returncode == 3, run.stderr)
        expect("... naming the reason",
               b"standard output: cannot write: No space left on device" in run.stderr, run.stderr)
    for problem in problems:
        print("FAILED: " + problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
