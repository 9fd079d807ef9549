#!/usr/bin/env bash
# Closes the game's window the moment it opens, many times over, on a virtual X server with a
# window manager and with every core kept busy, and counts what should never come: an X error on
# the game's stderr (as "BadWindow (X_SendEvent)" came when a wake-up of SDL's own wait reached the
# server after the window was gone), an exit code other than 1 (the window's close), a game that
# did not end. It also gives the slowest time from the close to the end of the process.
#
# tools/closes_at_open.sh [--times N] [--load N] [VORLEN_KESH]
#   (default: build/release/shell/vorlen-kesh, 200 times, one busy loop a core)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
times=200
load=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
    --times)
      times=$2
      shift
      ;;
    --load)
      load=$2
      shift
      ;;
    *) break ;;
  esac
  shift
done
source "$root/tests/window/window_session.sh"
window_session "${1:-$root/build/release/shell/vorlen-kesh}" none
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }

busy=()
stop_load() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  busy=()
}
trap 'stop_load; window_session_cleanup' EXIT
for _ in $(seq "$load"); do
  (while :; do :; done) &
  busy+=($!)
done

errors=0
bad_codes=0
stuck=0
slowest=0
for run in $(seq "$times"); do
  start "close$run" -- --mute --scale 1
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
  if [ -z "$window" ]; then
    echo "run $run: no window came"
    stuck=$((stuck + 1))
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    continue
  fi
  asked=$(now_ms)
  wmctrl -i -c "$window"
  rc=
  for _ in $(seq 500); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.01
  done
  ended=$(now_ms)
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "run $run: the game did not end within 5 s of the close"
    stuck=$((stuck + 1))
    kill -KILL "$game_pid" 2>/dev/null
  else
    [ $((ended - asked)) -gt "$slowest" ] && slowest=$((ended - asked))
  fi
  wait "$game_pid"
  rc=$?
  if grep -q 'X Error\|BadWindow\|X_SendEvent' "$work/close$run.err"; then
    errors=$((errors + 1))
    echo "run $run: $(head -c 300 "$work/close$run.err")"
  fi
  [ "$rc" -eq 1 ] || {
    bad_codes=$((bad_codes + 1))
    echo "run $run: exit code $rc"
  }
  rm -f "$work/close$run".*
done
stop_load

echo "== $times closes right after the window opened, $load busy loops beside"
echo "X errors: $errors; exit codes other than 1: $bad_codes; games that did not end: $stuck"
echo "slowest end after the close: $slowest ms (polled every 10 ms)"
[ "$errors" -eq 0 ] && [ "$bad_codes" -eq 0 ] && [ "$stuck" -eq 0 ]
