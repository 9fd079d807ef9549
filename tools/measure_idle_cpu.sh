#!/usr/bin/env bash
# Measures what the game costs while it waits for a click: on a virtual X server, it starts
# vorlen-kesh, waits until the monitor-type screen is up (with --menu: answers it, and waits on
# the main menu instead), and samples the processor time of the game (and of the X server, which
# does the drawing on the screen's behalf) over a while.
#
# tools/measure_idle_cpu.sh [--menu] [VORLEN_KESH] [SECONDS]
#   (default: build/release/shell/vorlen-kesh, 10 s)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
screen=monitor
if [ "${1:-}" = --menu ]; then
  screen=menu
  shift
fi
seconds=${2:-10}
source "$root/tests/window/window_session.sh"
window_session "${1:-$root/build/release/shell/vorlen-kesh}" none
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }

start idle -- --mute introoff
window=$(find_window)
[ -n "$window" ] || { echo "the game opened no window" >&2; exit 1; }
# The speed calibration comes first; then the monitor-type screen waits for a click.
sleep 2

if [ "$screen" = menu ]; then
  # "Color Monitor"; the menu comes after the click's tone and a pause.
  click_at "$window" 100 220
  sleep 1.5
  # The last of the menu's boxes, "Quit to DOS", is there only on the menu.
  if command -v import >/dev/null; then
    read -r wx wy < <(window_point "$window" 100 420)
    colour=$(import -window "$window" -depth 8 -crop "1x1+$wx+$wy" txt:- | grep -o '#[0-9A-F]\{6\}')
    [ "$colour" = '#AAAAAA' ] || { echo "the menu did not come up" >&2; exit 1; }
  fi
  # The pointer rests on a box of the menu, as a user's would.
  read -r wx wy < <(window_point "$window" 100 260)
  xdotool mousemove --window "$window" "$wx" "$wy"
  sleep 0.5
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
game_before=$(ticks "$game_pid")
x_before=$(ticks "$xvfb_pid")
began=$(date +%s%N)
sleep "$seconds"
game_after=$(ticks "$game_pid")
x_after=$(ticks "$xvfb_pid")
elapsed=$(($(date +%s%N) - began))

awk -v g=$((game_after - game_before)) -v x=$((x_after - x_before)) -v hz="$hz" \
  -v ns="$elapsed" -v screen="$screen" 'BEGIN {
    s = ns / 1e9
    printf "Waiting for a click on the %s screen over %.1f s: the game used %.2f %% of one core",
      screen, s, 100 * g / hz / s
    printf " (the X server %.2f %%)\n", 100 * x / hz / s }'

wmctrl -c "$title"
finish 5
