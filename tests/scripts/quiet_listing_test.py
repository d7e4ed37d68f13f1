#!/usr/bin/python3
"""What ctest does first with every test program of the build (its test discovery runs each with
--gtest_list_tests, standard error going to ctest's own), in a session without XDG_RUNTIME_DIR as
scripts/test meets it on a console: nothing on standard error. Each line there would be a line of
scripts/test's output that is neither its own nor a test's.

Usage: quiet_listing_test.py <tests folder of the build>
"""
import os
import subprocess
import sys


def main():
    folder = sys.argv[1]
    programs = sorted(os.path.join(folder, n) for n in os.listdir(folder)
                      if n.startswith("test_") and os.access(os.path.join(folder, n), os.X_OK)
                      and os.path.isfile(os.path.join(folder, n)))
    if not programs:
        print("FAIL: no test programs in " + folder)
        sys.exit(1)
    env = {k: v for k, v in os.environ.items() if k != "XDG_RUNTIME_DIR"}
    env["QT_QPA_PLATFORM"] = "offscreen"
    said = []
    for program in programs:
        run = subprocess.run([program, "--gtest_list_tests"], env=env, capture_output=True, text=True,
                             timeout=120)
        if run.returncode != 0 or run.stderr:
            said.append("%s (exit code %d): %s" % (os.path.basename(program), run.returncode, run.stderr))
    if said:
        print("FAIL: standard error of the listings:\n" + "\n".join(said))
        sys.exit(1)
    print("ok: %d test programs listed quietly" % len(programs))


if __name__ == "__main__":
    main()
