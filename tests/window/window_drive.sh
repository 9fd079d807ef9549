# Sourced after window_session.sh: drives the game in its window at scale 1, knowing which screen
# is up from what the game tells of its screens (--screens), and brings it to each state a user
# can be in (`reach_STATE`, false when the game did not get there). Set `window` to the game's
# window first. The game runs at scale 1, so that the window's pixels are the game's.
window=

# Palette entries as the window shows them.
Box=AAAAAA        # 8: a box that can be chosen
Black=000000      # 0
Red=AA0000        # 1: the first peg of the colour column

# Where the pointer rests out of the way of the board's rows, and a drop far from every hole.
Aside="200 240"
FarOff="600 100"

at() { xdotool mousemove --window "$window" "$1" "$2"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# pixel X Y: the colour the window shows at (X, Y), as six hex digits.
pixel() {
  import -window "$window" -depth 8 -crop "1x1+$1+$2" txt:- 2>/dev/null |
    grep -o '#[0-9A-F]\{6\}' | tr -d '#'
}

# await_pixel X Y COLOUR SECONDS: true once the window shows COLOUR at (X, Y); with !COLOUR, once
# it shows any other.
await_pixel() {
  local deadline=$(($(now_ms) + $4 * 1000)) seen
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    seen=$(pixel "$1" "$2")
    if [ "${3:0:1}" = '!' ]; then
      [ -n "$seen" ] && [ "$seen" != "${3:1}" ] && return 0
    else
      [ "$seen" = "$3" ] && return 0
    fi
    sleep 0.05
  done
  return 1
}

# where SCREEN LINE: the points, one "X Y" a line, that the pointer moves to for LINE, a line in
# the game's terms ("choose menu 2", "drag colour 1 to hole 3 row 0"), on SCREEN ("menu",
# "board 4 6"), at the places the game's screens give.
where() { "$headless" --where "$1" "$2" | awk '$1 == "move" { print $2, $3 }'; }

# place SCREEN PLACE: where PLACE of SCREEN ("row 3 pin 1", "prompt") lies, "X Y" for a point, "X Y
# W H" for an area.
place() { "$headless" --where "$1" "$2" | awk '$1 == "point" || $1 == "area" { $1 = ""; print substr($0, 2) }'; }

# choose LINE NEXT...: clicks where LINE, a choice in the game's terms, points on the screen shown
# now, until the screen NEXT is shown. Each screen is waited for before its click, so a click is
# repeated only when nothing came of it; a click that brought another screen is a failure.
choose() {
  local line=$1 try seen x y
  shift
  read -r x y < <(where "$(last_screen)" "$line") || return 1
  for try in 1 2 3; do
    seen=$(screens_seen)
    click "$x" "$y"
    await_screen "$*" 5 "$seen" && return 0
    [ "$(screens_seen)" -gt "$seen" ] && return 1
  done
  return 1
}

# place_peg FROM_X FROM_Y X Y SHOWN_X SHOWN_Y: drags the peg at (FROM_X, FROM_Y) of the colour
# column into the hole at (X, Y) and checks that (SHOWN_X, SHOWN_Y), where the peg in the hole
# shows its colour, is red (the pegs used are); a peg that missed has flown back before the next
# try.
place_peg() {
  local try
  for try in 1 2 3; do
    at "$1" "$2"
    sleep 0.05
    xdotool mousedown 1
    sleep 0.1
    at "$3" "$4"
    sleep 0.1
    xdotool mouseup 1
    sleep 0.1
    # Out of the way: the cursor is drawn over the hole.
    at $Aside
    sleep 0.25
    [ "$(pixel "$5" "$6")" = "$Red" ] && return 0
    sleep 2
  done
  return 1
}

# --- The states, each reached from the start; false when the game did not get there. ---

# secret_of_red HOLES: the secret's row of the board shown filled with red pegs, the first colour.
secret_of_red() {
  local k from_x from_y to_x to_y shown_x shown_y
  for k in $(seq "$1"); do
    { read -r from_x from_y && read -r _ && read -r to_x to_y; } < \
      <(where "$(last_screen)" "drag colour 1 to hole $k row 0")
    read -r shown_x shown_y < <(place "$(last_screen)" "row 0 hole $k")
    place_peg "$from_x" "$from_y" "$to_x" "$to_y" "$shown_x" "$shown_y" || return 1
  done
}

# The calibration is over and the monitor-type screen waits for its click.
reach_monitor() { await_screen monitor 20; }
reach_menu() { reach_monitor && choose "choose monitor colour" menu; }
# The difficulty grid, after the one-player item.
reach_difficulty() { reach_menu && choose "choose menu 1" difficulty; }
# The board of 4 holes and 6 colours, after the one-player item.
reach_board() { reach_difficulty && choose "choose size 4 6" board 4 6; }
# The names screen of the match.
reach_names() { reach_menu && choose "choose menu 6" names; }
# The intro card, once "Hit Mouse-Right" creeps while the intro tune plays.
reach_intro() { await_screen intro 20 && sleep 6.5; }
# A red peg taken from the colour column, held and moved with the left button down.
reach_drag() {
  reach_board || return 1
  local from_x from_y step
  read -r from_x from_y < <(where "board 4 6" "drag colour 1 to hole 1 row 1")
  at "$from_x" "$from_y"
  sleep 0.05
  xdotool mousedown 1
  for step in 1 2 3 4; do
    sleep 0.05
    at $((from_x + 40 * step)) $((from_y - 30 * step))
  done
  sleep 0.2
}
# A peg dropped far from its hole, on its flight back to the colour column (about 1.4 s).
reach_flight() {
  reach_drag || return 1
  at $FarOff
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}
# The jingle after the computer has broken the code 1 1 with strategy 2 on 2 holes and 2
# colours: the first tone longer than a click's (96 ms) is the jingle.
reach_jingle() {
  reach_menu && choose "choose menu 3" difficulty && choose "choose size 2 2" board 2 2 &&
    secret_of_red 2 || return 1
  local deadline=$(($(now_ms) + 30000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    "$probe" "$sound" 48000 | awk '$2 > 250 { found = 1 } END { exit !found }' && {
      sleep 0.2
      return 0
    }
    sleep 0.1
  done
  return 1
}
# strategy2_plays HOLES COLOURS: strategy 2 playing against a secret of red pegs, 1.5 s after the
# secret was entered: the pegs of its first guess fly, and it searches between its guesses.
strategy2_plays() {
  local holes=$1 colours=$2
  reach_menu && choose "choose menu 3" difficulty &&
    choose "choose size $holes $colours" board "$holes" "$colours" && secret_of_red "$holes" ||
    return 1
  sleep 1.5
}
# At the largest size, where a search can take seconds.
reach_computer_play() { strategy2_plays 10 10; }
# Six pegs fly for a guess of 6 holes, in about 6 s.
reach_computer_play_6x8() { strategy2_plays 6 8; }
# await_geometry WxH: true once the window has that size (5 s at most).
await_geometry() {
  local try
  for try in $(seq 100); do
    xdotool getwindowgeometry "$window" | grep -q "Geometry: $1\$" && return 0
    sleep 0.05
  done
  return 1
}

# region X Y W H: a digest of what the window shows in that rectangle.
region() {
  import -window "$window" -depth 8 -crop "$3x$4+$1+$2" rgb:- 2>/dev/null | md5sum
}

# await_change X Y W H SECONDS BEFORE: true once the rectangle shows something other than BEFORE
# (a digest from `region`).
await_change() {
  local deadline=$(($(now_ms) + $5 * 1000))
  while running && [ "$(now_ms)" -lt "$deadline" ]; do
    [ "$(region "$1" "$2" "$3" "$4")" != "$6" ] && return 0
    sleep 0.02
  done
  return 1
}

# count_digit D: clicks digit D on the game-count pad until the count shown has changed.
count_digit() {
  local before try x y number
  read -r x y < <(where count "count $1")
  number=$(place count number)
  # shellcheck disable=SC2086
  before=$(region $number)
  for try in 1 2 3; do
    click "$x" "$y"
    # shellcheck disable=SC2086
    await_change $number 2 "$before" && return 0
  done
  return 1
}

# click_ok: a click on the count pad's "Ok", the place a count ends with.
click_ok() {
  local x y
  read -r x y < <(where count "count 0" | tail -n 1)
  click "$x" "$y"
}

# series_running: the game number of the comparison screen changes, so its series is under way.
series_running() {
  local before number
  number=$(place "$(last_screen)" number)
  # shellcheck disable=SC2086
  before=$(region $number)
  # shellcheck disable=SC2086
  await_change $number 5 "$before"
}

# The count screen of compared strategies on 9 holes and 3 colours, with the largest count,
# 32767, entered.
reach_largest_count() {
  reach_menu && choose "choose menu 4" difficulty && choose "choose size 9 3" count || return 1
  local digit
  for digit in 3 2 7 6 7; do
    count_digit "$digit" || return 1
  done
}
# The series of those 32767 games, seen running on the screen before anything is done to it.
# It lasts about a second or more on the development machine; what must act while it runs
# acts at once.
reach_comparison() {
  reach_largest_count && click_ok && await_screen "comparison 9 3" 5 && series_running
}
# The same series with the right button pressed at once after "Ok" and held: whenever the
# series' first search begins, however fast the machine, the button is already down.
reach_comparison_right_held() {
  reach_largest_count && click_ok && xdotool mousedown 3
}
# "Hit right key of mouse", after a comparison of no games at all.
reach_hit_right() {
  reach_menu && choose "choose menu 4" difficulty && choose "choose size 2 2" count &&
    click_ok && await_screen "comparison 2 2" 5
}
# The end card after "Quit to DOS", waiting for the right button while the end tune plays.
reach_end_card() { reach_menu && choose "choose menu 7" end && sleep 0.5; }
