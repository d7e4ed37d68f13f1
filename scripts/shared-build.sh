# The build folder build/ that scripts/run and scripts/test share (sourced by both, from the
# project's top folder). Both configure it with the one line below: with the same options the
# second script builds only what changed since the first (options of its own would rebuild it all).
# The sanitizer stage of scripts/test builds in build-asan/, a configuration of its own.

# One build of build/ at a time: a scripts/run or scripts/test building there is waited for. The
# lock is held on file descriptor 9 until the script closes it (the build's processes inherit it).
# The wait is a flock of its own that the script awaits: Ctrl+C or SIGTERM meanwhile ends the
# wait with the script (exit code 130 or 143), leaving no flock behind, and says so; the script's
# own traps of those signals come back once it has the lock. Lines given to it are printed
# below the waiting line.
lock_build() {
  mkdir -p build
  exec 9>build/.build-lock
  if ! flock -n 9; then
    echo "Waiting for the build under way in build/ (another scripts/run or scripts/test) ..."
    [ $# = 0 ] || printf '%s\n' "$@"
    local traps waiter
    traps=$(trap -p INT TERM)
    flock 9 &
    waiter=$!
    trap 'kill "$waiter" 2>/dev/null; wait "$waiter" || true; stopped_by INT "waiting for the build under way in build/"; exit 130' INT
    trap 'kill "$waiter" 2>/dev/null; wait "$waiter" || true; stopped_by TERM "waiting for the build under way in build/"; exit 143' TERM
    wait "$waiter"
    trap - INT TERM
    eval "$traps"
  fi
}

# The line of a script that a signal ends: stopped_by SIGNAL DURING [WHAT ENDED WITH IT].
stopped_by() {
  echo "scripts/${0##*/}: stopped by SIG$1 while $2${3:+: $3}." >&2
}

# A step of the set-up or the build, run beside the script, which waits for it: a signal to the
# script (Ctrl+C, or SIGINT or SIGTERM to the script alone, SIGHUP) is taken at once, not at the
# step's end. It ends the step and everything the step started, waits until all of that has ended
# (the lock of build/ is free then), says so and ends the script with exit code 130, 143 or 129;
# the script's own traps of those signals come back after the step.
#   step group DURING WHAT COMMAND ...   a session of its own, ended as a process group (ninja, in
#                                       it, ends the compilers it runs in groups of their own)
#   step tree DURING WHAT COMMAND ...    the script's own process group, in the terminal's
#                                       foreground (sudo may ask for a password there), ended
#                                       with the processes below it
# DURING names the step in the line the signal brings ("building PIM ..."), WHAT what ended. A
# step's standard input is empty.
step() {
  local how=$1 during=$2 what=$3 traps pid rc
  shift 3
  traps=$(trap -p INT TERM HUP)
  # (Without job control bash starts a command beside it with SIGINT and SIGQUIT ignored: the
  # step gets them at their default, as a command the script waited for would.)
  if [ "$how" = group ]; then
    setsid env --default-signal=INT,QUIT "$@" &
  else
    env --default-signal=INT,QUIT "$@" &
  fi
  pid=$!
  trap 'end_step "$how" "$pid" INT "$during" "$what"; exit 130' INT
  trap 'end_step "$how" "$pid" TERM "$during" "$what"; exit 143' TERM
  # A closed terminal (SIGHUP) would not reach a step in a session of its own.
  trap 'end_step "$how" "$pid" HUP "$during" "$what"; exit 129' HUP
  wait "$pid" && rc=0 || rc=$?
  trap - INT TERM HUP
  eval "$traps"
  return "$rc"
}

# The processes below process $1, deepest last.
processes_below() {
  local child
  for child in $(pgrep -P "$1" || true); do
    echo "$child"
    processes_below "$child"
  done
}

# Ends step $2 (a process group, or a process and those below it) with SIGTERM (ninja ends the
# commands it runs with it too), waits until every one has ended (SIGKILL for any still there
# after 20 s), and says so.
end_step() {
  local how=$1 pid=$2 signal=$3 during=$4 what=$5 all p
  if [ "$how" = group ]; then
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for _ in $(seq 1 200); do kill -0 -- "-$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
  else
    all="$pid $(processes_below "$pid")"
    kill -TERM $all 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for p in $all; do
      for _ in $(seq 1 200); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
      kill -KILL "$p" 2>/dev/null || true
    done
  fi
  stopped_by "$signal" "$during" "$what"
}

configure_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIM_WERROR=ON >/dev/null
}
