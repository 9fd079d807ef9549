#!/usr/bin/env bash
# Peak resident memory of vorlen-kesh in its window (on a virtual X server, with the dummy sound
# device), during a computer play at 10 holes x 10 colours and during a series of 32767 compared
# games at 4 holes x 6 colours, each driven as a user would, with the game's own places
# (vorlen-kesh-headless --where). Each is timed from the moment its secret or its count has been
# entered to the moment the game shows "Hit right key of mouse", when it is over: the prompt line
# is compared with the one the headless runner draws for that prompt. The peak (VmHWM) is read
# then. --quick plays at 2 x 2, a series of one game, only to show that the tool still works.
#
# tools/measure_window_memory.sh [--quick] [VORLEN_KESH]   (default: build/release/shell/vorlen-kesh)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
source "$root/tests/window/window_session.sh"
window_session "${1:-$root/build/release/shell/vorlen-kesh}" none
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }
[ -x "$headless" ] || { echo "no headless runner at $headless: build it first" >&2; exit 1; }
source "$root/tests/window/window_drive.sh"

peak_mb() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"; }

# The prompt line (the top 20 rows) showing "Hit right key of mouse", as the runner draws it
# after a series of no games.
printf '%s\n' 'choose monitor colour' 'await Quit to DOS' 'choose menu 4' 'await level' \
  'choose size 2 2' 'await games ?' 'count 0' 'await Hit right key of mouse' \
  "shot $work/over.png" >"$work/over.script"
"$headless" --script "$work/over.script" -- introoff endoff >/dev/null 2>&1
over=$(convert "$work/over.png" -depth 8 -crop 640x20+0+0 rgb:- 2>/dev/null | md5sum)
[ -s "$work/over.png" ] || { echo "the runner drew no prompt to compare with" >&2; exit 1; }

# await_over SECONDS: true once the window's prompt line is that one.
await_over() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    [ "$(region 0 0 640 20)" = "$over" ] && return 0
    sleep 0.2
  done
  return 1
}

# measure NAME ENTER: starts the game, enters a play with the function ENTER (which sets
# `entered` to the clock as the play begins) and reports how long the play took and the peak.
measure() {
  local name=$1 enter=$2
  start "$name" SDL_AUDIODRIVER=dummy -- --scale 1 introoff endoff
  window=$(find_window)
  if [ -z "$window" ] || ! "$enter" || ! await_over 1200; then
    echo "$name: the game did not get through" >&2
    exit 1
  fi
  printf '%-16s %6.1f s in the window  peak resident %s MB\n' "$name" \
    "$(awk -v ms=$(($(now_ms) - entered)) 'BEGIN { print ms / 1000 }')" "$(peak_mb)"
  kill -TERM "$game_pid"
  finish 5
}

# Strategy 2 breaks a secret of red pegs; the pointer waits below the prompt line.
enter_play() {
  reach_menu && choose "choose menu 3" difficulty &&
    choose "choose size $holes $colours" board "$holes" "$colours" && secret_of_red "$holes" ||
    return 1
  entered=$(now_ms)
  at 320 300
}
# A count on the pad, then Ok.
enter_series() {
  reach_menu && choose "choose menu 4" difficulty && choose "choose size $holes $colours" count ||
    return 1
  local digit
  for digit in $(echo "$count" | grep -o .); do
    count_digit "$digit" || return 1
  done
  click_ok
  entered=$(now_ms)
}

if [ "$quick" = 1 ]; then
  holes=2 colours=2 measure computer_2x2 enter_play
  holes=2 colours=2 count=1 measure compare_1 enter_series
else
  holes=10 colours=10 measure computer_10x10 enter_play
  holes=4 colours=6 count=32767 measure compare_32767 enter_series
fi
