#!/usr/bin/env bash
# Every way out of vorlen-kesh's window, from every state a user can leave it in: on a virtual X
# server with a window manager, the game is brought to a state by clicks and drags, then its
# window is closed or it gets SIGTERM. Each time it must end with 1, at once (the time from the
# request to its end is printed), with the speaker silent at the end of what SDL's disk driver
# recorded, and with nothing on stderr (under the sanitizers: no leak report). The right
# button, where the game takes it as the way out, ends it with 1 too; "Quit to DOS" ends it with
# 0 after the end card.
#
# ways_out.sh VORLEN_KESH TONE_PROBE BUILD GROUP...   (BUILD: plain or sanitized)
#
# A GROUP is a state (intro, menu, ...: its window closed and SIGTERM), a case of the right
# button (right-in-code-entry, ...), one of the four groups of them below (cards, menus, board,
# computer) or `all`. Each case plays in a session of its own, with its own X server, and the
# cases given run side by side, since they mostly wait; the build's tests have one entry for each
# of the four groups, which run side by side too.
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
game=$1 probe=$2 build=$3
shift 3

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
  local name=$1 state=$2 how=$3 code=$4 seconds=$5 case_began
  shift 5
  case_began=$(now_ms)
  sound=$work/$name.raw
  start "$name" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound" -- --scale 1 "$@"
  window=$(find_window)
  if [ -z "$window" ]; then
    fail "$name: no window (the game $(running && echo runs || echo ended))"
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
  echo "$name: exit code $rc, $took ms after the request; silent for the last ${silent%% *} ms" \
    "(the case took $(($(now_ms) - case_began)) ms)"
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
declare -A state_args=(
  [intro]="endoff"
  [monitor]="introoff endoff"
  [menu]="introoff endoff"
  [difficulty]="introoff endoff"
  [names]="introoff endoff"
  [drag]="introoff endoff"
  [flight]="introoff endoff"
  [jingle]="introoff endoff"
  [computer_play]="introoff endoff"
  [comparison]="introoff endoff"
  [hit_right]="introoff endoff"
  [end_card]="introoff"
)
states=(intro monitor menu difficulty names drag flight jingle computer_play comparison hit_right
  end_card)

# The right button ends the game with 1 where it is the way out; Quit to DOS ends it with 0. Each
# is STATE HOW CODE SECONDS ARGS...
declare -A right_cases=(
  [right-in-code-entry]="board right 1 5 introoff"
  # Strategy 2 looks at the button at every node of its search, not while its pegs fly: the game
  # ends once the search for the next guess starts, after the pegs and pins of the first guess.
  [right-in-computer-play]="computer_play_6x8 right 1 30 introoff"
  # Strategy 2 looks at the button at every node of its search, and the series plays a search in
  # every game: the game ends within the game under way. The button goes down as the series
  # starts, so that it is held while the series runs, however short the series is.
  [right-in-comparison]="comparison_right_held held 1 5 introoff"
  [quit-to-dos]="end_card right-click 0 5 introoff"
)
rights=(right-in-code-entry right-in-computer-play right-in-comparison quit-to-dos)

# run_case NAME STATE HOW CODE SECONDS [ARGS...]: one way out in a session of its own, in a
# subshell: its output goes to $logs/NAME, its status (0 passed, 1 failed, 77 no X server) is
# the subshell's.
run_case() {
  (
    source "$here/window_session.sh"
    window_session "$game" "$probe" "$build"
    if ! command -v import >/dev/null 2>&1; then
      echo "FAIL: import is not installed (imagemagick; tools/setup.sh lists it)"
      exit 1
    fi
    source "$here/window_drive.sh"
    case_start "$1"
    way_out "$@"
    cases_end
  ) >"$logs/$1" 2>&1
}

# The four groups, of about the same number of cases, the long ones together.
declare -A group_members=(
  [cards]="intro end_card hit_right quit-to-dos"
  [menus]="monitor menu difficulty names"
  [board]="drag flight jingle right-in-code-entry"
  [computer]="computer_play right-in-computer-play comparison right-in-comparison"
)
groups=()
for group in "$@"; do
  if [ "$group" = all ]; then
    groups+=("${states[@]}" "${rights[@]}")
  elif [ -n "${group_members[$group]+set}" ]; then
    # shellcheck disable=SC2206
    groups+=(${group_members[$group]})
  else
    groups+=("$group")
  fi
done
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
names=()
pids=()
# Each case starts a little after the one before: X servers, window managers and games that all
# start at the same moment can keep a window from being shown for longer than a case waits.
stagger() { [ ${#pids[@]} -gt 0 ] && sleep 0.4; }
for group in "${groups[@]}"; do
  if [ -n "${state_args[$group]+set}" ]; then
    for how in close TERM; do
      stagger
      # shellcheck disable=SC2086
      run_case "$group-$how" "$group" "$how" 1 5 ${state_args[$group]} &
      names+=("$group-$how")
      pids+=($!)
    done
  elif [ -n "${right_cases[$group]+set}" ]; then
    stagger
    # shellcheck disable=SC2086
    run_case "$group" ${right_cases[$group]} &
    names+=("$group")
    pids+=($!)
  else
    echo "FAIL: no such group of ways out: $group"
    exit 1
  fi
done

failed=0
skipped=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}"
  status=$?
  cat "$logs/${names[$i]}"
  case $status in
    0) ;;
    77) skipped=$((skipped + 1)) ;;
    *) failed=$((failed + 1)) ;;
  esac
done
[ "$skipped" -eq ${#pids[@]} ] && exit 77
if [ "$failed" -gt 0 ]; then
  echo "$failed of ${#pids[@]} cases failed"
  exit 1
fi
echo "All ${#pids[@]} cases passed."
