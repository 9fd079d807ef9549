#!/usr/bin/env bash
# Random play on the headless runner: each seed plays EVENTS actions, with the intro for odd seeds
# and without it for even ones. A run passes when the program ends by one of its own ways out
# (0 or 1) or plays all its actions (3), with nothing on stderr but the monkey's report: no crash,
# no sanitizer report, no hang (status 5). Between them the seeds must start and finish every
# activity of the menu, and the same seed must give the same run.
#
# run_monkey.sh RUNNER EVENTS SEED...
set -uo pipefail

runner=$1
events=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A sanitizer report must not pass for one of the program's own exit codes.
export ASAN_OPTIONS=exitcode=86:abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:exitcode=87:print_stacktrace=1

failures=0
started=(0 0 0 0 0 0 0 0)
finished=(0 0 0 0 0 0 0 0)

for seed in "$@"; do
  args=()
  [ $((seed % 2)) -eq 0 ] && args=(introoff)
  "$runner" --monkey "$seed" --events "$events" -- "${args[@]}" >"$work/out" 2>"$work/err"
  rc=$?
  report=$(grep '^monkey: ' "$work/err")
  others=$(grep -v '^monkey: ' "$work/err")
  echo "${report:-seed $seed: no report}"
  case $rc in
    0 | 1 | 3) ;;
    *)
      echo "FAIL: seed $seed ended with status $rc"
      failures=$((failures + 1))
      ;;
  esac
  if [ -n "$others" ] || [ -z "$report" ]; then
    echo "FAIL: seed $seed wrote to stderr:"
    head -n 40 "$work/err"
    failures=$((failures + 1))
  fi
  if [ "$failures" -ne 0 ]; then
    echo "replay: $runner --monkey $seed --events $events --trace trace.txt -- ${args[*]}"
    break
  fi
  for kind in started finished; do
    counts=$(sed -n "s/.*items $kind\([^;]*\);.*/\1/p; s/.*; $kind\([^;]*\);.*/\1/p" <<<"$report" |
      head -n 1)
    for pair in $counts; do
      item=${pair%%:*}
      if [ "$kind" = started ]; then
        started[item]=$((started[item] + ${pair#*:}))
      else
        finished[item]=$((finished[item] + ${pair#*:}))
      fi
    done
  done
done

if [ "$failures" -eq 0 ]; then
  echo "activities started: ${started[*]:1:7}; finished: ${finished[*]:1:7}"
  for item in 1 2 3 4 5 6; do
    if [ "${finished[item]}" -eq 0 ]; then
      echo "FAIL: no seed finished menu item $item"
      failures=$((failures + 1))
    fi
  done

  # The same seed plays the same run.
  first=$1
  "$runner" --monkey "$first" --events "$events" --trace "$work/a" -- >/dev/null 2>&1
  "$runner" --monkey "$first" --events "$events" --trace "$work/b" -- >/dev/null 2>&1
  if ! cmp -s "$work/a" "$work/b"; then
    echo "FAIL: seed $first played two different runs"
    failures=$((failures + 1))
  fi
fi

[ "$failures" -eq 0 ] && echo "monkey: all runs passed"
exit $((failures != 0))
