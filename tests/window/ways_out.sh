#!/usr/bin/env bash
# Every way out of vorlen-kesh's window, from every state a user can leave it in: on a virtual X
# server with a window manager, the game is brought to a state by clicks and drags, then its
# window is closed or it gets SIGTERM. Each time it must end with 1, at once (the time from the
# request to its end is printed), with the speaker silent at the end of what SDL's disk driver
# recorded, and with nothing on stderr (under the sanitizers: no leak report). The right
# button, where the game takes it as the way out, ends it with 1 too; "Quit to DOS" ends it with
# 0 after the end card.
#
# ways_out.sh VORLEN_KESH TONE_PROBE [sanitized]   (VK_WAYS_OUT=REGEX: only the cases it matches)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
window_session "$@"

if ! command -v import >/dev/null 2>&1; then
  echo "FAIL: import is not installed (imagemagick; tools/setup.sh lists it)"
  exit 1
fi

source "$(dirname "${BASH_SOURCE[0]}")/window_drive.sh"

# --- The ways out ---

# request HOW: asks the game to end. close: the window manager's close of the window; TERM:
# the signal; right: the right button pressed and held; right-click: pressed and released;
# held: nothing more, the state itself has pressed the right button and holds it.
request() {
  case $1 in
    close) wmctrl -i -c "$window" ;;
    TERM) kill -TERM "$game_pid" ;;
    right) xdotool mousedown 3 ;;
    right-click) xdotool click 3 ;;
    held) ;;
  esac
}

# way_out NAME STATE HOW CODE SECONDS [ARGS...]: the game, with ARGS, is brought to STATE and
# asked to end by HOW; it must end with CODE within SECONDS, silent and with nothing on stderr.
way_out() {
  local name=$1 state=$2 how=$3 code=$4 seconds=$5
  shift 5
  [[ $name =~ ${VK_WAYS_OUT:-.} ]] || return
  sound=$work/$name.raw
  start "$name" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" -- --scale 1 "$@"
  window=$(find_window)
  if [ -z "$window" ]; then
    fail "$name: no window"
    finish 1
    return
  fi
  if ! "reach_$state"; then
    # What the window showed instead is left in the working directory.
    import -window "$window" "ways_out-$name-stuck.png" 2>/dev/null
    fail "$name: the game did not get to the $state state (ways_out-$name-stuck.png shows where)"
    finish 1
    xdotool mouseup 1 mouseup 3
    return
  fi
  local began took
  began=$(now_us)
  request "$how"
  finish "$seconds"
  took=$(((ended_us - began) / 1000))
  # The buttons come up again for the next game.
  xdotool mouseup 1 mouseup 3 2>/dev/null
  # The tone that sounded fades out within the last buffer, which may end right after it.
  local silent
  silent=$("$probe" --end "$sound" 48000 2>/dev/null)
  echo "$name: exit code $rc, $took ms after the request; silent for the last ${silent%% *} ms"
  if [ "$rc" -eq 999 ]; then
    fail "$name: the game did not end within $seconds s"
  elif [ "$rc" -ne "$code" ]; then
    fail "$name: exit code $rc, not $code"
  fi
  if [ -z "$silent" ]; then
    fail "$name: no sound was recorded"
  elif [ "${silent%% *}" = 0.000 ]; then
    fail "$name: the speaker still sounds at the end of the recording (${silent#* } ms long)"
  fi
  [ -s "$work/$name.err" ] && fail "$name: wrote to stderr: $(head -c 3000 "$work/$name.err")"
}

# The states with what the game is given: the intro card only without introoff, the end card
# only without endoff.
states=(
  "intro endoff"
  "monitor introoff endoff"
  "menu introoff endoff"
  "difficulty introoff endoff"
  "names introoff endoff"
  "drag introoff endoff"
  "flight introoff endoff"
  "jingle introoff endoff"
  "computer_play introoff endoff"
  "comparison introoff endoff"
  "hit_right introoff endoff"
  "end_card introoff"
)

echo "== Closing the window and SIGTERM end the game with 1 at once, in every state"
for entry in "${states[@]}"; do
  read -r state args <<<"$entry"
  for how in close TERM; do
    # shellcheck disable=SC2086
    way_out "$state-$how" "$state" "$how" 1 5 $args
  done
done

echo "== The right button ends the game with 1 where it is the way out; Quit to DOS ends it with 0"
way_out right-in-code-entry board right 1 5 introoff
# Strategy 2 looks at the button at every node of its search, not while its pegs fly: the game
# ends once the search for the next guess starts, after the pegs and pins of the first guess.
way_out right-in-computer-play computer_play_6x8 right 1 30 introoff
# Strategy 2 looks at the button at every node of its search, and the series plays a search in
# every game: the game ends within the game under way. The button goes down as the series
# starts, so that it is held while the series runs, however short the series is.
way_out right-in-comparison comparison_right_held held 1 5 introoff
way_out quit-to-dos end_card right-click 0 5 introoff

report_failures "ways out"
