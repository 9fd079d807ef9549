#!/usr/bin/env bash
# vorlen-kesh's command line as the program runs it: --help and --version print and end with 0;
# a --scale it cannot take is refused with one line on stderr and status 2, before anything
# starts (with no display, a game that started would end with "Graphics error:" and 1).
#
# command_line.sh VORLEN_KESH
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run ARGS...: runs the game with no display; its status in $rc, its output in the work folder.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$game" "$@" >"$work/out" 2>"$work/err"
  rc=$?
}

run --help
[ "$rc" -eq 0 ] || fail "--help: status $rc, not 0"
grep -q '^Usage: vorlen-kesh ' "$work/out" || fail "--help: no usage on stdout"
[ -s "$work/err" ] && fail "--help: wrote on stderr"

run introoff --version --scale 0
[ "$rc" -eq 0 ] || fail "--version: status $rc, not 0"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "--version: not one line"
grep -Eq '^The Ultimate Vorlen Kesh [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" ||
  fail "--version: printed $(head -c 200 "$work/out")"

long=$(head -c 100000 /dev/zero | tr '\0' 9)
bad_scales=(
  "--scale 0" "--scale 17" "--scale -1" "--scale 1.5" "--scale abc" "--scale 99999999999999999999"
  "--scale=" "--scale=0" "--scale=abc" "introoff --scale"
)
check_refused() {
  local what=$1
  [ "$rc" -eq 2 ] || fail "$what: status $rc, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: stderr has $(wc -l <"$work/err") lines, not 1"
  grep -q '^vorlen-kesh: --scale needs a whole number from 1 to 16' "$work/err" ||
    fail "$what: stderr says $(head -c 200 "$work/err")"
  LC_ALL=C tr -d '\n' <"$work/err" | LC_ALL=C grep -q '[[:cntrl:]]' &&
    fail "$what: a control character on stderr"
  [ -s "$work/out" ] && fail "$what: wrote on stdout"
}
for words in "${bad_scales[@]}"; do
  read -r -a args <<<"$words"
  run "${args[@]}"
  check_refused "$words"
done
run --scale ""
check_refused "an empty --scale"
run --scale $'2\n\e[2J'
check_refused "a --scale with a newline and an escape"
grep -qF '"2\x0a\x1b[2J"' "$work/err" || fail "the value is not shown escaped: $(cat "$work/err")"
run endoff --scale "$long"
check_refused "a --scale of 100000 digits"
[ "$(wc -c <"$work/err")" -lt 100100 ] || fail "a refusal of $(wc -c <"$work/err") bytes"

[ "$failures" -eq 0 ] || exit 1
echo "The command line: all checks passed"
