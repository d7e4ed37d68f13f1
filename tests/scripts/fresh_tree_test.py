#!/usr/bin/python3
"""scripts/run and scripts/test on a fresh copy of the source tree (no build folder), as a new
user's clone: the set-up and cmake are stand-ins that write down each call (nothing is
installed, configured or built for real).

Usage: fresh_tree_test.py <case> [<rfunit-sim>]
Cases:
  refusals     a wrong unit option (an unknown one, one without its value, a bad value) ends
               scripts/run before any set-up or build: nothing set up, no cmake, no build folder,
               no program folder; the script's lines are the unit's own refusal (rfunit-sim run
               with the same options) and the line of its failed start, exit code 1, as when
               the unit refuses them after a build. The script's own refusals (--remote-port
               without its port or with a bad one, a band code no band has) come as early.
  sharedbuild  scripts/run and scripts/test configure build/ with the same arguments, so that
               the second builds only what changed.
  buildwait    scripts/run and scripts/test waiting for a build under way in build/ (its lock
               held), then SIGTERM to the script alone: it ends at once with exit code 143,
               leaves no process behind (no flock still waiting for the lock) and says so.
               scripts/run, its programs built already, says how to run them with no wait.
  signals      scripts/run and scripts/test during their set-up and during their build (a real
               ninja whose steps last ten minutes), then SIGTERM, SIGINT or SIGHUP (a closed
               terminal) to the script alone: it ends within seconds with exit code 143, 130 or
               129, nothing it started runs on (the set-up's processes, cmake, ninja and the
               steps ninja runs in process groups of their own), the lock of build/ is free,
               and its line says what it stopped.
"""
import fcntl
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Bound for a script that ends at once; only a hang (or a real build) reaches it.
LIMIT = 120

# The set-up and cmake of the copy: each call is a line of $CALLS; a build fails, so that a
# script that gets that far ends there.
SETUP = 'echo "setup" >>"$CALLS"\n'
CMAKE = '#!/bin/sh\necho "cmake $*" >>"$CALLS"\n[ "$1" != --build ]\n'


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def fresh_tree(folder):
    """A copy of the source tree with no build folder, its set-up and cmake the stand-ins."""
    tree = os.path.join(folder, "tree")
    shutil.copytree(ROOT, tree, symlinks=True,
                    ignore=lambda d, names: [n for n in names if d == ROOT and
                                             (n == ".git" or n == "build" or n.startswith("build-"))])
    with open(os.path.join(tree, "scripts", "setup"), "w") as f:
        f.write(SETUP)
    tools = os.path.join(folder, "tools")
    os.mkdir(tools)
    with open(os.path.join(tools, "cmake"), "w") as f:
        f.write(CMAKE)
    os.chmod(os.path.join(tools, "cmake"), 0o755)
    calls = os.path.join(folder, "calls")
    home = os.path.join(folder, "home")
    os.mkdir(home)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "PIM_BUILD_DIR")}
    env.update(PATH=tools + os.pathsep + env.get("PATH", ""), CALLS=calls, HOME=home,
               PIM_PROGRAM_DIR=os.path.join(home, "prog"))
    return tree, env, calls


def run(tree, env, script, args):
    try:
        r = subprocess.run([os.path.join(tree, "scripts", script)] + args, env=env, cwd=tree,
                           stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=LIMIT)
    except subprocess.TimeoutExpired:
        fail("scripts/%s %s did not end within %d s" % (script, " ".join(args), LIMIT))
    return r.returncode, r.stdout, r.stderr


def calls(path):
    return open(path).read().splitlines() if os.path.exists(path) else []


# The script's own refusals (its option, a band code no band has), also before anything is made.
OWN_REFUSALS = [
    (["--remote-port"], "scripts/run: --remote-port needs a port number\n"),
    (["--remote-port=0", "--band", "2"], "scripts/run: --remote-port takes a port number from 1 to 65535, not '0'\n"),
    (["--band", "99"], "scripts/run: no band has the code 99: the band codes are the rows marked R of the "
                       "table in src/core/band/BandCatalog.cpp (0 WCDMA, 1 Wibro, 2 PCS1900, ...)\n"),
]


def refused_before_anything(args, expected, failures):
    """scripts/run with args on a fresh tree: exit code 1, standard error expected, nothing run
    or made."""
    with tempfile.TemporaryDirectory(prefix="fresh-tree-") as folder:
        tree, env, made = fresh_tree(folder)
        code, out, err = run(tree, env, "run", args)
        what = "scripts/run %s" % " ".join(args)
        if code != 1 or err != expected or out:
            failures.append("%s: exit code %d, standard error %r, not %r" % (what, code, err, expected))
        if calls(made):
            failures.append("%s: ran %s" % (what, calls(made)))
        for made_folder in (os.path.join(tree, "build"), env["PIM_PROGRAM_DIR"]):
            if os.path.exists(made_folder):
                failures.append("%s: made %s" % (what, os.path.relpath(made_folder, folder)))
        print("%s: exit code %d, %r" % (what, code, err))


def case_refusals(sim):
    failures = []
    # (the script's options, the unit's among them)
    for args, unit_args in ((["--bogus"], None), (["--band"], None),
                            (["--pim-dbm", "-100", "--seed"], None), (["--pace", "fast"], None),
                            (["--remote-port", "3200", "--status-byte", "40:1"], ["--status-byte", "40:1"]),
                            (["--log=1", "--remote-port=3200"], ["--log=1"])):
        unit = subprocess.run([sim] + (unit_args or args), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
        if unit.returncode != 2 or not unit.stderr.startswith("rfunit-sim: "):
            failures.append("%s: the unit itself took them (exit code %d)" % (unit_args or args, unit.returncode))
        refused_before_anything(args, unit.stderr + "rfunit-sim did not start (exit code %d); scripts/run "
                                "--help lists its options.\n" % unit.returncode, failures)
    for args, expected in OWN_REFUSALS:
        refused_before_anything(args, expected, failures)
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)


def case_sharedbuild():
    configured = {}
    with tempfile.TemporaryDirectory(prefix="fresh-tree-") as folder:
        tree, env, made = fresh_tree(folder)
        for script in ("run", "test"):
            if os.path.exists(made):
                os.remove(made)
            code, out, err = run(tree, env, script, [])
            lines = [c for c in calls(made) if c.startswith("cmake ") and " -B build " in c + " "]
            if code == 0 or len(lines) != 1:
                fail("scripts/%s: exit code %d, configured build/ %d times: %s\n%s\n%s"
                     % (script, code, len(lines), calls(made), out, err))
            configured[script] = lines[0]
            print("scripts/%s: %s" % (script, lines[0]))
    if configured["run"] != configured["test"]:
        fail("build/ configured two ways:\n  scripts/run:  %s\n  scripts/test: %s"
             % (configured["run"], configured["test"]))


def session_processes(sid):
    """The processes of session sid still running (one that has ended, not yet reaped, is not)."""
    found = subprocess.run(["pgrep", "-s", str(sid)], capture_output=True, text=True).stdout.split()
    running = []
    for pid in found:
        line = subprocess.run(["ps", "-o", "stat=,pid=,args=", "-p", pid], capture_output=True,
                              text=True).stdout.strip()
        if line and not line.startswith("Z"):
            running.append(line.split(None, 1)[1])
    return running


def case_buildwait():
    failures = []
    for script in ("run", "test"):
        with tempfile.TemporaryDirectory(prefix="fresh-tree-") as folder:
            tree, env, made = fresh_tree(folder)
            os.mkdir(os.path.join(tree, "build"))
            if script == "run":
                # The programs of an earlier build.
                for program in ("src/app/PIM", "sim/rfunit-sim", "splash/Lumvane"):
                    path = os.path.join(tree, "build", program)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w") as f:
                        f.write("#!/bin/sh\nexit 1\n")
                    os.chmod(path, 0o755)
            # The build under way: its lock held, as scripts/shared-build.sh takes it.
            with open(os.path.join(tree, "build", ".build-lock"), "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                proc = subprocess.Popen([os.path.join(tree, "scripts", script)], env=env, cwd=tree,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, start_new_session=True)
                said = ""
                end = time.time() + LIMIT
                # Read as it comes, with no buffer of its own (communicate reads the rest).
                while "Waiting for the build under way" not in said and time.time() < end:
                    if select.select([proc.stdout], [], [], 0.2)[0]:
                        data = os.read(proc.stdout.fileno(), 4096)
                        if not data:
                            break
                        said += data.decode()
                if "Waiting for the build under way" not in said:
                    os.killpg(proc.pid, signal.SIGKILL)
                    fail("scripts/%s did not wait for the build: %r" % (script, said))
                # Its wait has begun (the flock that waits is there) before the signal comes.
                while not [p for p in session_processes(proc.pid) if " flock " in " %s " % p] \
                        and time.time() < end:
                    time.sleep(0.1)
                os.kill(proc.pid, signal.SIGTERM)
                try:
                    code = proc.wait(30)
                except subprocess.TimeoutExpired:
                    code = None
                left = session_processes(proc.pid)
                if left:
                    os.killpg(proc.pid, signal.SIGKILL)
            out, err = proc.communicate()
            print("scripts/%s: exit code %s, left %s" % (script, code, left))
            if code != 143:
                failures.append("scripts/%s after SIGTERM: exit code %s (not 143)\n%s\n%s"
                                % (script, code, said + out, err))
            if left:
                failures.append("scripts/%s left %s behind" % (script, left))
            hint = ("Waiting for the build under way in build/ (another scripts/run or scripts/test) ...\n"
                    "  PIM, rfunit-sim and Lumvane are built already: to run them as they are, with no wait,\n"
                    "  end this one (Ctrl+C) and start PIM_BUILD_DIR=build scripts/run\n")
            if script == "run" and hint not in said + out:
                failures.append("scripts/run did not say how to run the built programs:\n%s" % (said + out))
            if "scripts/%s: stopped by SIGTERM while waiting for the build under way in build/." % script \
                    not in err.splitlines():
                failures.append("scripts/%s did not say what the signal stopped:\n%s" % (script, err))
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)


# The stand-ins of the signals case write each process they start to $PIDS ("what pid"). The
# set-up waits for a process of its own; cmake configures a build.ninja whose three programs take
# ten minutes each, and its --build is ninja on it, as cmake's is.
SLOW_SETUP = 'echo "setup $$" >>"$PIDS"\nsleep 600 &\necho "setup-child $!" >>"$PIDS"\nwait\n'
SLOW_CMAKE = """#!/bin/sh
echo "cmake $*" >>"$CALLS"
if [ "$1" = --build ]; then
  dir=$2
  shift 2
  targets=""
  for a in "$@"; do
    case $a in --target | -j*) ;; *) targets="$targets $a" ;; esac
  done
  echo "cmake $$" >>"$PIDS"
  exec ninja -C "$dir" $targets
fi
mkdir -p build
printf '%s\n' 'rule slow' '  command = echo "step $$$$" >>"$$PIDS" && exec sleep 600' \
  'build PIM: slow' 'build rfunit-sim: slow' 'build Lumvane: slow' 'default PIM rfunit-sim Lumvane' \
  >build/build.ninja
"""


def recorded(path):
    """(what, pid) of each process the stand-ins wrote down."""
    if not os.path.exists(path):
        return []
    return [(w, int(p)) for w, p in (l.split() for l in open(path).read().splitlines() if l.strip())]


def running(pid):
    """Whether process pid runs (one ended but not yet reaped does not)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def lock_free(tree):
    path = os.path.join(tree, "build", ".build-lock")
    if not os.path.exists(path):
        return True
    with open(path, "w") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False


def case_signals():
    failures = []
    for script in ("run", "test"):
        for stage, started in (("setup", "setup-child"), ("build", "step")):
            for sig, code_wanted in ((signal.SIGTERM, 143), (signal.SIGINT, 130), (signal.SIGHUP, 129)):
                what = "scripts/%s, %s during its %s" % (script, sig.name, stage)
                with tempfile.TemporaryDirectory(prefix="fresh-tree-") as folder:
                    tree, env, made = fresh_tree(folder)
                    pids = os.path.join(folder, "pids")
                    env["PIDS"] = pids
                    if stage == "setup":
                        with open(os.path.join(tree, "scripts", "setup"), "w") as f:
                            f.write(SLOW_SETUP)
                    with open(os.path.join(folder, "tools", "cmake"), "w") as f:
                        f.write(SLOW_CMAKE)
                    proc = subprocess.Popen([os.path.join(tree, "scripts", script)], env=env, cwd=tree,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, text=True, start_new_session=True)
                    try:
                        end = time.time() + LIMIT
                        while started not in [w for w, _ in recorded(pids)] and proc.poll() is None \
                                and time.time() < end:
                            time.sleep(0.1)
                        if started not in [w for w, _ in recorded(pids)]:
                            failures.append("%s: the %s never began: %s" % (what, stage, calls(made)))
                            continue
                        os.kill(proc.pid, sig)
                        try:
                            code = proc.wait(30)
                        except subprocess.TimeoutExpired:
                            code = "none within 30 s"
                        left = [(w, p) for w, p in recorded(pids) if running(p)]
                        free = lock_free(tree)
                    finally:
                        if proc.poll() is None:
                            os.killpg(proc.pid, signal.SIGKILL)
                        for _, p in recorded(pids):
                            if running(p):
                                os.kill(p, signal.SIGKILL)
                        out, err = proc.communicate()
                    said = [l for l in err.splitlines() if l.startswith("scripts/%s: stopped by %s while "
                                                                        % (script, sig.name))]
                    print("%s: exit code %s, left %s, lock %s, said %s"
                          % (what, code, left, "free" if free else "held", said))
                    if code != code_wanted:
                        failures.append("%s: exit code %s (not %d)\n%s\n%s" % (what, code, code_wanted, out, err))
                    if left:
                        failures.append("%s: left %s running" % (what, left))
                    if not free:
                        failures.append("%s: build/.build-lock still held" % what)
                    wanted = ("the set-up has ended" if stage == "setup"
                              else "the build has ended (cmake, ninja and what they ran), and build/ is free")
                    if len(said) != 1 or wanted not in said[0]:
                        failures.append("%s: its line %r, not one saying %r\n%s" % (what, said, wanted, err))
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)


def main():
    if sys.argv[1] == "refusals":
        case_refusals(sys.argv[2])
    elif sys.argv[1] == "buildwait":
        case_buildwait()
    elif sys.argv[1] == "signals":
        case_signals()
    else:
        case_sharedbuild()
    print("ok")


if __name__ == "__main__":
    main()
