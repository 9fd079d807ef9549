#!/usr/bin/env bash
# The real window where its surroundings fail it: the reader of --screens goes away (one line, and
# the game plays on), stderr is closed (what the game tells goes nowhere, and nothing into the
# --screens file), and the X server dies under the game (one line of the game's own, status 1).
# The last kills this script's own X server, so it comes last.
#
# window_hostile.sh VORLEN_KESH [sanitized]
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
window_session "$1" none "${2:-plain}"
source "$(dirname "${BASH_SOURCE[0]}")/window_drive.sh"

# await_file FILE SECONDS: true once FILE is there.
await_file() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while [ ! -e "$1" ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
  [ -e "$1" ]
}

# await_line FILE SECONDS: true once FILE holds a whole line.
await_line() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while [ "$(wc -l <"$1")" -eq 0 ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.02; done
  [ "$(wc -l <"$1")" -gt 0 ]
}

case_start "The reader of --screens goes away: one line, and the game plays on to its end"
# The reader reads up to the monitor screen and goes, closing its end of the pipe before it says
# so: the next screen's line, the menu's, finds no reader.
gone=$work/reader-gone
start reader-gone SDL_AUDIODRIVER=dummy -- --scale 1 \
  --screens >(grep -m1 -q '^screen monitor'; exec <&-; touch "$gone") introoff endoff
window=$(find_window)
[ -n "$window" ] || fail "reader-gone: no window"
if [ -n "$window" ] && await_file "$gone" 20; then
  read -r x y < <(where monitor "choose monitor colour")
  click "$x" "$y"
  await_line "$work/reader-gone.err" 10 || fail "reader-gone: nothing said of the lost line"
  # Quit to DOS, clicked until the menu takes it: the game went on to its menu.
  read -r x y < <(where menu "choose menu 7")
  for _ in $(seq 40); do
    running || break
    click "$x" "$y"
    sleep 0.25
  done
  finish 10
  [ "$rc" -eq 0 ] || fail "reader-gone: exit code $rc, not 0 (141: killed by SIGPIPE)"
  err=$(cat "$work/reader-gone.err")
  [ "$err" = "vorlen-kesh: --screens: Broken pipe" ] || fail "reader-gone: stderr says: $err"
  echo "reader-gone: exit code $rc, stderr: $err"
else
  fail "reader-gone: the reader never saw the monitor screen"
  finish 1
fi

case_start "Stderr closed: what the game tells goes nowhere, not into the --screens file"
# No sound device: the game tells it on stderr, which is closed.
screens_file=$work/no-stderr.screens
SDL_AUDIODRIVER=no-such-driver "$game" --scale 1 --screens "$screens_file" introoff endoff \
  </dev/null >"$work/no-stderr.out" 2>&- &
game_pid=$!
window=$(find_window)
if [ -n "$window" ] && reach_menu; then
  strays=$(grep -Ev '^(screen|picture|entry) ' "$screens_file")
  [ -z "$strays" ] || fail "no-stderr: the --screens file holds: $(head -c 300 <<<"$strays")"
  read -r x y < <(where menu "choose menu 7")
  click "$x" "$y"
  finish 10
  [ "$rc" -eq 0 ] || fail "no-stderr: exit code $rc, not 0"
  echo "no-stderr: exit code $rc, $(wc -l <"$screens_file") lines in the --screens file"
else
  fail "no-stderr: the game did not get to its menu: $(head -c 300 "$screens_file")"
  finish 1
fi

case_start "The X server dies under the game: one line of its own, status 1"
start display-closed SDL_AUDIODRIVER=dummy -- --scale 1 introoff
window=$(find_window)
if [ -n "$window" ] && reach_monitor; then
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  finish 10
  err=$(cat "$work/display-closed.err")
  echo "display-closed: exit code $rc, stderr: $err"
  [ "$rc" -eq 1 ] || fail "display-closed: exit code $rc, not 1"
  [ "$err" = "vorlen-kesh: the display closed" ] || fail "display-closed: stderr says: $err"
else
  fail "display-closed: the game did not get to the monitor screen"
  finish 1
fi

cases_end
