# Sourced by the window tests: a virtual X server with a window manager, and the game run and
# driven in it.
#
# After `window_session GAME PROBE [sanitized]`: $game, $probe, $build, $work (a directory removed
# at the end), $DISPLAY, $XDG_CONFIG_HOME (in $work); `fail` counts failures and `report_failures`
# ends the script with them.
# When Xvfb is missing the script ends with 77 (skipped).

title='The Ultimate Vorlen Kesh'
work=
xvfb_pid=
wm_pid=
game_pid=
failures=0

window_session_cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "$work" ] && rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

report_failures() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
  fi
  echo "All $1 passed."
  exit 0
}

# The clock in microseconds and in milliseconds, read without starting a process.
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t)); }
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t / 1000)); }

window_session() {
  game=$1
  probe=$2
  build=${3:-plain}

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

  # Xvfb finds a free display number itself and writes it to fd 3 once it accepts clients.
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
  unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION \
    WAYLAND_DISPLAY
  # SDL asks D-Bus for the session bus as its video starts: none here, and none started for us.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  if [ "$build" = sanitized ]; then
    # Mesa's software OpenGL leaves blocks behind when it is unloaded, and the leak check at the
    # game's exit would report them as the game's: draw without OpenGL there.
    export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  fi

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
  echo "FAIL: openbox did not start"
  exit 1
}

# start NAME [VAR=VALUE...] -- [ARGS...]: runs the game in the background; its output goes to
# $work/NAME.out and $work/NAME.err.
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
  env "${vars[@]}" "$game" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null &
  game_pid=$!
}

# Prints the id of the game's window once it is there.
find_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1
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

# window_point WINDOW X Y: where the game's pixel (X, Y) is in the window, whatever its size: the
# picture at the largest whole scale that fits, centred, or below 640 x 480 the largest 4:3
# rectangle that fits (the default filter).
window_point() {
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$2" -v y="$3" 'BEGIN {
    k = int(w / 640); if (int(h / 480) < k) k = int(h / 480)
    if (k >= 1) { pw = 640 * k; ph = 480 * k }
    else if (w * 480 >= h * 640) { ph = h; pw = int(h * 640 / 480) }
    else { pw = w; ph = int(w * 480 / 640) }
    printf "%d %d\n", int((w - pw) / 2) + (x + 0.5) * pw / 640,
      int((h - ph) / 2) + (y + 0.5) * ph / 480 }'
}

# click_at WINDOW X Y [BUTTON]: a click on the game's pixel (X, Y).
click_at() {
  local wx wy
  read -r wx wy < <(window_point "$1" "$2" "$3")
  xdotool mousemove --window "$1" "$wx" "$wy" click "${4:-1}"
}

# quit_from_monitor WINDOW: answers "Color Monitor" on the monitor-type screen and then "Quit to
# DOS" on the menu, in rounds until the game has ended (20 s at most), then waits for its end
# (sets rc as finish does). The gaps are long enough for each screen to be up before the click
# meant for it; a click that comes too early (the speed calibration comes first) lands on the
# monitor screen's border, where the pointer is held outside its boxes, or is forgotten, and the
# next round tries again.
quit_from_monitor() {
  local deadline=$(($(now_ms) + 20000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    click_at "$1" 100 220 2>/dev/null
    sleep 0.6
    click_at "$1" 100 420 2>/dev/null
    sleep 0.6
  done
  finish 5
}
