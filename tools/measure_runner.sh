#!/usr/bin/env bash
# The whole program against the engine alone: a series of 32767 compared games, at 4 holes x 6
# colours unless --size says otherwise, played by the headless runner from a user's clicks (the
# count and "Ok": the table drawn after every game, the right button looked at in every search),
# and the same number of games from the same seed by the lab tool on one thread. Both on one
# core, the best of three runs each, and the ratio runner / lab. (The runner draws the frames'
# twelve colours before its first secret, so the games are as many and alike, not the same.)
# --quick plays 300 games once each, only to show that the tool still works.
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
games=32767 runs=3
[ "$quick" = 1 ] && games=300 runs=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/compare.script
printf '%s\n' 'choose monitor colour' 'await Quit to DOS' 'choose menu 4' 'await level' \
  "choose size $holes $colours" 'await games ?' "count $games" 'await Hit right key of mouse' \
  'press right' 'release right' 'await Quit to DOS' 'choose menu 7' >"$script"
# The first core this shell may run on.
core=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/[,-].*//') || core=
pin=()
[ -n "$core" ] && pin=(taskset -c "$core")

# best COMMAND...: the least real time of $runs runs, in seconds; each must end with status 0.
best() {
  local least= seconds began status i
  for i in $(seq "$runs"); do
    began=$EPOCHREALTIME
    status=0
    "${pin[@]}" "$@" >/dev/null 2>"$work/err" || status=$?
    seconds=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
    if [ "$status" != 0 ]; then
      echo "$* ended with status $status: $(head -c 300 "$work/err")" >&2
      exit 1
    fi
    if [ -z "$least" ] || awk -v a="$seconds" -v b="$least" 'BEGIN { exit !(a < b) }'; then
      least=$seconds
    fi
  done
  echo "$least"
}
played=$(best "$runner" --seed 5 --script "$script" -- introoff endoff)
alone=$(best "$lab" compare --holes "$holes" --colours "$colours" --games "$games" --seed 5 \
  --jobs 1)
awk -v r="$played" -v l="$alone" -v g="$games" -v n="$runs" -v c="${core:-any}" \
  -v size="$holes x $colours" 'BEGIN {
  printf "%d compared games at %s on core %s, the best of %d: the runner %.3f s, the lab %.3f s,",
    g, size, c, n, r, l
  printf " %.2fx\n", (l > 0 ? r / l : 0) }'
