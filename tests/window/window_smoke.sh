#!/usr/bin/env bash
# vorlen-kesh in a real window: on a virtual X server with a window manager, it opens its window,
# takes a click on the monitor-type screen (at any scale, and full screen after F11, centred)
# and one on "Quit to DOS" and ends with 0, after the clicks' tones, which SDL's disk driver
# records; it ends with 1, at once, when its window is closed and on SIGTERM or SIGINT; where there
# is no display it says "Graphics error:" and why, at once, in one line; and without a sound
# device it says so in one line and plays on.
#
# window_smoke.sh VORLEN_KESH TONE_PROBE [sanitized]
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
window_session "$@"
source "$(dirname "${BASH_SOURCE[0]}")/window_drive.sh"

# play_monitor_choice NAME [VAR=VALUE...] -- [ARGS...]: answers the monitor type, then quits
# from the menu; the game must then end with 0.
play_monitor_choice() {
  local name=$1
  start "$@"
  local window
  window=$(find_window)
  if [ -z "$window" ]; then
    fail "$name: no window"
    finish 1
    return
  fi
  quit_from_monitor "$window"
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc after the click, not 0"
}

case_start "A click on Color Monitor ends the game with 0"
play_monitor_choice muted -- --mute introoff endoff
play_monitor_choice dummy-sound SDL_AUDIODRIVER=dummy -- --scale 1 introoff endoff
for name in muted dummy-sound; do
  [ -s "$work/$name.err" ] && fail "$name: wrote to stderr: $(cat "$work/$name.err")"
done

case_start "F11 makes the window fill the screen, the picture centred; the click still lands"
start fullscreen -- --mute --scale 1 introoff endoff
window=$(find_window)
if [ -z "$window" ]; then
  fail "fullscreen: no window"
  finish 1
else
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key F11
  await_geometry 1920x1200 ||
    fail "fullscreen: F11 did not fill the screen: $(xdotool getwindowgeometry "$window")"
  quit_from_monitor "$window"
  [ "$rc" -eq 0 ] || fail "fullscreen: exit code $rc after the click, not 0"
fi

case_start "The click's tone is heard: 700 Hz for 8 x 12 ms"
play_monitor_choice disk-sound SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" -- introoff endoff
if [ -s "$work/sound.raw" ]; then
  "$probe" "$work/sound.raw" 48000 >"$work/tones"
  echo "tones (start ms, length ms, Hz): $(tr '\n' ';' <"$work/tones")"
  awk '$3 > 690 && $3 < 710 && $2 > 80 && $2 < 115 { found = 1 } END { exit !found }' \
    "$work/tones" || fail "no tone of 700 Hz for about 96 ms in the sound"
else
  fail "the disk audio driver wrote no sound"
fi

# close_by NAME HOW STATE: the game ends with 1, promptly, when HOW (a command) is done to it in
# STATE: "calibrating" (its window is up, the monitor-type screen not drawn yet) or "monitor"
# (that screen waits for its click).
close_by() {
  local name=$1 how=$2 state=$3
  case_start "$name"
  start "$name" -- --mute --scale 1 introoff
  window=$(find_window)
  if [ -z "$window" ]; then
    fail "$name: no window"
    finish 1
    return
  fi
  if [ "$state" = monitor ]; then
    reach_monitor || fail "$name: the monitor-type screen did not come"
  elif [ "$(screens_seen)" -gt 0 ]; then
    # The calibration's 0.8 s are over: the request would not come while it runs.
    fail "$name: the monitor-type screen was up before the request"
  fi
  local began
  began=$(now_ms)
  case $how in
    close)
      # The window manager may take a moment to manage the new window.
      for _ in $(seq 50); do
        wmctrl -c "$title" 2>/dev/null && break
        sleep 0.05
      done
      ;;
    *) kill "-$how" "$game_pid" ;;
  esac
  finish 5
  local took=$(($(now_ms) - began))
  echo "$name: exit code $rc, $took ms after the request"
  [ "$rc" -eq 1 ] || fail "$name: exit code $rc, not 1"
  [ "$took" -lt 5000 ] || fail "$name: took $took ms to end"
  [ -s "$work/$name.err" ] && fail "$name: wrote to stderr: $(head -c 2000 "$work/$name.err")"
}

section "Closing the window, SIGTERM and SIGINT end the game with 1"
close_by close-while-calibrating close calibrating
close_by close-on-the-screen close monitor
close_by sigterm TERM monitor
close_by sigint-while-calibrating INT calibrating

# no_display NAME EXPECTED [VAR=VALUE...]: with the environment changed so, the game ends at once
# with 1 and one line on its text screen (stdout) that begins with EXPECTED, and nothing on stderr:
# the sound device (which would fail here) is not tried before the screen.
no_display() {
  local name=$1 expected=$2
  case_start "no display: $name"
  shift 2
  local began took lines
  began=$(now_ms)
  env -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY SDL_AUDIODRIVER=no-such-driver "$@" \
    timeout 10 "$game" </dev/null >"$work/$name.out" 2>"$work/$name.err"
  rc=$?
  took=$(($(now_ms) - began))
  echo "$name: exit code $rc in $took ms: $(head -c 300 "$work/$name.out")"
  [ "$rc" -eq 1 ] || fail "$name: exit code $rc, not 1"
  lines=$(wc -l <"$work/$name.out")
  [ "$lines" -eq 1 ] || fail "$name: $lines lines on stdout, not one"
  [[ $(head -n 1 "$work/$name.out") == "$expected"* ]] ||
    fail "$name: not \"$expected...\""
  [ -s "$work/$name.err" ] && fail "$name: wrote to stderr: $(head -c 300 "$work/$name.err")"
}

section "No display: a graphics error at once, in one line that names the cause"
no_display unset "Graphics error:no display: DISPLAY and WAYLAND_DISPLAY are not set"
# A display number nobody serves: no socket file and no abstract socket of that name.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || grep -q "@/tmp/.X11-unix/X$free\$" /proc/net/unix; do
  free=$((free + 1))
done
no_display no-server "Graphics error:no display: there is no X server at :$free" DISPLAY=":$free"
# An X server that wants a cookie the game does not have.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$work/cookie" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
Xvfb -displayfd 4 -auth "$work/cookie" -nolisten tcp 4>"$work/locked-display" 2>/dev/null &
locked_pid=$!
for _ in $(seq 100); do
  [ -s "$work/locked-display" ] && break
  sleep 0.1
done
locked=":$(head -n 1 "$work/locked-display")"
: >"$work/no-cookies"
no_display refused "Graphics error:no display: the X server at $locked refused the connection" \
  DISPLAY="$locked" XAUTHORITY="$work/no-cookies"
kill "$locked_pid"
wait "$locked_pid" 2>/dev/null

# no_sound NAME DRIVER EXACT: without a working sound device the game says so in one line on
# stderr (EXACT: it must; otherwise it may have found a card) and plays on.
no_sound() {
  local name=$1 driver=$2 exact=$3
  case_start "no sound: $name"
  start "$name" SDL_AUDIODRIVER="$driver" -- introoff
  if [ -z "$(find_window)" ]; then
    fail "$name: no window without sound"
    finish 1
    return
  fi
  sleep 1
  for _ in $(seq 50); do
    wmctrl -c "$title" 2>/dev/null && break
    sleep 0.05
  done
  finish 5
  [ "$rc" -eq 1 ] || fail "$name: exit code $rc after closing, not 1"
  local lines
  lines=$(wc -l <"$work/$name.err")
  echo "$name: stderr: $(cat "$work/$name.err")"
  if [ "$exact" = exact ] || [ "$lines" -gt 0 ]; then
    [ "$lines" -eq 1 ] || fail "$name: $lines lines on stderr, not one"
    grep -q '^No sound: ' "$work/$name.err" || fail "$name: no \"No sound:\" line"
  fi
}

section "Without sound the game plays on, saying so once"
no_sound no-such-driver no-such-driver exact
no_sound alsa alsa may-have-a-card

cases_end
