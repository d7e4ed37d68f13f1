# The build folder build/ that scripts/run and scripts/test share (sourced by both, from the
# project's top folder). Both configure it with the one line below: with the same options the
# second script builds only what changed since the first (options of its own would rebuild it all).
# The sanitizer stage of scripts/test builds in build-asan/, a configuration of its own.

# One build of build/ at a time: a scripts/run or scripts/test building there is waited for. The
# lock is held on file descriptor 9 until the script closes it.
lock_build() {
  mkdir -p build
  exec 9>build/.build-lock
  if ! flock -n 9; then
    echo "Waiting for the build under way in build/ (another scripts/run or scripts/test) ..."
    flock 9
  fi
}

configure_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIM_WERROR=ON >/dev/null
}
