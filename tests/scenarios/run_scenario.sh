#!/usr/bin/env bash
# Runs one scenario through the headless runner and checks what its "#?" lines expect.
#
#   run_scenario.sh RUNNER PNG_SAME GOLDEN_DIR SCENARIO
#
# A scenario is a runner script whose "#?" lines (comments to the runner) say what to expect:
#   #? args ARGS...      runner options and program arguments (before the script's own --script)
#   #? exit N            the exit status (default 0)
#   #? trace TEXT        a trace line, after its time, contains TEXT; these are met in order
#   #? no-trace TEXT     no trace line contains TEXT
#   #? stdout TEXT       the text screen shows a line containing TEXT
#   #? stderr TEXT       the runner's error output contains TEXT
#   #? golden NAME.png   the script's "shot NAME.png" is exactly tests/golden/NAME.png
#                        (VK_UPDATE_GOLDEN=1 makes the shot the new golden image)
set -uo pipefail
runner=$1 png_same=$2 golden_dir=$3 scenario=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$scenario" "$work/script"
cd "$work" || exit 1

args=()
expected_exit=0
while IFS= read -r line; do
  case $line in
    "#? args "*) read -r -a more <<<"${line#\#? args }"; args+=("${more[@]}") ;;
    "#? exit "*) expected_exit=${line#\#? exit } ;;
  esac
done <script

"$runner" --script script --trace trace "${args[@]}" </dev/null >stdout 2>stderr
status=$?

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

[ "$status" -eq "$expected_exit" ] || fail "exit status $status, expected $expected_exit"

touch trace
sed 's/^[0-9]* //' trace >events
position=0
while IFS= read -r line; do
  case $line in
    "#? trace "*)
      want=${line#\#? trace }
      found=$(tail -n +"$((position + 1))" events | grep -nF -m1 -- "$want" | cut -d: -f1)
      if [ -z "$found" ]; then
        fail "no trace line with \"$want\" after line $position"
      else
        position=$((position + found))
      fi
      ;;
    "#? no-trace "*)
      want=${line#\#? no-trace }
      ! grep -qF -- "$want" events || fail "a trace line has \"$want\""
      ;;
    "#? stdout "*) grep -qF -- "${line#\#? stdout }" stdout || fail "stdout lacks \"${line#\#? stdout }\"" ;;
    "#? stderr "*) grep -qF -- "${line#\#? stderr }" stderr || fail "stderr lacks \"${line#\#? stderr }\"" ;;
    "#? golden "*)
      name=${line#\#? golden }
      if [ "${VK_UPDATE_GOLDEN:-}" = 1 ]; then cp "$name" "$golden_dir/$name"; fi
      if ! "$png_same" "$name" "$golden_dir/$name"; then
        cp "$name" "$golden_dir/${name%.png}-actual.png" 2>/dev/null
        fail "$name differs from its golden image (see ${name%.png}-actual.png beside it)"
      fi
      ;;
  esac
done <script

if [ "$failed" -ne 0 ]; then
  echo "--- stdout"; cat stdout
  echo "--- stderr"; cat stderr
  echo "--- trace"; cat trace
  exit 1
fi
