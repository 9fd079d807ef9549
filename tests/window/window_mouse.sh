#!/usr/bin/env bash
# The mouse in vorlen-kesh's window as a player uses it, on a virtual X server with a window
# manager:
# - the pointer is held inside the boxes of the monitor-type screen, so that it turns back at
#   once after going far past them, in the window, on the whole screen and in a resized window;
#   Ctrl+F10 lets it leave the window, and a press in the window takes it back;
# - in problem solving on a board of 2 holes and 2 colours, on the monochrome monitor, twelve
#   guesses are copied, each with two pegs dragged by a press on the peg's letter that moves at
#   once, an answer pin tapped from the black source and the title button tapped to end the
#   answer: taps whose press and release come together, as xdotool's click and a touchpad give
#   them. Every tap and every drag must be taken the first time; the counts are printed.
#
# window_mouse.sh VORLEN_KESH [sanitized]
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
window_session "$1" none "${2:-plain}"

if ! command -v import >/dev/null 2>&1; then
  echo "FAIL: import is not installed (imagemagick; tools/setup.sh lists it)"
  exit 1
fi
source "$(dirname "${BASH_SOURCE[0]}")/window_drive.sh"

Cursor=FFAA55 # 15 under the hand cursor: light orange

# The monitor-type screen's boxes, where a choice points, and the corner of the area it holds
# the pointer in, (79, 159)-(119, 239).
read -r colour_x colour_y < <(where monitor "choose monitor colour")
read -r mono_x mono_y < <(where monitor "choose monitor mono")
hold_x=119 hold_y=239

# hand_at: where the hand cursor's fingertip is, as "X Y", from the pixels the window shows
# around the monitor-type boxes. The topmost row of the hand in colour 15 is the row under its
# hot spot, which is the left one of its two pixels there.
hand_at() {
  import -window "$window" -depth 8 -crop 120x160+40+120 txt:- 2>/dev/null |
    awk -v c="#$Cursor" 'index($0, c) {
      split($1, p, "[,:]"); x = p[1] + 40; y = p[2] + 120
      if (!seen || y < top || (y == top && x < left)) { top = y; left = x; seen = 1 } }
      END { if (seen) print left, top - 1 }'
}

# await_hand X Y: true once the cursor stands at (X, Y).
await_hand() {
  local deadline=$(($(now_ms) + 3000)) seen
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    seen=$(hand_at)
    [ "$seen" = "$1 $2" ] && return 0
    sleep 0.05
  done
  echo "the cursor is at ${seen:-nowhere}, not at $1 $2"
  return 1
}

# pointer_in_window: true while the real pointer is inside the window.
pointer_in_window() {
  local x y
  eval "$(xdotool getmouselocation --shell)"
  x=$X y=$Y
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "X=" $4 }
    /Absolute upper-left Y/ { print "Y=" $4 } /Width:/ { print "WIDTH=" $2 }
    /Height:/ { print "HEIGHT=" $2 }')"
  [ "$x" -ge "$X" ] && [ "$x" -lt $((X + WIDTH)) ] && [ "$y" -ge "$Y" ] && [ "$y" -lt $((Y + HEIGHT)) ]
}

start mouse -- --mute --scale 1 introoff endoff
window=$(find_window)
[ -n "$window" ] || {
  fail "no window"
  cases_end
}
reach_monitor || fail "the monitor-type screen did not come"
xdotool windowactivate --sync "$window" 2>/dev/null

case_start "The pointer turns back at once at the edge of the monitor-type boxes"
at "$colour_x" "$colour_y"
await_hand "$colour_x" "$colour_y" || fail "the cursor did not come to the Color Monitor box"
xdotool mousemove_relative -- 300 200
await_hand "$hold_x" "$hold_y" || fail "the cursor did not stop at the corner of the boxes"
xdotool mousemove_relative -- -20 -60
await_hand $((hold_x - 20)) $((hold_y - 60)) ||
  fail "the cursor did not come back at once from beyond the boxes"
pointer_in_window || fail "the pointer left the window while it was held"

case_start "Ctrl+F10 lets the pointer go; a press in the window takes it back"
xdotool key ctrl+F10
xdotool mousemove_relative -- 900 700
sleep 0.2
pointer_in_window && fail "Ctrl+F10 did not let the pointer leave the window"
# The press that takes the pointer back lands on the border between the boxes, where it
# chooses nothing.
at "$mono_x" $(((mono_y + colour_y) / 2 - 1))
xdotool click 1
sleep 0.2
xdotool mousemove_relative -- 900 700
sleep 0.2
pointer_in_window || fail "a press in the window did not take the pointer back"

# held_at_corner WHERE: after a move far down and right, the real pointer stops at the corner of
# the monitor-type boxes as the window shows them now, within two pixels of the game.
held_at_corner() {
  local corner_x corner_y outside_x outside_y x y box_x box_y
  # The game has drawn its picture where the window's new size puts it, so it has taken the size
  # up: the monitor box is where the window's size says.
  read -r box_x box_y < <(in_window "$window" "choose monitor mono" | awk '$1 == "move" { print $2, $3 }')
  await_pixel "$box_x" "$box_y" "$Box" 5 || fail "$1: the picture was not drawn at its place"
  read -r corner_x corner_y < <(window_point "$window" "$hold_x" "$hold_y")
  read -r outside_x outside_y < <(window_point "$window" $((hold_x + 2)) $((hold_y + 2)))
  xdotool mousemove_relative -- 2500 2500
  sleep 0.2
  eval "$(xdotool getmouselocation --shell)"
  # Where the window's own pixels start on the screen (xwininfo: without the frame around them).
  read -r window_x window_y < <(xwininfo -id "$window" |
    awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')
  x=$((X - window_x)) y=$((Y - window_y))
  if [ "$x" -ge "$outside_x" ] || [ "$y" -ge "$outside_y" ] || [ "$x" -lt $((2 * corner_x - outside_x)) ] ||
    [ "$y" -lt $((2 * corner_y - outside_y)) ]; then
    fail "$1: the pointer went to $x $y, beyond the corner of the boxes at $corner_x $corner_y"
  fi
}

case_start "On the whole screen and in a resized window the pointer is held at the edges as shown"
xdotool key F11
await_geometry 1920x1200 || fail "F11 did not fill the screen"
held_at_corner "on the whole screen"
xdotool key F11
await_geometry 640x480 || fail "F11 did not bring the window back"
xdotool windowsize "$window" 1000 700
await_geometry 1000x700 || fail "the window did not become 1000 x 700"
held_at_corner "in a window of 1000 x 700"
xdotool windowsize "$window" 640 480
await_geometry 640x480 || fail "the window did not come back to 640 x 480"
await_pixel "$mono_x" "$mono_y" "$Box" 5 || fail "the picture was not drawn at scale 1 again"

case_start "Taps and drags on the board of problem solving, on the monochrome monitor"
choose "choose monitor mono" menu && choose "choose menu 5" difficulty &&
  choose "choose size 2 2" board 2 2 || {
  import -window "$window" window_mouse-stuck.png 2>/dev/null
  fail "the board of problem solving did not come (window_mouse-stuck.png shows where it was)"
  cases_end
}

taps_taken=0 taps=0 titles_taken=0 titles=0 drags_taken=0 drags=0

# quick_drag FROM_X FROM_Y X Y SHOWN_X SHOWN_Y: a peg taken from (FROM_X, FROM_Y) by a press
# that moves 40 pixels at once, carried to (X, Y) and let go; true when it is in its hole, where
# (SHOWN_X, SHOWN_Y) shows its colour.
quick_drag() {
  read -r aside_x aside_y <<<"$Aside"
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1 mousemove --window "$window" \
    $(($1 + 40)) $(($2 - 10)) sleep 0.1 mousemove --window "$window" "$3" "$4" sleep 0.1 \
    mouseup 1 sleep 0.05 mousemove --window "$window" "$aside_x" "$aside_y"
  # With the cursor out of the way, the peg is seen in its hole.
  await_pixel "$5" "$6" "$Red" 1
}

# tap X Y CHECK...: a press and release at once on (X, Y); true when CHECK (a command) then
# holds.
tap() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  shift 2
  "$@"
}

# The board's places, as the game gives them.
read -r pin_x pin_y < <(where "board 2 2" "pin black")
read -r title_x title_y < <(where "board 2 2" "title")
prompt=$(place "board 2 2" prompt)
for attempt in $(seq 12); do
  # Where the attempt's row shows its pegs and the answer's first pin.
  read -r pin1_x pin1_y < <(place "board 2 2" "row $attempt pin 1")
  for hole in 1 2; do
    { read -r from_x from_y && read -r _ && read -r to_x to_y; } < \
      <(where "board 2 2" "drag colour 1 to hole $hole row $attempt")
    read -r shown_x shown_y < <(place "board 2 2" "row $attempt hole $hole")
    drags=$((drags + 1))
    if quick_drag "$from_x" "$from_y" "$to_x" "$to_y" "$shown_x" "$shown_y"; then
      drags_taken=$((drags_taken + 1))
    else
      echo "attempt $attempt: the drag to $hole was not taken"
      # The peg flies back; then it is placed slowly.
      sleep 1.5
      place_peg "$from_x" "$from_y" "$to_x" "$to_y" "$shown_x" "$shown_y" ||
        fail "attempt $attempt: no peg could be placed"
    fi
  done
  # The pegs went into the attempt's own row (the entry of the next one starts with its first
  # peg), and the answer's prompt is up: the title button ends it.
  await_entry "$attempt" 1 || fail "attempt $attempt: the pegs were not entered on its row"
  # shellcheck disable=SC2086
  answer_prompt=$(region $prompt)
  taps=$((taps + 1))
  if tap "$pin_x" "$pin_y" await_pixel "$pin1_x" "$pin1_y" "$Black" 3; then
    taps_taken=$((taps_taken + 1))
  else
    echo "attempt $attempt: the tap on the black pin source was not taken"
    at "$pin_x" "$pin_y"
    xdotool mousedown 1 sleep 0.1 mouseup 1
    await_pixel "$pin1_x" "$pin1_y" "$Black" 3 || fail "attempt $attempt: no pin could be taken"
  fi
  titles=$((titles + 1))
  # shellcheck disable=SC2086
  if tap "$title_x" "$title_y" await_change $prompt 2 "$answer_prompt"; then
    titles_taken=$((titles_taken + 1))
  else
    echo "attempt $attempt: the tap on the title button was not taken"
    at "$title_x" "$title_y"
    xdotool mousedown 1 sleep 0.1 mouseup 1
    # shellcheck disable=SC2086
    await_change $prompt 2 "$answer_prompt" || fail "attempt $attempt: the answer did not end"
  fi
  running || break
done

echo "taps on the pin source taken: $taps_taken of $taps"
echo "taps on the title button taken: $titles_taken of $titles"
echo "drags that move at once taken: $drags_taken of $drags"
[ "$taps_taken" -eq 12 ] || fail "taps on the pin source were lost"
[ "$titles_taken" -eq 12 ] || fail "taps on the title button were lost"
[ "$drags_taken" -eq 24 ] || fail "drags were lost"

wmctrl -i -c "$window"
finish 5
[ "$rc" -eq 1 ] || fail "exit code $rc after closing, not 1"
[ -s "$work/mouse.err" ] && fail "wrote to stderr: $(head -c 2000 "$work/mouse.err")"

cases_end
