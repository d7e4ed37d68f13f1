#!/usr/bin/env bash
# The call depth of a client's SET RF ON: the real program (PIM, offscreen) against rfunit-sim
# on a pseudo-terminal, run under gdb, a client on its remote port. The client starts and ends
# a run on the analyzer screen in time, frequency and sweep mode, then on the main field screen.
# For each start, gdb stops at the first frame the port writes after the client's RF button went
# on and prints the call stack; the script prints the frames from the first frame of the
# program's own code in that event pass (what the event loop called) to the port's writeFrame,
# and their count. Inlined functions count as frames, as gdb shows them: each is a function a
# reader walks through.
#
# usage: bench/set_rf_depth.sh [BUILD_DIR]     (default build/, a RelWithDebInfo build with PIM
#                                              and rfunit-sim)
set -euo pipefail
# A build folder given is taken from where the script was started.
build=""
if [ $# -ge 1 ]; then build=$(realpath "$1"); fi
cd "$(dirname "$0")/.."
build=${build:-$(pwd)/build}
pim=$build/src/app/PIM
sim=$build/sim/rfunit-sim
if [ ! -x "$pim" ] || [ ! -x "$sim" ]; then
  echo "no PIM or rfunit-sim in $build" >&2
  exit 1
fi

work=$(mktemp -d)
sim_pid=""
gdb_pid=""
cleanup() {
  # The program (gdb's child), gdb, then the unit: only what this script started.
  if [ -n "$gdb_pid" ]; then
    for p in $(ps -o pid= --ppid "$gdb_pid" 2>/dev/null); do kill -KILL "$p" 2>/dev/null || true; done
    kill "$gdb_pid" 2>/dev/null || true
  fi
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The unit prints its pseudo-terminal on its first line.
"$sim" >"$work/sim.out" 2>/dev/null </dev/null &
sim_pid=$!
pty=""
for _ in $(seq 1 100); do
  pty=$(grep -o '/dev/[^ ]*' "$work/sim.out" 2>/dev/null | head -n 1 || true)
  [ -z "$pty" ] || break
  sleep 0.1
done
[ -n "$pty" ] || { echo "rfunit-sim did not start" >&2; exit 1; }

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cp tests/core/data/ktrn_wcdma.cfg "$work/KTRN.CFG"
printf '[Ports]\r\nCOM1=%s\r\nCOM2=%s\r\n[Remote]\r\nPort=%s\r\n' "$pty" "$pty" "$port" >"$work/PIM.ini"

# Every second call of the RF button by the client is a start (the client alternates ON and
# OFF): it arms the stop at the next frame written, which prints the stack once.
cat >"$work/depth.gdb" <<'EOF'
set pagination off
set confirm off
set print frame-arguments none
set print entry-values no
set breakpoint pending on
set $rf_calls = 0
break writeFrame
disable 1
break remote::FormTarget::setRfButton
commands 2
  silent
  set $rf_calls = $rf_calls + 1
  if $rf_calls % 2 == 1
    enable 1
  end
  continue
end
commands 1
  silent
  disable 1
  echo ==== stack\n
  bt
  echo ==== end\n
  continue
end
run
EOF

QT_QPA_PLATFORM=offscreen HOME=$work gdb -q -batch -x "$work/depth.gdb" --args "$pim" --program-dir "$work" \
  >"$work/gdb.out" 2>&1 </dev/null &
gdb_pid=$!

# The client: connected once the program listens, then each line and its reply.
connected=0
for _ in $(seq 1 300); do
  if { exec 3<>"/dev/tcp/127.0.0.1/$port"; } 2>/dev/null; then connected=1; break; fi
  sleep 0.2
done
[ "$connected" = 1 ] || { echo "the program did not open its remote port" >&2; exit 1; }
reply() {
  local line
  IFS= read -r -t 120 line <&3 || { echo "no reply to '$1'" >&2; exit 1; }
  printf '%s' "${line%$'\r'}"
}
ask() {
  printf '%s\r\n' "$1" >&3
  local r
  r=$(reply "$1")
  [ "$r" = "${2:-1}" ] || { echo "'$1' answered '$r'" >&2; exit 1; }
}
reply greeting >/dev/null
reply greeting >/dev/null
# The start-up ends with the main field screen's activation, which reads the unit's identity.
for _ in $(seq 1 120); do
  printf '*IDN?\r\n' >&3
  case $(reply '*IDN?') in *S/N:1*) break ;; esac
  sleep 0.5
done

cases=("analyzer screen, time mode" "analyzer screen, frequency mode" "analyzer screen, sweep"
  "main field screen")
ask "SET SCR 1"
for setup in "SET MOD 1" "SET MOD 0" "SET MOD 2" "SET SCR 0"; do
  ask "$setup"
  ask "SET RF ON"
  ask "SET RF OFF"
done
exec 3<&-

# Each stack: the frames from writeFrame out to the first frame of the program's own code in the
# event pass (the outermost frame below the event loop's dispatch that is neither Qt's, its
# functor templates', nor a shared library's).
awk -v names="$(printf '%s\n' "${cases[@]}")" '
  BEGIN { n = split(names, label, "\n"); k = 0 }
  /^==== stack/ { inside = 1; count = 0; next }
  /^==== end/ {
    inside = 0; k++
    last = -1; ours = -1
    for (i = 0; i < count; i++) {
      if (frame[i] ~ / from \// || fn[i] ~ /^(QObject::event|QApplication|QCoreApplication|QEventDispatcher|QEventLoop|QWidget::event)/) break
      if (fn[i] !~ /^QtPrivate::/) ours = i
      last = i
    }
    printf "%s\n", (k <= n ? label[k] : "start " k)
    for (i = 0; i <= ours; i++) printf "  %2d %s  %s\n", ours - i + 1, fn[i], where[i]
    printf "  frames from the first frame of the program'"'"'s code to the port'"'"'s writeFrame: %d", ours + 1
    if (last > ours) printf " (%d with the event dispatch'"'"'s functor frames)", last + 1
    printf "\n"
    if (!remote) printf "  (no client line on this stack: not the event pass of the SET RF ON)\n"
    remote = 0
    next
  }
  inside && /^#[0-9]/ {
    line = $0
    sub(/^#[0-9]+ +/, "", line)
    frame[count] = line
    sub(/^0x[0-9a-f]+ in /, "", line)
    where[count] = ""
    if (match(line, / at [^ ]*$/)) { where[count] = substr(line, RSTART + 4); sub(/^.*\//, "", where[count]) }
    sub(/ (at|from) [^ ]*$/, "", line)
    sub(/ \([^()]*\)$/, "", line)
    if (line ~ /setRfButton/) remote = 1
    fn[count++] = line
  }
' "$work/gdb.out"
