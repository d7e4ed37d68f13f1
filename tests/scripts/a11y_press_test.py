#!/usr/bin/python3
"""The README's scripts/a11y-list --press example, as the README writes it, on this build's
program: it presses the control of the listed screen (the main field screen), not a hidden one of
the same name elsewhere, from the fresh program folder the script starts with. For CARRIER
('CWbtnselect(0)'; the analyzer screen's hidden PARAM button has the same name) the carrier list
opens, and standard error has no message of the D-Bus daemons. Pressing RF (CWbtnRF), which
offers no action on a fresh folder, says so in one line. The listing shows the screen once the
program's start-up is over.

Usage: a11y_press_test.py <PIM binary>
Exits 77 (skipped) when dbus-run-session, Xvfb or pyatspi is missing.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    program = sys.argv[1]
    if not shutil.which("dbus-run-session") or not shutil.which("Xvfb"):
        print("dbus-run-session or Xvfb missing: skipped")
        sys.exit(77)
    if subprocess.run(["/usr/bin/python3", "-c", "import pyatspi"], capture_output=True).returncode:
        print("pyatspi missing: skipped")
        sys.exit(77)
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        examples = re.findall(r"`(scripts/a11y-list --press [^`]*)`", f.read())
    if examples != ["scripts/a11y-list --press 'CWbtnselect(0)'"]:
        fail("the README's --press examples are %s; this test knows CARRIER's" % examples)
    args = shlex.split(examples[0])
    # Only a program that never shows its screen waits this long; a loaded machine needs some seconds.
    run = subprocess.run([os.path.join(ROOT, args[0])] + args[1:] + ["--program", program, "--timeout", "120"],
                         capture_output=True, text=True, timeout=280)
    print(run.stdout)
    if run.returncode != 0:
        fail("exit code %d\n%s" % (run.returncode, run.stderr))
    # The buses' own messages (the open-file limit a bus started by root may not raise, the
    # services they start) are not the user's to act on: they stay off standard error.
    noise = [l for l in run.stderr.splitlines() if l.startswith("dbus-daemon") or "XDG_RUNTIME_DIR" in l]
    if noise:
        fail("standard error: %s" % noise)
    # What the press did is all it says: the start's own question is answered quietly.
    if not run.stdout.startswith("press CWbtnselect(0)  push button  'CARRIER'"):
        fail("the output does not begin with the press:\n" + run.stdout)
    for line in ("press CWbtnselect(0)  push button  'CARRIER'",
                 "shown screens: FrmSelect (were frmMainTop)",
                 "window title: 'DOV Irederev - Carrier Select'"):
        if line not in run.stdout:
            fail("no %r in the output" % line)

    # RF offers no action on a fresh folder: the script says so in one line and nothing else.
    run = subprocess.run([os.path.join(ROOT, "scripts/a11y-list"), "--press", "CWbtnRF",
                          "--program", program, "--timeout", "120"],
                         capture_output=True, text=True, timeout=280)
    if run.returncode != 1 or run.stderr != "'CWbtnRF' offers no action now\n" or run.stdout:
        fail("--press CWbtnRF: exit code %d, standard output:\n%s\nstandard error:\n%s"
             % (run.returncode, run.stdout, run.stderr))

    # The listing shows the main field screen once its start-up is over: the top line reads
    # "IM R:" ('IM' and 'R:', the RSSI at the IM frequency) and the RSSI has its first reading.
    run = subprocess.run([os.path.join(ROOT, "scripts/a11y-list"), "--program", program, "--timeout", "120"],
                         capture_output=True, text=True, timeout=280)
    if run.returncode != 0:
        fail("listing: exit code %d\n%s" % (run.returncode, run.stderr))
    if not re.search(r"lblimfreq\(2\)  label  'R:'", run.stdout) or \
            re.search(r"lblrssi  label  '0\.0'", run.stdout):
        fail("the listing shows the screen before its start-up was over:\n" + run.stdout)
    print("ok")


if __name__ == "__main__":
    main()
