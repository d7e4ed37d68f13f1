#!/usr/bin/python3
"""The two programs where no display can be opened, and the splash program as the README shows it
headless, in a session without XDG_RUNTIME_DIR (a console, ssh, a container).

- Without a display each program says so in one line of its own and ends with exit code 1 (not
  Qt's abort, a core dump's 134 and several lines of Qt's); `--help` needs no display: each
  prints its usage and ends with exit code 0.
- `xvfb-run -a -s '-screen 0 1024x600x24' Lumvane` (it ends itself after eleven seconds):
  standard error stays empty (no note of Qt's about the missing runtime folder).

Usage: no_display_test.py <Lumvane> <PIM>
Exits 77 (skipped) for the xvfb-run part when xvfb-run is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def session_env(**extra):
    """A session with no display and no runtime folder."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM")}
    env.update(extra)
    return env


def main():
    lumvane, pim = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="no-display-") as home:
        cases = [
            ([lumvane], "Lumvane: no display (set DISPLAY, or run it under xvfb-run)\n"),
            ([pim, "--program-dir", home], "PIM: no display (set DISPLAY, or start it with scripts/run)\n"),
        ]
        for command, line in cases:
            run = subprocess.run(command, env=session_env(HOME=home), capture_output=True, text=True,
                                 timeout=60)
            if run.returncode != 1 or run.stderr != line:
                fail("%s without a display: exit code %d, standard error:\n%s"
                     % (os.path.basename(command[0]), run.returncode, run.stderr))
        for program in (lumvane, pim):
            run = subprocess.run([program, "--help"], env=session_env(HOME=home), capture_output=True,
                                 text=True, timeout=60)
            if run.returncode != 0 or run.stderr or not run.stdout.startswith("usage: "):
                fail("%s --help without a display: exit code %d, standard output:\n%s\nstandard error:\n%s"
                     % (os.path.basename(program), run.returncode, run.stdout, run.stderr))

        if not shutil.which("xvfb-run"):
            print("xvfb-run missing: the splash under xvfb-run skipped")
            sys.exit(77)
        # The README's command.
        start = time.time()
        run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x600x24", lumvane],
                             env=session_env(HOME=home), capture_output=True, text=True, timeout=240)
        if run.returncode != 0 or run.stderr:
            fail("Lumvane under xvfb-run: exit code %d after %.1f s, standard error:\n%s"
                 % (run.returncode, time.time() - start, run.stderr))
    print("ok")


if __name__ == "__main__":
    main()
