#!/usr/bin/env bash
# Runs one scenario through the headless runner and checks what its "#?" lines expect, each line
# a case.
#
#   run_scenario.sh RUNNER PNG_SAME GOLDEN_DIR SCENARIO
#
# A scenario is a runner script whose "#?" lines (comments to the runner) say what to expect:
#   #? args ARGS...      runner options and program arguments (before the script's own --script)
#   #? exit N            the exit status (default 0)
#   #? trace LINE        a trace line is LINE, whole, after its time; these are met in order
#   #? no-trace TEXT     no trace line contains TEXT
#   #? stdout TEXT       the text screen shows a line containing TEXT
#   #? stderr TEXT       the runner's error output contains TEXT
#   #? golden NAME.png   the script's "shot NAME.png" is exactly GOLDEN_DIR/NAME.png; a shot
#                        that differs is written beside it as NAME-actual.png, and one that has
#                        no golden image yet is written there as NAME.png; either way the case
#                        fails (VK_UPDATE_GOLDEN=1 makes every shot its golden image)
set -uo pipefail
runner=$1 png_same=$2 golden_dir=$3 scenario=$4
source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"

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

case_start "exit $expected_exit"
[ "$status" -eq "$expected_exit" ] || fail "exit status $status, expected $expected_exit"

touch trace
sed 's/^[0-9]* //' trace >events
position=0
while IFS= read -r line; do
  case $line in
    "#? trace "*)
      want=${line#\#? trace }
      case_start "trace $want"
      found=$(tail -n +"$((position + 1))" events | grep -nxF -m1 -- "$want" | cut -d: -f1)
      if [ -z "$found" ]; then
        fail "no trace line is \"$want\" after line $position"
      else
        position=$((position + found))
      fi
      ;;
    "#? no-trace "*)
      want=${line#\#? no-trace }
      case_start "no trace $want"
      ! grep -qF -- "$want" events || fail "a trace line has \"$want\""
      ;;
    "#? stdout "*)
      case_start "stdout ${line#\#? stdout }"
      grep -qF -- "${line#\#? stdout }" stdout || fail "stdout lacks \"${line#\#? stdout }\""
      ;;
    "#? stderr "*)
      case_start "stderr ${line#\#? stderr }"
      grep -qF -- "${line#\#? stderr }" stderr || fail "stderr lacks \"${line#\#? stderr }\""
      ;;
    "#? golden "*)
      name=${line#\#? golden }
      case_start "golden $name"
      if [ "${VK_UPDATE_GOLDEN:-}" = 1 ]; then cp "$name" "$golden_dir/$name"; fi
      if [ ! -e "$golden_dir/$name" ]; then
        if cp "$name" "$golden_dir/$name" 2>/dev/null; then
          fail "$name has no golden image: the shot is written as $golden_dir/$name, to be looked at and kept"
        else
          fail "$name has no golden image, and the script took no such shot"
        fi
      elif ! "$png_same" "$name" "$golden_dir/$name"; then
        cp "$name" "$golden_dir/${name%.png}-actual.png" 2>/dev/null
        fail "$name differs from its golden image (see ${name%.png}-actual.png beside it)"
      fi
      ;;
  esac
done <script

if [ "$cases_failed" -ne 0 ] || [ "$case_failed" -ne 0 ]; then
  echo "--- stdout"; cat stdout
  echo "--- stderr"; cat stderr
  echo "--- trace"; cat trace
fi
cases_end
