#!/usr/bin/env bash
# F12 in the real window: on a virtual X server with a window manager, each press saves the
# screen as a 640 x 480 PNG in the pictures folder that user-dirs.dirs names (made when missing),
# under a name of its own, and says where in one line on stderr; where no folder can be made it
# says so in one line. Either way the game plays on and ends with 0 from the menu.
#
# window_screenshot.sh VORLEN_KESH [sanitized]
set -uo pipefail

game=$1
build=${2:-plain}
title='The Ultimate Vorlen Kesh'

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: the window is not tested"
  exit 77
fi
for tool in openbox xdotool wmctrl; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is not installed (tools/setup.sh lists it)"
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
game_pid=
failures=0

cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Xvfb finds a free display number itself and writes it to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER WAYLAND_DISPLAY XDG_CONFIG_HOME
# SDL asks D-Bus for the session bus as its video starts: none here, and none started for us.
export DBUS_SESSION_BUS_ADDRESS=disabled:
if [ "$build" = sanitized ]; then
  # As in window_smoke.sh: no OpenGL, whose blocks left at unloading the leak check would blame
  # on the game.
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
wmctrl -m >/dev/null 2>&1 || { echo "FAIL: openbox did not start"; exit 1; }

running() { kill -0 "$game_pid" 2>/dev/null; }

# finish SECONDS: waits for the game to end, at most SECONDS; sets rc (999 when it hung).
finish() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.01; done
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

# click_at WINDOW X Y: a left click on the game's pixel (X, Y), whatever the window's scale.
click_at() {
  local window=$1 x=$2 y=$3 width height
  eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
  width=$WIDTH
  height=$HEIGHT
  read -r wx wy < <(awk -v w="$width" -v h="$height" -v x="$x" -v y="$y" 'BEGIN {
    s = w / 640; if (h / 480 < s) s = h / 480
    printf "%d %d\n", (w - 640 * s) / 2 + (x + 0.5) * s, (h - 480 * s) / 2 + (y + 0.5) * s }')
  xdotool mousemove --window "$window" "$wx" "$wy" click 1
}

# png_size FILE: "WIDTH HEIGHT" from the PNG's header, or nothing when it is not a PNG.
png_size() {
  [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || return
  od -An -tu1 -j16 -N8 "$1" | awk '{
    printf "%d %d\n", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

# press_f12 NAME HOME PRESSES: runs the game with that HOME, presses F12 PRESSES times and waits
# for as many lines on stderr, then answers the monitor type and quits from the menu: the game
# must end with 0.
press_f12() {
  local name=$1 home=$2 presses=$3
  HOME=$home "$game" --mute --scale 1 introoff endoff >"$work/$name.out" 2>"$work/$name.err" \
    </dev/null &
  game_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null |
    head -n 1)
  if [ -z "$window" ]; then
    fail "$name: no window"
    finish 1
    return
  fi
  xdotool windowactivate --sync "$window" 2>/dev/null
  local deadline
  for _ in $(seq "$presses"); do
    local before
    before=$(wc -l <"$work/$name.err")
    xdotool key F12
    deadline=$(($(now_ms) + 10000))
    while [ "$(wc -l <"$work/$name.err")" -le "$before" ] && [ "$(now_ms)" -lt "$deadline" ]; do
      sleep 0.05
    done
  done
  # The monitor type, then "Quit to DOS", until the game ends; see window_smoke.sh.
  deadline=$(($(now_ms) + 20000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    click_at "$window" 100 220 2>/dev/null
    sleep 0.6
    click_at "$window" 100 420 2>/dev/null
    sleep 0.6
  done
  finish 5
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc after the screenshots, not 0"
  echo "$name: stderr: $(cat "$work/$name.err")"
}

echo "== F12 saves the screen in the pictures folder of user-dirs.dirs, never over a file"
home=$work/home
mkdir -p "$home/.config"
# The $HOME form, as xdg-user-dirs-update writes it; the folder does not exist yet.
printf '# written by hand\nXDG_PICTURES_DIR="$HOME/Shots/Game"\n' >"$home/.config/user-dirs.dirs"
press_f12 saved "$home" 3
lines=$(wc -l <"$work/saved.err")
[ "$lines" -eq 3 ] || fail "saved: $lines lines on stderr, not 3"
pattern="^vorlen-kesh: screenshot saved to $home/Shots/Game/vorlen-kesh-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png\$"
while IFS= read -r line; do
  if [[ ! $line =~ $pattern ]]; then
    fail "saved: not a line saying where: $line"
    continue
  fi
  file=${line#vorlen-kesh: screenshot saved to }
  size=$(png_size "$file")
  [ "$size" = "640 480" ] || fail "saved: $file is not a 640 x 480 PNG (${size:-no PNG})"
done <"$work/saved.err"
saved=$(ls "$home/Shots/Game" 2>/dev/null | wc -l)
[ "$saved" -eq 3 ] || fail "saved: $saved files in the pictures folder, not 3: $(ls "$home/Shots/Game")"
[ "$(cut -d' ' -f5- "$work/saved.err" | sort -u | wc -l)" -eq 3 ] ||
  fail "saved: the same file was named twice"

echo "== Where no folder can be made, F12 says so and the game plays on"
: >"$work/a-file"
press_f12 not-saved "$work/a-file/home" 1
lines=$(wc -l <"$work/not-saved.err")
[ "$lines" -eq 1 ] || fail "not-saved: $lines lines on stderr, not 1"
grep -q '^vorlen-kesh: screenshot not saved: ' "$work/not-saved.err" ||
  fail "not-saved: no \"screenshot not saved\" line"

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "All screenshot checks passed."
