#!/usr/bin/python3
"""scripts/rfunit-sim-check against rfunit-sim itself: every option of the unit's --help, each
with a table of values (good ones, bad ones, edges of each kind of value), in both forms
("--name value" and "--name=value"), and each option without its value, plus the command lines
the launcher reads itself (--log, --link, a stray argument): the check and the unit refuse the
same lines with the same words and the same exit code, and take the same ones. A rule of the
check that drifts from the unit's (or an option the check has no rule for) fails here.

Usage: sim_check_test.py <rfunit-sim>
"""
import concurrent.futures
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "rfunit-sim-check")
# Ends every command line the unit would take: both refuse it, so the unit never starts serving.
END = "--end-of-the-line"

VALUES = [
    "", "x", "0", "1", "-1", "-2", " 7", "7 ", "+7", "010", "08", "0x1F", "0x", "255", "256",
    "65536", "600001", "2147483647", "2147483648", "99999999999999999999", "1.5", ".5", "1e",
    "-1e-400", "0x1p3", "-Infinity", "nan", "6553.5", "6553.6", "1.2.3.4", "1.2.3.4.", "1.2.3",
    "1.2.3.4.5", "1..3.4", "1.2.3.256", "1,2,", "1,,2", ",", "6:1,34:-1", "5:1", "6:256", "6:1,",
    "6:1:2", "1.5:-3", "1:x", "on", "no", "ON", "instant", "delay=5", "delay=-1", "silence=5",
    "status3:0", "status3:-1", "status3:-2", "bad-checksum:-1:c5:1", "bad-checksum:1:0x100",
    "bad-checksum:1:C5:-1", "truncated:4294967297", "silence:1:2:3:4", "nothing", "--band",
]
# The "--name=value" form reads the value as the other form does: a few values show it.
INLINE_VALUES = ["", "x", "1", "on"]

# Checks command lines read from standard input (a count, then the arguments, each ended by a
# NUL) with check_line, and writes for each what the check says as a command would: its exit code
# and its standard error.
DRIVER = r"""
source "$1"
while IFS= read -r -d '' n; do
  line=()
  for ((k = 0; k < n; k++)); do IFS= read -r -d '' x; line+=("$x"); done
  if check_line "${line[@]}"; then
    printf '0|\0'
  else
    printf '2|rfunit-sim: %s\n\0' "$refusal"
  fi
done
"""


def options():
    """The options of the unit's --help: (name, takes a value)."""
    with open(os.path.join(ROOT, "scripts", "rfunit-sim-help.txt")) as f:
        return [(m.group(1), bool(m.group(3))) for m in
                (re.match(r"  --(\S+)( (\S+))? ", line) for line in f) if m]


def lines():
    cases = [[END], ["--log", END], ["--log=1", END], ["--link"], ["--link=/tmp/x", END],
             ["plain", END], ["-x", END], ["--", END], ["--=1", END], ["--help"], ["--fault=silence", END],
             ["--band", "3", "--seed", "x", END], ["--seed", "x", "--bogus", END]]
    for name, takes in options():
        if takes:
            cases.append(["--" + name])
        cases += [["--" + name, value, END] for value in VALUES]
        cases += [["--%s=%s" % (name, value), END] for value in INLINE_VALUES]
    return cases


def unit_outcome(sim, args):
    r = subprocess.run([sim] + args, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                       timeout=60)
    return r.returncode, r.stderr


def check_outcomes(cases):
    feed = "".join("%d\0" % len(a) + "".join(x + "\0" for x in a) for a in cases)
    r = subprocess.run(["bash", "-c", DRIVER, "driver", CHECK], input=feed, capture_output=True,
                       text=True, timeout=600)
    said = r.stdout.split("\0")[:-1]
    if r.returncode != 0 or len(said) != len(cases):
        print("FAIL: the check's driver ended with %d after %d lines: %s" % (r.returncode, len(said), r.stderr))
        sys.exit(1)
    return [(int(s[:s.index("|")]), s[s.index("|") + 1:]) for s in said]


def main():
    sim = sys.argv[1]
    cases = lines()
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        unit = list(pool.map(lambda a: unit_outcome(sim, a), cases))
    check = check_outcomes(cases)
    differ = [(a, u, c) for a, u, c in zip(cases, unit, check) if u != c]
    for args, u, c in differ[:40]:
        print("FAIL: %r: rfunit-sim %d %r, scripts/rfunit-sim-check %d %r" % (args, u[0], u[1], c[0], c[1]))
    if differ:
        print("%d of %d command lines differ" % (len(differ), len(cases)))
        sys.exit(1)
    refused = sum(1 for u in unit if u[0] != 0)
    if refused < len(cases) // 2:
        print("FAIL: only %d of %d command lines refused: the end marker is taken" % (refused, len(cases)))
        sys.exit(1)
    print("ok: %d command lines, the same refusals (%d) and exit codes" % (len(cases), refused))


if __name__ == "__main__":
    main()
