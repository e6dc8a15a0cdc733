#!/usr/bin/env python3
"""Loads the runner's --html report of a scenario in headless Chromium and
checks, through the DOM the page's script leaves, that choosing a step by
the URL fragment (#step-N) shows that step's section, with its title, its
trace and its picture, and hides the others; without a fragment, step 1.

usage: check_report_in_browser.py RUNNER SCENARIO [CHROMIUM]

Chromium runs with a fresh profile and no network: every host name resolves
to nothing and every connection goes to a closed proxy port, so the report
shows only what it holds."""
import html.parser
import json
import os
import subprocess
import sys
import tempfile


class Sections(html.parser.HTMLParser):
    """The step sections of a DOM: id -> {hidden, text, svg}; the body's
    data-step; the step sections marked current."""

    def __init__(self):
        super().__init__()
        self.sections = {}
        self.body_step = None
        self.current_sections = []
        self._open = None
        self._depth = 0

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "body":
            self.body_step = attributes.get("data-step")
        classes = (attributes.get("class") or "").split()
        if tag == "section" and "step" in classes:
            if "current" in classes:
                self.current_sections.append(attributes["id"])
            self._open = attributes["id"]
            self._depth = 0
            self.sections[self._open] = {"hidden": "hidden" in attributes, "text": "", "svg": 0}
        elif self._open:
            if tag == "section":
                self._depth += 1
            if tag == "svg":
                self.sections[self._open]["svg"] += 1

    def handle_endtag(self, tag):
        if tag == "section" and self._open:
            if self._depth == 0:
                self._open = None
            else:
                self._depth -= 1

    def handle_data(self, data):
        if self._open:
            self.sections[self._open]["text"] += data


def dump_dom(chromium, url, profile):
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--host-resolver-rules=MAP * ~NOTFOUND",
               "--proxy-server=127.0.0.1:9", "--dump-dom", url]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    run = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        sys.exit(f"{url}: chromium exited with {run.returncode}: {run.stderr}")
    return run.stdout


def main():
    runner, scenario = sys.argv[1], sys.argv[2]
    chromium = sys.argv[3] if len(sys.argv) > 3 else "chromium"
    with open(scenario, encoding="utf-8") as file:
        titles = [step.get("title", "") for step in json.load(file)["steps"]]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "report.html")
        run = subprocess.run([runner, "--html", report, scenario], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"the runner exited with {run.returncode}: {run.stderr}")
        choices = [(None, 1)] + [(n, n) for n in range(1, len(titles) + 1)]
        for fragment, shown in choices:
            url = "file://" + report + (f"#step-{fragment}" if fragment else "")
            dom = Sections()
            dom.feed(dump_dom(chromium, url, os.path.join(work, f"profile-{fragment}")))
            where = url.rsplit("/", 1)[-1]

            def check(condition, message):
                if not condition:
                    failures.append(f"{where}: {message}")

            check(len(dom.sections) == len(titles),
                  f"{len(dom.sections)} step sections, not {len(titles)}")
            check(dom.body_step == str(shown), f"the body's data-step is {dom.body_step}")
            check(dom.current_sections == [f"step-{shown}"],
                  f"the current sections are {dom.current_sections}")
            for number, title in enumerate(titles, start=1):
                section = dom.sections.get(f"step-{number}")
                if section is None:
                    check(False, f"no section step-{number}")
                    continue
                check(section["hidden"] == (number != shown),
                      f"step-{number} is {'hidden' if section['hidden'] else 'shown'}")
                if number == shown:
                    check(title in section["text"], f"step-{number} lacks its title")
                    check("pending" in section["text"], f"step-{number} lacks its trace")
                    check(section["svg"] == 1, f"step-{number} holds {section['svg']} pictures")
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(1)
    print(f"{scenario}: each of the {len(titles)} steps shows alone when chosen")


main()
