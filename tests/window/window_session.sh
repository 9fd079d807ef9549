# Sourced by the window tests: a virtual X server with a window manager, and the game run and
# driven in it.
#
# After `window_session GAME PROBE [sanitized]`: $game, $probe, $build, $headless (the headless
# runner, $VK_HEADLESS or the one beside the game), $work (a directory removed at the end),
# $DISPLAY, $XDG_CONFIG_HOME (in $work). The checks come in cases, with `case_start`, `fail` and
# `cases_end` (tests/support/cases.sh).
# When Xvfb is missing the script ends with 77 (skipped).

title='The Ultimate Vorlen Kesh'
work=
xvfb_pid=
wm_pid=
game_pid=

window_session_cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "$work" ] && rm -rf "$work"
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"

# The clock in microseconds and in milliseconds, read without starting a process.
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t / 1000)); }

window_session() {
  game=$1
  probe=$2
  build=${3:-plain}
  # The headless runner, which tells where the places of the game's screens are (--where).
  headless=${VK_HEADLESS:-$(dirname "$game")/vorlen-kesh-headless}

  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: the window is not tested"
    exit 77
  fi
  local tool
  for tool in openbox xdotool wmctrl; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "FAIL: $tool is not installed (tools/setup.sh lists it)"
      exit 1
    fi
  done

  work=$(mktemp -d)
  trap window_session_cleanup EXIT
  # The game's settings file is the test's own: neither the user's settings nor a run of the
  # test changes what another finds.
  export XDG_CONFIG_HOME=$work/config

  unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION \
    WAYLAND_DISPLAY
  # SDL asks D-Bus for the session bus as its video starts: none here, and none started for us.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  if [ "$build" = sanitized ]; then
    # Mesa's software OpenGL leaves blocks behind when it is unloaded, and the leak check at the
    # game's exit would report them as the game's: draw without OpenGL there.
    export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  fi

  # A server that a window manager cannot reach (seen once on two busy cores, the server gone
  # or not serving) is started again, once.
  local server
  for server in 1 2; do
    start_x_server && return 0
    echo "the X server (start $server) served no window manager:" \
      "$(head -c 300 "$work/xvfb.log")"
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  done
  echo "FAIL: openbox did not start"
  exit 1
}

# Starts a virtual X server and a window manager on it; false when the manager never came up.
start_x_server() {
  # Xvfb finds a free display number itself and writes it to fd 3 once it accepts clients.
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"

  # On a loaded machine the window manager can take a while, or fail at its first start: it is
  # given 30 s, and started once more if it ended meanwhile.
  local attempt
  for attempt in 1 2; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 300); do
      wmctrl -m >/dev/null 2>&1 && return 0
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "openbox (start $attempt) did not come up: $(head -c 500 "$work/openbox.log")"
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  done
  return 1
}

# start NAME [VAR=VALUE...] -- [ARGS...]: runs the game in the background; its output goes to
# $work/NAME.out and $work/NAME.err, and what it tells of its screens and picture (--screens) to
# $screens_file, $work/NAME.screens.
start() {
  local name=$1
  shift
  local vars=()
  while [ "$1" != "--" ]; do
    vars+=("$1")
    shift
  done
  shift
  # Each run starts with no settings of its own, so that what one keeps (F11) does not change how
  # the next starts; a script about the keeping sets keep_settings=1, and its runs share them. (A
  # script that unsets XDG_CONFIG_HOME gives each run a HOME of its own instead.)
  if [ -n "${XDG_CONFIG_HOME:-}" ] && [ "${keep_settings:-0}" != 1 ]; then
    runs=$((${runs:-0} + 1))
    vars=("XDG_CONFIG_HOME=$work/config-$runs" "${vars[@]}")
  fi
  screens_file=$work/$name.screens
  : >"$screens_file"
  env "${vars[@]}" "$game" --screens "$screens_file" "$@" >"$work/$name.out" \
    2>"$work/$name.err" </dev/null &
  game_pid=$!
}

# Prints the id of the game's window once it is shown (20 s at most). A window manager that has
# only just started can lose the request to show a new window, which then stays unmapped: after
# a second of that it is asked again.
find_window() {
  local deadline=$(($(now_ms) + 20000)) unmapped_since= found id
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    id=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      [ -n "$unmapped_since" ] || unmapped_since=$(now_ms)
      if [ $(($(now_ms) - unmapped_since)) -ge 1000 ]; then
        xdotool windowmap "$id" 2>/dev/null
        unmapped_since=$(now_ms)
      fi
    fi
    sleep 0.05
  done
  return 1
}

# running: true while the game has not ended.
running() { kill -0 "$game_pid" 2>/dev/null; }

# finish SECONDS: waits for the game to end, at most SECONDS; sets rc (999 when it hung) and
# ended_us, the clock (now_us) when it was seen gone.
finish() {
  local deadline=$(($(now_us) + $1 * 1000000))
  while running && [ "$(now_us)" -lt "$deadline" ]; do sleep 0.002; done
  ended_us=$(now_us)
  if running; then
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null
    rc=999
  else
    wait "$game_pid"
    rc=$?
  fi
  game_pid=
}

# The screens the game has told of so far, "screen NAME" lines in the order shown.
screens_seen() {
  local count
  count=$(grep -c '^screen ' "$screens_file" 2>/dev/null)
  echo "${count:-0}"
}
# last_screen: the name of the screen shown last ("menu", "board 4 6", ...), empty before any.
last_screen() { grep '^screen ' "$screens_file" 2>/dev/null | tail -n 1 | cut -c8-; }

# await_screen NAME SECONDS [SEEN]: true once the screen shown last is NAME; with SEEN (a count
# from screens_seen), once it was shown after those.
await_screen() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    [ "$(screens_seen)" -gt "${3:--1}" ] && [ "$(last_screen)" = "$1" ] && return 0
    sleep 0.02
  done
  return 1
}

# await_entry ROW SECONDS: true once the code entry has started on ROW (0 the secret's row, 1 to
# 12 the guesses') and has not moved on.
await_entry() {
  local deadline=$(($(now_ms) + $2 * 1000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    [ "$(grep '^entry ' "$screens_file" 2>/dev/null | tail -n 1)" = "entry $1" ] && return 0
    sleep 0.02
  done
  return 1
}

# picture_in WINDOW: where the game's picture is in the window now, "X Y WIDTH HEIGHT", as the game
# told it last; it waits (5 s at most) until the game has told of a picture centred in the
# window's size of now, so that a resize is taken up first.
picture_in() {
  local deadline=$(($(now_ms) + 5000)) px py pw ph
  while :; do
    eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
    read -r px py pw ph < <(grep '^picture ' "$screens_file" 2>/dev/null | tail -n 1 | cut -c9-)
    if [ -n "$ph" ] && [ $((WIDTH - pw - 2 * px)) -ge 0 ] && [ $((WIDTH - pw - 2 * px)) -le 1 ] &&
      [ $((HEIGHT - ph - 2 * py)) -ge 0 ] && [ $((HEIGHT - ph - 2 * py)) -le 1 ]; then
      echo "$px $py $pw $ph"
      return 0
    fi
    [ "$(now_ms)" -lt "$deadline" ] || break
    sleep 0.05
  done
  echo "the game told of no picture centred in the window of ${WIDTH}x$HEIGHT" >&2
  return 1
}

# in_window WINDOW LINE: what the headless runner tells (--where) of LINE, a line in the game's
# terms or a place ("choose menu 7", "pixel 100 180"), on the screen shown last, in the pixels of
# the window as the picture lies in it now: the window's own mapping, whatever its size.
in_window() {
  local picture
  picture=$(picture_in "$1") || return 1
  "$headless" --where "$(last_screen)" "$2" --picture "$picture"
}

# window_point WINDOW X Y: where the game's pixel (X, Y) is in the window, whatever its size.
# A pixel is the same on every screen: this needs none to be told yet (the intro tells its own late).
window_point() {
  local picture
  picture=$(picture_in "$1") || return 1
  "$headless" --where intro "pixel $2 $3" --picture "$picture" | awk '$1 == "point" { print $2, $3 }'
}

# choose_in WINDOW LINE: a click where LINE, a choice in the game's terms, points on the screen
# shown last.
choose_in() {
  local wx wy
  read -r wx wy < <(in_window "$1" "$2" | awk '$1 == "move" { print $2, $3; exit }') || return 1
  xdotool mousemove --window "$1" "$wx" "$wy" click 1
}

# quit_from_monitor WINDOW: answers "Color Monitor" on the monitor-type screen and then "Quit to
# DOS" on the menu, each once its screen is up, and waits for the game's end (sets rc as finish
# does).
quit_from_monitor() {
  await_screen monitor 20 && choose_in "$1" "choose monitor colour" && await_screen menu 10 &&
    choose_in "$1" "choose menu 7"
  finish 10
}
