# The build folder build/ that scripts/run and scripts/test share (sourced by both, from the
# project's top folder). Both configure it with the one line below: with the same options the
# second script builds only what changed since the first (options of its own would rebuild it all).
# The sanitizer stage of scripts/test builds in build-asan/, a configuration of its own.

# One build of build/ at a time: a scripts/run or scripts/test building there is waited for. The
# lock is held on file descriptor 9 until the script closes it.
# The wait is a flock of its own that the script awaits: Ctrl+C or SIGTERM meanwhile ends the
# wait with the script (exit code 130 or 143), leaving no flock behind; the script's own traps
# of those signals come back once it has the lock.
lock_build() {
  mkdir -p build
  exec 9>build/.build-lock
  if ! flock -n 9; then
    echo "Waiting for the build under way in build/ (another scripts/run or scripts/test) ..."
    local traps waiter
    traps=$(trap -p INT TERM)
    flock 9 &
    waiter=$!
    trap 'kill "$waiter" 2>/dev/null; exit 130' INT
    trap 'kill "$waiter" 2>/dev/null; exit 143' TERM
    wait "$waiter"
    trap - INT TERM
    eval "$traps"
  fi
}

configure_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIM_WERROR=ON >/dev/null
}
