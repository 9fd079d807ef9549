#!/usr/bin/env bash
# One seed of random play, fingerprinted: the actions it chose, with their times, hash to the
# value stored here with every compiler and standard library the project builds with. A change
# that makes a seed play another run (the order of two draws, a distribution of <random>) fails
# it; a change to what the game does on the screen may too, and then the stored value is made
# anew, once the runs are known to be the same on every build.
#
# fingerprint.sh RUNNER
set -uo pipefail
runner=$1
seed=8
events=4000
expected=4220f6cc4f62eb346431c1397c560b13890a3b12d69fbbc7a15e8ec4ed96e24f

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$runner" --monkey "$seed" --events "$events" --trace "$work/trace" -- introoff \
  >/dev/null 2>"$work/err"
rc=$?
if [ "$rc" -ne 3 ]; then
  echo "FAIL: seed $seed ended with status $rc, not 3 (all its actions played)"
  cat "$work/err"
  exit 1
fi
grep ' monkey ' "$work/trace" >"$work/actions"
found=$(sha256sum <"$work/actions" | cut -d' ' -f1)
if [ "$found" != "$expected" ]; then
  echo "FAIL: seed $seed played another run: fingerprint $found, not $expected"
  echo "Its first actions:"
  head -n 20 "$work/actions"
  exit 1
fi
echo "seed $seed: $(wc -l <"$work/actions") actions, fingerprint as stored"
