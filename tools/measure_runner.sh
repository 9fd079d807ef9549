#!/usr/bin/env bash
# The whole program against the engine alone: a series of 32767 compared games, at 4 holes x 6
# colours unless --size says otherwise, played by the headless runner from a user's clicks (the
# count and "Ok": the table drawn after every game, the right button looked at in every search),
# and the same number of games from the same seed by the lab tool on one thread. Both on one
# core, five runs of each, one after the other in turn, so that a change in the machine's speed
# reaches both alike: the best time of each, and the median of the five ratios runner / lab.
# (The runner draws the frames' twelve colours before its first secret, so the games are as many
# and alike, not the same.) --quick plays 300 games once each, only to show that the tool still
# works.
#
# tools/measure_runner.sh [--quick] [--size HOLES COLOURS] [BUILD_DIR]
#   (default build/release, built if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0 holes=4 colours=6
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1 ;;
    --size)
      holes=$2 colours=$3
      shift 2
      ;;
    *) break ;;
  esac
  shift
done
build=${1:-$root/build/release}
runner=$build/shell/vorlen-kesh-headless
lab=$build/tools/lab/vorlen-kesh-lab
if [ ! -x "$runner" ] || [ ! -x "$lab" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target vorlen-kesh-headless vorlen-kesh-lab >/dev/null
fi
games=32767 runs=5
[ "$quick" = 1 ] && games=300 runs=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/compare.script
printf '%s\n' 'choose monitor colour' 'await Quit to DOS' 'choose menu 4' 'await level' \
  "choose size $holes $colours" 'await games ?' "count $games" 'await Hit right key of mouse' \
  'press right' 'release right' 'await Quit to DOS' 'choose menu 7' >"$script"
# The last core this shell may run on: the first is where the machine's own work lands most.
core=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/.*[,-]//') || core=
pin=()
[ -n "$core" ] && pin=(taskset -c "$core")

# timed COMMAND...: the real time of one run, in seconds; it must end with status 0.
timed() {
  local began status=0
  began=$EPOCHREALTIME
  "${pin[@]}" "$@" >/dev/null 2>"$work/err" || status=$?
  if [ "$status" != 0 ]; then
    echo "$* ended with status $status: $(head -c 300 "$work/err")" >&2
    exit 1
  fi
  awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }'
}
for i in $(seq "$runs"); do
  played=$(timed "$runner" --seed 5 --script "$script" -- introoff endoff)
  alone=$(timed "$lab" compare --holes "$holes" --colours "$colours" --games "$games" --seed 5 \
    --jobs 1)
  echo "$played $alone"
done >"$work/times"
sort -n -k1,1 "$work/times" | awk -v g="$games" -v n="$runs" -v c="${core:-any}" \
  -v size="$holes x $colours" '
  { r[NR] = $1; l[NR] = $2; q[NR] = ($2 > 0 ? $1 / $2 : 0) }
  END {
    best_r = r[1]; best_l = l[1]
    for (i = 1; i <= NR; ++i) if (l[i] < best_l) best_l = l[i]
    # The median ratio: the ratios sorted by insertion, NR is small.
    for (i = 2; i <= NR; ++i) { v = q[i]; j = i - 1; while (j >= 1 && q[j] > v) { q[j + 1] = q[j]; --j } q[j + 1] = v }
    printf "%d compared games at %s on core %s, %d runs each in turn: the runner %.3f s, the lab %.3f s at best;", g, size, c, n, best_r, best_l
    printf " runner / lab %.2fx (the median of the runs)\n", q[int((NR + 1) / 2)] }'
