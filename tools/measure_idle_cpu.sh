#!/usr/bin/env bash
# Measures what the game costs on a virtual X server: it starts vorlen-kesh, waits until the
# monitor-type screen is up and waits there for a click (with --menu: answers it, and waits on the
# main menu instead; with --intro: shows the intro card at scale 2, from the moment the card is
# up, through its effects and the creeping "Hit Mouse-Right"), and samples the processor time of
# the game (and of the X server, which puts the pictures on the screen) over a while.
#
# tools/measure_idle_cpu.sh [--menu | --intro] [--env VAR=VALUE]... [VORLEN_KESH] [SECONDS]
#   (default: build/release/shell/vorlen-kesh, 10 s; --env runs the game with VAR set so, for
#   example SDL_FRAMEBUFFER_ACCELERATION=1 to put the picture on the screen through SDL's
#   renderer, Mesa's OpenGL on a virtual X server, instead of shared memory)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
screen=monitor
vars=()
while [ $# -gt 0 ]; do
  case $1 in
    --menu) screen=menu ;;
    --intro) screen=intro ;;
    --env)
      vars+=("$2")
      shift
      ;;
    *) break ;;
  esac
  shift
done
seconds=${2:-10}
source "$root/tests/window/window_session.sh"
window_session "${1:-$root/build/release/shell/vorlen-kesh}" none
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }

# colour_at X Y: the colour the window shows at the game's pixel (X, Y), as #RRGGBB.
colour_at() {
  local wx wy
  read -r wx wy < <(window_point "$window" "$1" "$2")
  import -window "$window" -depth 8 -crop "1x1+$wx+$wy" txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}'
}

if [ "$screen" = intro ]; then
  start intro "${vars[@]}" -- --mute --scale 2
  window=$(find_window)
  [ -n "$window" ] || { echo "the game opened no window" >&2; exit 1; }
  # The card's colour inside its border: the card is up, its effects begin.
  deadline=$(($(now_ms) + 30000))
  until [ "$(colour_at 85 395)" = '#FF5555' ]; do
    [ "$(now_ms)" -lt "$deadline" ] || { echo "the intro card did not come up" >&2; exit 1; }
    sleep 0.05
  done
  what="Showing the intro card at scale 2"
else
  start idle "${vars[@]}" -- --mute introoff
  window=$(find_window)
  [ -n "$window" ] || { echo "the game opened no window" >&2; exit 1; }
  # The speed calibration comes first; then the monitor-type screen waits for a click.
  sleep 2
  what="Waiting for a click on the $screen screen"
fi

if [ "$screen" = menu ]; then
  # "Color Monitor"; the menu comes after the click's tone and a pause.
  read -r wx wy < <(window_point "$window" 100 220)
  xdotool mousemove --window "$window" "$wx" "$wy" click 1
  sleep 1.5
  # The last of the menu's boxes, "Quit to DOS", is there only on the menu.
  [ "$(colour_at 100 420)" = '#AAAAAA' ] || { echo "the menu did not come up" >&2; exit 1; }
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
  -v ns="$elapsed" -v what="$what" -v with="${vars[*]}" 'BEGIN {
    s = ns / 1e9
    printf "%s over %.1f s%s: the game used %.2f %% of one core",
      what, s, with == "" ? "" : " (with " with ")", 100 * g / hz / s
    printf " (the X server %.2f %%)\n", 100 * x / hz / s }'

wmctrl -c "$title"
finish 5
