#!/usr/bin/python3
"""The step counts the README and scripts/test give a newcomer are the build's own: the source tree
configured as scripts/run and scripts/test configure build/ (the line of scripts/shared-build.sh)
in a scratch folder, and ninja's commands counted, for the three programs that scripts/run builds
and for the rest that scripts/test builds after them. Each figure given is within a tenth of the
count (a figure is "about" so many, and the count grows by a few steps with each new file).

Exit code 77 (skipped) without ninja.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAMS = ["PIM", "rfunit-sim", "Lumvane"]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read(path):
    with open(os.path.join(ROOT, path)) as f:
        return f.read()


def commands(build, targets):
    out = subprocess.run(["ninja", "-C", build, "-t", "commands"] + targets, capture_output=True,
                         text=True, check=True).stdout
    return len(out.splitlines())


def given(path, pattern):
    m = re.search(pattern, read(path))
    if not m:
        fail("%s has no %r" % (path, pattern))
    return int(m.group(1))


def main():
    if not shutil.which("ninja"):
        print("ninja is not installed")
        sys.exit(77)
    line = re.search(r"cmake -S \. -B build (.*?) >/dev/null", read("scripts/shared-build.sh"))
    if not line:
        fail("scripts/shared-build.sh has no configuration line")
    with tempfile.TemporaryDirectory(prefix="build-steps-") as build:
        subprocess.run(["cmake", "-S", ROOT, "-B", build] + line.group(1).split(),
                       stdout=subprocess.DEVNULL, check=True)
        programs = commands(build, PROGRAMS)
        rest = commands(build, []) - programs
    print("steps: %d for the programs, %d for the rest" % (programs, rest))
    figures = [
        ("README.md", r"`\[120/(\d+)\] Building CXX object", programs),
        ("README.md", r"about (\d+) steps for the three programs", programs),
        ("README.md", r"builds the test programs and benchmarks \(about (\d+) steps", rest),
        ("scripts/test", r"here \(about (\d+) steps", rest),
    ]
    wrong = []
    for path, pattern, count in figures:
        figure = given(path, pattern)
        print("%s: %d (the build's %d)" % (path, figure, count))
        if abs(figure - count) > count / 10:
            wrong.append("%s gives %d steps where the build has %d (%r)" % (path, figure, count, pattern))
    for w in wrong:
        print("FAIL: " + w)
    if wrong:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
