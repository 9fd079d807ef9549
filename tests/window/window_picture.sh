#!/usr/bin/env bash
# The picture in the real window, on a virtual X server of 1920 x 1200 with a window manager:
# full screen it is the game's picture at twice its size, every game pixel a block of 2 x 2,
# centred on black; in a window of 1000 x 700 at its own size, centred; in a window smaller than
# the game, scaled down, and clicks still land on what they aim at. The window carries the game's
# icon, the one installed beside it. A --scale that does not fit the desktop is reduced to the
# largest that does, with one line on stderr.
#
# window_picture.sh VORLEN_KESH ICON_PNG [sanitized]   (ICON_PNG: the icon at 64 x 64)
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
window_session "$1" none "${3:-plain}"
icon_png=$2
source "$(dirname "${BASH_SOURCE[0]}")/window_drive.sh"

# capture FILE: the window as it shows now.
capture() { import -window "$window" -depth 8 "PNG24:$1" 2>/dev/null; }

# same_picture A B: true when the two pictures have the same size and pixels.
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# rest_pointer: the pointer to the game's pixel (600, 20), wherever the picture is; the
# monitor-type screen holds it at the corner of its box (119, 159).
rest_pointer() {
  local wx wy
  read -r wx wy < <(window_point "$window" 600 20)
  xdotool mousemove --window "$window" "$wx" "$wy"
}

# await_size WIDTH HEIGHT: true once the window has that size (5 s at most).
await_size() {
  local deadline=$(($(now_ms) + 5000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    xdotool getwindowgeometry "$window" | grep -q "Geometry: $1x$2\$" && return 0
    sleep 0.05
  done
  return 1
}

# await_picture NAME EXPECTED: true once the window shows exactly the picture EXPECTED (5 s at
# most); what it showed last is left in $work/NAME.png.
await_picture() {
  local deadline=$(($(now_ms) + 5000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    capture "$work/$1.png"
    same_picture "$work/$1.png" "$2" && return 0
    sleep 0.1
  done
  return 1
}

# expect_picture NAME WIDTH HEIGHT SCALE X Y: the window, resized so, shows the game's picture
# (the window at scale 1, taken first) at SCALE, its top left corner at (X, Y), black around it.
expect_picture() {
  local name=$1 width=$2 height=$3 scale=$4 x=$5 y=$6
  convert -size "${width}x${height}" xc:black \
    \( "$work/reference.png" -sample "$((100 * scale))%" \) -geometry "+$x+$y" -composite \
    "PNG24:$work/$name-expected.png"
  rest_pointer
  if await_picture "$name" "$work/$name-expected.png"; then
    echo "$name: the window of $width x $height shows the picture at scale $scale at ($x, $y)"
  else
    fail "$name: the window does not show the picture at scale $scale at ($x, $y)"
  fi
}

case_start "The icon, the picture at every size, and clicks in a small window"
start picture -- --mute --scale 1 introoff endoff
window=$(find_window)
if [ -z "$window" ] || ! reach_monitor; then
  fail "picture: no monitor-type screen"
else
  # The icon as the window manager reads it: width, height, then 0xAARRGGBB by rows.
  shown_icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | tr -d ' ' |
    cut -d= -f2 | tr ',' '\n')
  installed_icon=$({
    echo 64
    echo 64
    convert "$icon_png" -depth 8 rgb:- | od -An -v -tu1 | tr -s ' ' '\n' | grep -v '^$' |
      paste - - - | awk '{ printf "%.0f\n", 4278190080 + $1 * 65536 + $2 * 256 + $3 }'
  })
  [ "$shown_icon" = "$installed_icon" ] ||
    fail "the window's icon is not the installed 64 x 64 icon: $(echo "$shown_icon" | head -c 80)"

  # The game's picture at scale 1, the cursor at rest: the window's pixels are the game's. Once
  # the picture has changed from the one before the move (unless the cursor was there already),
  # and stays so, it is the reference.
  capture "$work/before.png"
  rest_pointer
  deadline=$(($(now_ms) + 5000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    capture "$work/reference.png"
    if ! same_picture "$work/reference.png" "$work/before.png"; then
      # The cursor has moved: the picture must stay so.
      capture "$work/again.png"
      same_picture "$work/reference.png" "$work/again.png" && break
    fi
    sleep 0.05
  done

  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool key F11
  if await_size 1920 1200; then
    expect_picture fullscreen 1920 1200 2 320 120
  else
    fail "fullscreen: F11 did not fill the screen: $(xdotool getwindowgeometry "$window")"
  fi
  xdotool key F11
  await_size 640 480 || fail "F11 again did not bring the window back to 640 x 480"

  xdotool windowsize "$window" 1000 700
  if await_size 1000 700; then
    expect_picture resized 1000 700 1 180 110
  else
    fail "resized: the window did not become 1000 x 700"
  fi

  # Smaller than the game: 400 x 300, at 0.625. The clicks on Color Monitor and Quit to DOS land.
  xdotool windowsize "$window" 400 300
  if await_size 400 300; then
    quit_from_monitor "$window"
    echo "small: exit code $rc after the clicks on Color Monitor and Quit to DOS"
    [ "$rc" -eq 0 ] || fail "small: exit code $rc after the clicks, not 0"
  else
    fail "small: the window did not become 400 x 300"
  fi
fi
[ -n "$game_pid" ] && finish 5
[ -s "$work/picture.err" ] && fail "picture: wrote to stderr: $(head -c 300 "$work/picture.err")"

case_start "A scale that does not fit the desktop is reduced, and the game says so"
# fit SCALE SIZE LINE: with --scale SCALE the window opens at SIZE, and stderr holds LINE alone
# (or nothing).
fit() {
  local scale=$1 size=$2 line=$3
  start "scale-$scale" -- --mute --scale "$scale" introoff
  window=$(find_window)
  if [ -z "$window" ]; then
    fail "--scale $scale: no window"
    finish 1
    return
  fi
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
  echo "--scale $scale: window $geometry, stderr: $(cat "$work/scale-$scale.err")"
  [ "$geometry" = "$size" ] || fail "--scale $scale: window $geometry, not $size"
  wmctrl -i -c "$window"
  finish 5
  [ "$(cat "$work/scale-$scale.err")" = "$line" ] ||
    fail "--scale $scale: stderr is not \"$line\": $(head -c 300 "$work/scale-$scale.err")"
}
fit 1 640x480 ""
fit 2 1280x960 ""
fit 3 1280x960 "vorlen-kesh: --scale 3 does not fit the desktop (1920 x 1200): scale 2"
fit 16 1280x960 "vorlen-kesh: --scale 16 does not fit the desktop (1920 x 1200): scale 2"

cases_end
