#!/usr/bin/env bash
# What the headless runner tells with --where, each row a screen, a line or a place, and the
# lines it must print: the coordinate lines of a line in the game's terms, the point or area of a
# place, and both in a window whose picture fills a rectangle (here at twice the size, beside a
# bar of 100 pixels on the left), as the window tests aim and look with them.
#
# where.sh RUNNER
set -uo pipefail
runner=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"

# row SCREEN LINE PICTURE EXPECTED: --where SCREEN LINE (with --picture PICTURE unless it is "-")
# prints EXPECTED, its lines joined with ";", and ends with 0.
row() {
  local screen=$1 line=$2 picture=$3 expected=$4 printed rc
  local in=
  [ "$picture" = - ] || in=" in the picture $picture"
  case_start "$screen: $line$in"
  if [ "$picture" = - ]; then
    printed=$("$runner" --where "$screen" "$line" 2>&1)
  else
    printed=$("$runner" --where "$screen" "$line" --picture "$picture" 2>&1)
  fi
  rc=$?
  printed=$(printf '%s' "$printed" | paste -sd ';')
  [ "$rc" -eq 0 ] || fail "status $rc, not 0"
  [ "$printed" = "$expected" ] || fail "printed \"$printed\", not \"$expected\""
}

row "board 4 6" "drag colour 1 to hole 3 row 0" - \
  "move 25 410;press left;move 205 230;move 385 50;release left"
row "board 4 6" "row 0 hole 3" - "point 380 50"
row "board 4 6" "row 12 hole 4" - "point 410 90"
row "board 2 2" "row 1 pin 1" - "point 288 420"
row "board 2 2" "row 12 pin 2" - "point 308 90"
row menu prompt - "area 0 0 640 20"
row count number - "area 250 150 390 201"
row "comparison 9 3" number - "area 390 414 106 54"
row "board 2 2" "row 3 pin 1" "100 0 1280 960" "point 676 720"
row "board 2 2" "drag colour 1 to hole 1 row 3" "100 0 1280 960" \
  "move 150 820;press left;move 460 770;move 770 720;release left"
row menu prompt "100 0 1280 960" "area 100 0 1280 40"
row menu "choose menu 7" "0 0 640 480" "move 100 420;press left;release left"
row monitor "pixel 119 239" "140 60 1280 960" "point 378 538"
row monitor "pixel 0 479" - "point 0 479"

cases_end
