#!/usr/bin/env bash
# Every text the real screens draw fits the screen: each scenario is played, and a few seeds of
# random play, and every `textbox` line of their traces (the box a text takes in its style, and
# the viewport it was drawn in) must lie on the 640 x 480 screen, and inside its viewport when the
# viewport clips. The intro's "Hit Mouse-Right" is the one text meant to cross the edge: it creeps
# in from beyond the right of the screen, cut off by the card's viewport.
#
# text_boxes.sh RUNNER SCENARIO...
set -uo pipefail
runner=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
runs=0
boxes=0

# check NAME TRACE: the boxes of one run.
check() {
  local name=$1 trace=$2
  runs=$((runs + 1))
  touch "$trace"  # a script refused before the program starts leaves none
  boxes=$((boxes + $(grep -c ' textbox ' "$trace")))
  awk -v name="$name" '
    / textbox / {
      l = $3; t = $4; r = $5; b = $6; clip = $7; vl = $8; vt = $9; vr = $10; vb = $11
      creeping = index(previous, "\"Hit Mouse-Right\"") > 0
      outside = l < 0 || t < 0 || r > 639 || b > 479
      cut = clip == "clip" && (l < vl || t < vt || r > vr || b > vb)
      if ((outside || cut) && !creeping) {
        print "FAIL: " name ": " previous " takes " l " " t " " r " " b \
              (outside ? ", off the screen" : ", outside its viewport " vl " " vt " " vr " " vb)
        bad = 1
      }
    }
    { previous = $0 }
    END { exit bad }' "$trace" || failures=$((failures + 1))
}

for scenario in "$@"; do
  name=$(basename "$scenario" .scenario)
  read -r -a args <<<"$(grep -m 1 '^#? args ' "$scenario" | sed 's/^#? args //')"
  "$runner" --boxes --script "$scenario" --trace "$work/$name.trace" "${args[@]}" \
    </dev/null >/dev/null 2>&1
  check "$name" "$work/$name.trace"
done
for seed in 3 4 8 11; do
  args=()
  [ $((seed % 2)) -eq 0 ] && args=(introoff)
  "$runner" --boxes --monkey "$seed" --events 3000 --trace "$work/monkey-$seed.trace" -- \
    "${args[@]}" \
    >/dev/null 2>&1
  check "random play, seed $seed" "$work/monkey-$seed.trace"
done

if [ "$boxes" -lt 1000 ]; then
  echo "FAIL: only $boxes texts were drawn in $runs runs: the traces have no boxes"
  failures=$((failures + 1))
fi
if [ "$failures" -gt 0 ]; then
  echo "$failures of $runs runs drew a text off its place"
  exit 1
fi
echo "Each of the $boxes texts drawn in $runs runs fits the screen"
