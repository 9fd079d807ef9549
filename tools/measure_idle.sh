#!/usr/bin/env bash
# What the game costs while it waits for the player, in its window on a virtual X server with a
# window manager: at each screen that waits (the intro card with its creeping "Hit Mouse-Right",
# the monitor type, the menu, the size grid, code entry, the names screen, "Hit right key of
# mouse"), brought there by clicks and drags and known from what the game tells of its screens,
# the wake-ups a second of the whole process and of each of its threads (their voluntary context
# switches, /proc/PID/task/TID/status) and the processor time they use (utime and stime,
# /proc/PID/task/TID/stat), over a while. For the intro card it also counts the passes a second
# of the creeping line, from where two screenshots show it, so that the card's own wake-ups can
# be set beside its frame rate.
#
# tools/measure_idle.sh [--seconds N] [--sound] [VORLEN_KESH]
#   (default: build/release/shell/vorlen-kesh, 10 s a screen; the game is muted, or with --sound
#   plays on SDL's dummy sound device, which consumes samples in real time as a sound card does)
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=10
sound=(--mute)
sound_vars=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds)
      seconds=$2
      shift
      ;;
    --sound)
      sound=()
      sound_vars=(SDL_AUDIODRIVER=dummy)
      ;;
    *) break ;;
  esac
  shift
done
source "$root/tests/window/window_session.sh"
window_session "${1:-$root/build/release/shell/vorlen-kesh}" none
[ -x "$game" ] || { echo "no game at $game: build it first" >&2; exit 1; }
[ -x "$headless" ] || { echo "no runner at $headless: build it first" >&2; exit 1; }
source "$root/tests/window/window_drive.sh"

# threads: one line per thread of the game, "TID VOLUNTARY_SWITCHES TICKS NAME" (the program's
# own thread named "main").
threads() {
  local task status
  for task in /proc/"$game_pid"/task/*; do
    status=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) || continue
    [ -n "$status" ] || continue
    # The fields after the name, which is in parentheses and may hold blanks: utime and stime
    # are the 12th and 13th.
    echo "${task##*/} $status $(sed 's/.*) //' "$task/stat" | awk '{ print $12 + $13 }') \
$(if [ "${task##*/}" = "$game_pid" ]; then echo main; else tr ' ' '_' <"$task/comm"; fi)"
  done
}

# measure NAME: samples the game for $seconds and prints one line for the whole process and one
# for each thread.
measure() {
  local before after began elapsed
  before=$(threads)
  began=$(now_us)
  sleep "$seconds"
  after=$(threads)
  elapsed=$(($(now_us) - began))
  awk -v name="$1" -v us="$elapsed" -v hz="$(getconf CLK_TCK)" '
    NR == FNR { switches[$1] = $2; ticks[$1] = $3; next }
    {
      s = us / 1e6
      w = ($1 in switches) ? $2 - switches[$1] : $2
      t = ($1 in ticks) ? $3 - ticks[$1] : $3
      total_w += w; total_t += t
      line[++n] = sprintf("    %-16s %7.1f wake-ups/s %6.2f %% of a core", $4, w / s, 100 * t / hz / s)
    }
    END {
      printf "%-22s %7.1f wake-ups/s %6.2f %% of a core (over %.1f s)\n", name, total_w / s,
        100 * total_t / hz / s, s
      for (i = 1; i <= n; ++i) print line[i]
    }' <(echo "$before") <(echo "$after")
}

# creep_x: the right end of the creeping "Hit Mouse-Right" (white, in the rows 430 to 450), as
# the window shows it now; nothing when it is not there.
creep_x() {
  import -window "$window" -depth 8 -crop 640x21+0+430 txt:- 2>/dev/null |
    awk -F'[,:]' '/#FFFFFF/ { if ($1 > right) right = $1; seen = 1 } END { if (seen) print right }'
}

start idle "${sound_vars[@]}" -- "${sound[@]}" --scale 1 endoff
window=$(find_window)
[ -n "$window" ] || { echo "the game opened no window" >&2; exit 1; }

echo "== The game's wake-ups and processor time at each waiting screen, $seconds s each"
if await_screen intro 20; then
  deadline=$(($(now_ms) + 20000))
  until [ -n "$(creep_x)" ] || [ "$(now_ms)" -ge "$deadline" ]; do sleep 0.1; done
  # The passes over a second, before the measure: over a longer while the line may have gone
  # round its 800 pixels once more than the two places can tell.
  first=$(creep_x)
  first_us=$(now_us)
  sleep 1
  last=$(creep_x)
  last_us=$(now_us)
  measure "intro card"
  if [ -n "$first" ] && [ -n "$last" ]; then
    # The line creeps leftwards one pixel a pass from 800, wrapping at 0.
    awk -v a="$first" -v b="$last" -v us=$((last_us - first_us)) 'BEGIN {
      moved = a - b; while (moved < 0) moved += 800
      printf "    the creeping line: %.1f passes/s (one pixel a pass)\n", moved / (us / 1e6) }'
  fi
  xdotool click 3
else
  echo "the intro card did not come" >&2
fi
reach_monitor && sleep 1 && measure "monitor type"
choose "choose monitor colour" menu && sleep 1 && measure "menu"
choose "choose menu 1" difficulty && sleep 1 && measure "size grid"
choose "choose size 4 6" board 4 6 && await_entry 1 5 && at 600 300 && sleep 1 &&
  measure "code entry"
# Back to the menu: the right button held while a code is entered would end the game, so a
# comparison of no games at all leads to "Hit right key of mouse".
wmctrl -c "$title"
finish 5
start idle "${sound_vars[@]}" -- "${sound[@]}" --scale 1 introoff endoff
window=$(find_window)
reach_hit_right && sleep 1 && measure "hit right key of mouse"
xdotool click 3
await_screen menu 5 && choose "choose menu 6" names && sleep 1 && measure "names screen"
wmctrl -c "$title"
finish 5
