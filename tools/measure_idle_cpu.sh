#!/usr/bin/env bash
# Measures what the game costs while it waits for a click: on a virtual X server, it starts
# vorlen-kesh, waits until the monitor-type screen is up (with --menu: answers it, and waits on
# the main menu instead), and samples the processor time of the game (and of the X server, which
# does the drawing on the screen's behalf) over a while.
#
# tools/measure_idle_cpu.sh [--menu] [VORLEN_KESH] [SECONDS]
#   (default: build/release/shell/vorlen-kesh, 10 s)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
screen=monitor
if [ "${1:-}" = --menu ]; then
  screen=menu
  shift
fi
game=${1:-$root/build/release/shell/vorlen-kesh}
seconds=${2:-10}
title='The Ultimate Vorlen Kesh'

for tool in Xvfb openbox xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
pids+=("$xvfb")
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

"$game" --mute introoff </dev/null &
game_pid=$!
pids+=("$game_pid")
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
# The speed calibration comes first; then the monitor-type screen waits for a click.
sleep 2

# window_point X Y: where the game's pixel (X, Y) is in the window, at its scale.
window_point() {
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
  awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 640; if (h / 480 < s) s = h / 480
    printf "%d %d\n", (w - 640 * s) / 2 + (x + 0.5) * s, (h - 480 * s) / 2 + (y + 0.5) * s }'
}

if [ "$screen" = menu ]; then
  # "Color Monitor"; the menu comes after the click's tone and a pause.
  read -r wx wy < <(window_point 100 220)
  xdotool mousemove --window "$window" "$wx" "$wy" click 1
  sleep 1.5
  # The last of the menu's boxes, "Quit to DOS", is there only on the menu.
  if command -v import >/dev/null; then
    read -r wx wy < <(window_point 100 420)
    colour=$(import -window "$window" -depth 8 -crop "1x1+$wx+$wy" txt:- | grep -o '#[0-9A-F]\{6\}')
    [ "$colour" = '#AAAAAA' ] || { echo "the menu did not come up" >&2; exit 1; }
  fi
  # The pointer rests on a box of the menu, as a user's would.
  read -r wx wy < <(window_point 100 260)
  xdotool mousemove --window "$window" "$wx" "$wy"
  sleep 0.5
fi

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
game_before=$(ticks "$game_pid")
x_before=$(ticks "$xvfb")
start=$(date +%s%N)
sleep "$seconds"
game_after=$(ticks "$game_pid")
x_after=$(ticks "$xvfb")
elapsed=$(($(date +%s%N) - start))

awk -v g=$((game_after - game_before)) -v x=$((x_after - x_before)) -v hz="$hz" \
  -v ns="$elapsed" -v screen="$screen" 'BEGIN {
    s = ns / 1e9
    printf "Waiting for a click on the %s screen over %.1f s: the game used %.2f %% of one core",
      screen, s, 100 * g / hz / s
    printf " (the X server %.2f %%)\n", 100 * x / hz / s }'

wmctrl -c "$title"
wait "$game_pid" || true
