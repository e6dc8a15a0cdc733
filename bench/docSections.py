#!/usr/bin/env python3
"""Generated sections of a doc: the text between
<!-- BEGIN generated: NAME --> and <!-- END generated: NAME -->, which a
script writes, stamped with the machine and the date.

usage: docSections.py NAME DOC   writes standard input, as a block of
                                 preformatted text, into DOC's section NAME
"""
import datetime
import os
import platform
import sys


def markers(name):
    return f"<!-- BEGIN generated: {name} -->", f"<!-- END generated: {name} -->"


def machine():
    """The processor, the number of CPUs and the system, as one phrase."""
    cpu = "unknown processor"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as info:
            cpu = next((line.split(":", 1)[1].strip() for line in info
                        if line.startswith("model name")), cpu)
    except OSError:
        pass
    return f"{cpu}, {os.cpu_count()} CPUs, {platform.system()} {platform.release()}"


def stamp(writer):
    return f"Written by {writer} on {datetime.date.today().isoformat()}: {machine()}."


def read(document, name):
    """The text of section NAME of DOC; exits when DOC has no such section."""
    begin, end = markers(name)
    with open(document, encoding="utf-8") as file:
        text = file.read()
    if begin not in text or end not in text:
        sys.exit(f"{document}: the markers {begin} and {end} are missing")
    return text.split(begin, 1)[1].split(end, 1)[0]


def write(document, name, body):
    """Makes `body` the text of section NAME of DOC."""
    begin, end = markers(name)
    read(document, name)
    with open(document, encoding="utf-8") as file:
        text = file.read()
    head, rest = text.split(begin, 1)
    tail = rest.split(end, 1)[1]
    with open(document, "w", encoding="utf-8") as file:
        file.write(f"{head}{begin}\n{body.rstrip()}\n{end}{tail}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    name, document = sys.argv[1:]
    body = sys.stdin.read().strip("\n")
    if not body:
        sys.exit(f"{name}: nothing to write")
    write(document, name, f"{stamp('./run bench')}\n\n```text\n{body}\n```")


if __name__ == "__main__":
    main()
