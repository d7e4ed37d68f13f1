#!/usr/bin/python3
"""The program appears on the accessibility bus at every start: ten starts, as scripts/a11y-list
makes them (a private D-Bus session, Xvfb, the simulated unit, a fresh program folder), and each
time the program's application and its main window are found through AT-SPI.

Usage: a11y_start_test.py <PIM binary> [starts]
Exits 77 (skipped) when dbus-run-session, Xvfb or pyatspi is missing.
"""
import importlib.machinery
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SESSION_MARK = "A11Y_START_TEST_SESSION"
# Only a program that never registers waits this long; a loaded machine needs some seconds.
FIND_LIMIT = 120


def main():
    program = sys.argv[1]
    starts = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    if not shutil.which("dbus-run-session") or not shutil.which("Xvfb"):
        print("dbus-run-session or Xvfb missing: skipped")
        sys.exit(77)
    try:
        import pyatspi
    except ImportError:
        print("pyatspi missing: skipped")
        sys.exit(77)
    if os.environ.get(SESSION_MARK) != "1":
        os.environ[SESSION_MARK] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)

    a11y = importlib.machinery.SourceFileLoader(
        "a11y_list", os.path.join(ROOT, "scripts", "a11y-list")).load_module()
    pyatspi.Registry.getDesktop(0)  # starts the accessibility bus and its registry
    args = type("Args", (), {"program": program, "sim": None, "sim_args": []})()
    failures = []
    for n in range(1, starts + 1):
        procs = []
        with tempfile.TemporaryDirectory(prefix="a11y-start-") as folder:
            try:
                started = time.time()
                prog, _unit = a11y.start(args, procs, folder)
                found = None
                while found is None and time.time() - started < FIND_LIMIT:
                    if prog.poll() is not None:
                        break
                    desktop = pyatspi.Registry.getDesktop(0)
                    for app in (desktop.getChildAtIndex(i) for i in range(desktop.childCount)):
                        if app is not None and app.get_process_id() == prog.pid and app.childCount > 0:
                            found = app
                    if found is None:
                        time.sleep(0.2)
                if found is None:
                    failures.append(n)
                    print("start %d: not on the accessibility bus (program %s)" %
                          (n, "ended" if prog.poll() is not None else "running"))
                else:
                    print("start %d: found after %.1f s" % (n, time.time() - started))
            finally:
                for p in reversed(procs):
                    p.terminate()
                    try:
                        p.wait(30)
                    except subprocess.TimeoutExpired:
                        p.kill()
    if failures:
        print("FAIL: not found at starts %s" % failures)
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
