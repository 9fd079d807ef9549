#!/usr/bin/env bash
# The settings that last, in the real window: F11 and Alt+Enter switch the screen and the settings
# file says so at once, without the options given for one run; a file that says fullscreen starts
# the game on the whole screen. Each step waits for what it acts on: the window's size on the
# screen, or the line in the file.
#
# window_settings.sh VORLEN_KESH [sanitized]
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
window_session "$1" none "${2:-plain}"
keep_settings=1
settings=$XDG_CONFIG_HOME/vorlen-kesh/settings.ini
read -r screen_size < <(xdotool getdisplaygeometry)

# wait_for_size WINDOW "W H": true once the window is that big (10 s at most).
wait_for_size() {
  local deadline=$(($(now_ms) + 10000)) size
  while [ "$(now_ms)" -lt "$deadline" ]; do
    size=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null |
      awk -F= '/^WIDTH=/ { w = $2 } /^HEIGHT=/ { h = $2 } END { print w, h }')
    [ "$size" = "$2" ] && return 0
    sleep 0.05
  done
  fail "the window is $size, not $2"
  return 1
}

# wait_for_setting LINE: true once the settings file holds the line (10 s at most).
wait_for_setting() {
  local deadline=$(($(now_ms) + 10000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    grep -qxF "$1" "$settings" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the settings file never said $1: $(cat "$settings" 2>&1)"
  return 1
}

# has LINE...: the settings file holds each line.
has() {
  local line
  for line in "$@"; do
    grep -qxF "$line" "$settings" || fail "the settings file lacks $line: $(cat "$settings")"
  done
}

# open_window NAME ARGS...: starts the game; $window is its window, focused, once it is up.
open_window() {
  local name=$1
  shift
  start "$name" -- "$@"
  window=$(find_window)
  [ -n "$window" ] && xdotool windowactivate --sync "$window" 2>/dev/null
}

# end_game NAME WINDOW: quits from the menu: the game must end with 0 and nothing on stderr.
end_game() {
  quit_from_monitor "$2"
  [ "$rc" -eq 0 ] || fail "$1: exit code $rc, not 0"
  [ -s "$work/$1.err" ] && fail "$1: stderr says $(head -c 300 "$work/$1.err")"
}

case_start "F11 is kept in the file, and the options for one run are not"
open_window switched --scale 1 --mute introoff endoff
if [ -z "$window" ]; then
  fail "switched: no window"
  finish 1
else
  wait_for_size "$window" "640 480"
  [ -e "$settings" ] && fail "switched: a settings file before anything was switched"
  xdotool key F11
  wait_for_setting fullscreen=true && has scale=auto filter=whole mute=false
  wait_for_size "$window" "$screen_size"
  xdotool key F11
  wait_for_setting fullscreen=false
  wait_for_size "$window" "640 480"
  end_game switched "$window"
fi

case_start "A file that says fullscreen starts the game on the whole screen; Alt+Enter is kept too"
printf '# by hand\n[window]\nfullscreen=true\nscale=1\nmute=true\nvolume=3\n' >"$settings"
open_window from-file introoff endoff
if [ -z "$window" ]; then
  fail "from-file: no window"
  finish 1
else
  wait_for_size "$window" "$screen_size"
  xdotool key alt+Return
  wait_for_setting fullscreen=false && has scale=1 filter=whole mute=true
  wait_for_size "$window" "640 480"
  end_game from-file "$window"
fi

cases_end
