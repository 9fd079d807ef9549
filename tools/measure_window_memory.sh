#!/usr/bin/env bash
# Peak resident memory of vorlen-kesh in its window (on a virtual X server, with the dummy sound
# device), during a computer play at 10 holes x 10 colours and during a series of 32767 compared
# games at 4 holes x 6 colours. The game is driven there as a user would, and its peak (VmHWM)
# is read once the play or the series is over, that is once the game has gone idle.
#
# tools/measure_window_memory.sh [VORLEN_KESH]   (default: build/release/shell/vorlen-kesh)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tests/window/window_session.sh"
window_session "${1:-$root/build/release/shell/vorlen-kesh}" none
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }
source "$root/tests/window/window_drive.sh"

ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
peak_mb() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"; }

# await_idle SECONDS: true once the game has used under a tenth of a core for a whole second.
await_idle() {
  local deadline=$(($(now_ms) + $1 * 1000)) before after hz
  hz=$(getconf CLK_TCK)
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    before=$(ticks)
    sleep 1
    after=$(ticks)
    [ $((after - before)) -lt $((hz / 10)) ] && return 0
  done
  return 1
}

# measure NAME STATE...: starts the game, brings it to STATE, and reports its peak once idle.
measure() {
  local name=$1 state=$2 started
  start "$name" SDL_AUDIODRIVER=dummy -- --scale 1 introoff endoff
  window=$(find_window)
  started=$(now_ms)
  if [ -z "$window" ] || ! "reach_$state" || ! await_idle 600; then
    echo "$name: the game did not get through" >&2
    exit 1
  fi
  printf '%-16s %6.1f s in the window  peak resident %s MB\n' "$name" \
    "$(awk -v ms=$(($(now_ms) - started)) 'BEGIN { print ms / 1000 }')" "$(peak_mb)"
  kill -TERM "$game_pid"
  finish 5
}

# The secret of red pegs, broken by strategy 2 (its pegs fly for a minute or two).
measure computer_10x10 computer_play
# 3, 2, 7, 6, 7 on the game-count pad, then Ok.
reach_series() {
  reach_menu && choose 100 300 140 140 "$Box" && choose 220 300 100 460 "$Box" || return 1
  local row
  for row in 3 2 7 6 7; do
    click 100 $((40 * row + 60))
    sleep 0.3
  done
  choose 100 460 100 460 "!$Box"
}
measure compare_32767 series
