#!/usr/bin/python3
"""scripts/test as it is, run on a tiny CMake project of a few shell-script tests in place of the
program's (real cmake and ctest, a set-up that does nothing), so that each of its endings takes
seconds: what its last lines say and its exit code, when everything passes, when a test fails
(the sanitizer stage is skipped and never configured), when the build fails, when a test or a
build of the sanitizer stage fails, when Ctrl+C stops it in its build, when SIGTERM to the script
alone stops it in its tests (at once, the test with it); and that it says what it builds before
its build.

Usage: test_script_test.py
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "test")

# Builds and tests of the tiny project: each step fails when TINY_FAIL names its stage; the
# build of build/ waits for Ctrl+C when TINY_FAIL is "interrupt", once it has made TINY_MARK.
STEP = r"""
case "$(pwd)" in */build-asan) where=sanitizer ;; *) where=tests ;; esac
if [ "$1 $2 ${TINY_FAIL:-}" = "build build interrupt" ]; then
  touch "$TINY_MARK"
  sleep 120
fi
if [ "$1 $where ${TINY_FAIL:-}" = "pass tests terminate" ]; then
  echo $$ >"$TINY_MARK.new"
  mv "$TINY_MARK.new" "$TINY_MARK"
  exec sleep 120
fi
case "$1" in
  build) [ "${TINY_FAIL:-}" != "$2" ] ;;
  pass) true ;;
  fail-at) [ "${TINY_FAIL:-}" != "$2" ] || [ "$where" != "$2" ] ;;
  skip) echo "the tiny project has nothing to skip for"; exit 77 ;;
esac
"""


def tiny_project(folder, script_text):
    """The project scripts/test builds and tests in folder: the targets it names, a test each
    stage runs (the sanitizer stage's named after the first test its first ctest run selects),
    one that fails when told, one that skips."""
    targets = sorted({t for line in re.findall(r"--target ([^\n\\]+)", script_text)
                      for t in line.split()})
    first_asan = re.search(r"build-asan .*?-R '([^'|]+)", script_text, re.S).group(1)
    with open(os.path.join(folder, "step.sh"), "w") as f:
        f.write(STEP)
    lines = ["cmake_minimum_required(VERSION 3.20)", "project(tiny NONE)", "enable_testing()",
             # The options scripts/test sets, read so that cmake has no word about them.
             "set(_unused ${PIM_WERROR} ${PIM_SANITIZE} ${PIM_BUILD_BENCH})",
             "add_custom_target(everything ALL COMMAND sh ${CMAKE_SOURCE_DIR}/step.sh build build)"]
    lines += ["add_custom_target(%s COMMAND sh ${CMAKE_SOURCE_DIR}/step.sh build sanitizer-build)" % t
              for t in targets]
    for name, what in (("Tiny.Passes", "pass"), ("Tiny.MayFail", "fail-at tests"),
                       ("Tiny.Skipped", "skip"), (first_asan + ".Tiny", "fail-at sanitizer")):
        lines.append("add_test(NAME %s COMMAND sh ${CMAKE_SOURCE_DIR}/step.sh %s)" % (name, what))
    lines.append("set_tests_properties(Tiny.Skipped PROPERTIES SKIP_RETURN_CODE 77)")
    with open(os.path.join(folder, "CMakeLists.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return first_asan + ".Tiny"


# (TINY_FAIL, exit code zero?, lines the end must have (patterns), the sanitizer build made?)
CASES = [
    ("", True, [r"build \(build/, \d+ min\): done",
                r"tests \(build/, \d+ min\): 3 passed, 0 failed, 1 skipped",
                r"  skipped: Tiny.Skipped \(the tiny project has nothing to skip for\)",
                r"sanitizer stage \(build-asan/, \d+ min\): \d+ ctest runs: [1-9]\d* passed, 0 failed, 0 skipped",
                r"scripts/test: passed \(\d+ min in all\)"], True),
    ("tests", False, [r"build \(build/, \d+ min\): done",
                      r"tests \(build/, \d+ min\): 2 passed, 1 failed, 1 skipped",
                      r"  failed: Tiny.MayFail",
                      r"sanitizer stage \(build-asan/\): skipped: the tests before it failed",
                      r"scripts/test: FAILED \(exit code 8; \d+ min in all\)"], False),
    ("build", False, [r"build \(build/, \d+ min\): failed \(exit code 1\)",
                      r"tests: not run",
                      r"sanitizer stage \(build-asan/\): skipped: the build failed",
                      r"scripts/test: FAILED \(exit code 1; \d+ min in all\)"], False),
    # The first failing ctest run of the stage ends it: one run, its one test failed.
    ("sanitizer", False, [r"tests \(build/, \d+ min\): 3 passed, 0 failed, 1 skipped",
                          r"sanitizer stage \(build-asan/, \d+ min\): 1 ctest runs: 0 passed, 1 failed, 0 skipped",
                          r"  failed: ASAN",
                          r"scripts/test: FAILED \(exit code 8; \d+ min in all\)"], True),
    ("sanitizer-build", False, [r"sanitizer stage \(build-asan/, \d+ min\): 0 ctest runs: 0 passed, 0 failed, 0 skipped",
                                r"  stopped at a build step \(exit code 1\)",
                                r"scripts/test: FAILED \(exit code 1; \d+ min in all\)"], True),
    # Ctrl+C (SIGINT to the script's process group) while the build runs.
    ("interrupt", False, [r"build \(build/, \d+ min\): interrupted \(exit code 130\)",
                          r"tests: not run",
                          r"sanitizer stage \(build-asan/\): skipped: the run was interrupted before it",
                          r"scripts/test: INTERRUPTED \(exit code 130; \d+ min in all\)"], False),
    # SIGTERM to the script alone while a test runs: ctest and the test end with it at once.
    ("terminate", False, [r"build \(build/, \d+ min\): done",
                          r"tests \(build/\): did not finish \(interrupted, exit code 143\)",
                          r"sanitizer stage \(build-asan/\): skipped: the run was interrupted before it",
                          r"scripts/test: INTERRUPTED \(exit code 143; \d+ min in all\)"], False),
]


def main():
    script_text = open(SCRIPT).read()
    failures = []
    for fail_at, passes, expected, asan_made in CASES:
        with tempfile.TemporaryDirectory(prefix="test-script-") as folder:
            os.mkdir(os.path.join(folder, "scripts"))
            for name in ("test", "shared-build.sh"):
                shutil.copy(os.path.join(ROOT, "scripts", name), os.path.join(folder, "scripts", name))
            with open(os.path.join(folder, "scripts", "setup"), "w") as f:
                f.write("exit 0\n")
            asan_test = tiny_project(folder, script_text)
            mark = os.path.join(folder, "building")
            env = dict(os.environ, TINY_FAIL=fail_at, TINY_MARK=mark)
            run = subprocess.Popen([os.path.join(folder, "scripts", "test")], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                   start_new_session=True)
            if fail_at in ("interrupt", "terminate"):
                end = time.time() + 120
                while not os.path.exists(mark) and time.time() < end:
                    time.sleep(0.1)
                if fail_at == "interrupt":
                    os.killpg(run.pid, signal.SIGINT)
                else:
                    os.kill(run.pid, signal.SIGTERM)
                signalled = time.time()
            try:
                out, err = run.communicate(timeout=240)
            except subprocess.TimeoutExpired:
                os.killpg(run.pid, signal.SIGKILL)
                out, err = run.communicate()
            if fail_at == "terminate":
                # The script ends within seconds, the test it ran with it, and it says so.
                test_pid = int(open(mark).read())
                if time.time() - signalled > 30:
                    failures.append("TINY_FAIL='terminate': the script ended %d s after SIGTERM"
                                    % (time.time() - signalled))
                if subprocess.run(["ps", "-o", "stat=", "-p", str(test_pid)], capture_output=True,
                                  text=True).stdout.strip() not in ("", "Z"):
                    os.kill(test_pid, signal.SIGKILL)
                    failures.append("TINY_FAIL='terminate': the test it ran runs on")
                if "scripts/test: stopped by SIGTERM while running the tests: ctest and the tests it " \
                        "ran have ended.\n" not in err:
                    failures.append("TINY_FAIL='terminate': no line of what the signal stopped:\n" + err)
            end = out[out.rfind("== scripts/test: what ran =="):] if "== scripts/test" in out else ""
            what = "TINY_FAIL=%r" % fail_at
            # Before its build it says what it builds, the test programs and benchmarks with the
            # programs that scripts/run builds alone.
            said = out.find("Building build/: the programs (PIM, rfunit-sim, Lumvane), the test programs "
                            "and the benchmarks.\n")
            if said < 0 or said > out.find("== scripts/test"):
                failures.append("%s: no line before the build saying what it builds" % what)
            if (run.returncode == 0) != passes:
                failures.append("%s: exit code %d" % (what, run.returncode))
            for pattern in expected:
                pattern = pattern.replace("ASAN", re.escape(asan_test))
                if not re.search("^" + pattern + "$", end, re.M):
                    failures.append("%s: no line %r" % (what, pattern))
            if os.path.isdir(os.path.join(folder, "build-asan")) != asan_made:
                failures.append("%s: build-asan %s" % (what, "missing" if asan_made else "made"))
            print("--- %s: exit code %d, the end:\n%s" % (what, run.returncode, end or out + err))
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
