#!/usr/bin/env bash
# vorlen-kesh-lab-mpi on four processes of this machine prints what the plain lab prints, but for
# the times and the count of the sets searched, and writes the same tree; skipped (77) where
# there is no mpirun.
#
# mpi_lab.sh VORLEN_KESH_LAB VORLEN_KESH_LAB_MPI
set -uo pipefail
lab=$1 mpi=$2
command -v mpirun >/dev/null 2>&1 || { echo "SKIP: no mpirun"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"

run_as=()
[ "$(id -u)" -eq 0 ] && run_as=(--allow-run-as-root)
# Four processes of one thread each, whatever the cores: the sharing is what is tested. Under
# the sanitizers Open MPI's own memory, which it keeps to the end, is not a leak of the lab's.
mpirun_4() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    timeout 120 mpirun "${run_as[@]}" --oversubscribe -np 4 "$mpi" "$@"
}

# The lines without what no two runs share: the times of the games (in --csv the fields us1, us2
# and each us_), the sets searched and the time.
steady() {
  sed -e 's/, [0-9.]* us per game$//' -e 's/^searched [0-9]* sets of secrets in .*$/searched/' |
    awk -F, -v OFS=, '/^[0-9]+,/ { $7 = ""; $8 = ""; for (i = 10; i <= NF; i += 2) $i = "" } { print }'
}

# same NAME ARGS...: the command's output and status on four processes and on one.
same() {
  local name=$1
  shift
  case_start "$name"
  mpirun_4 "$@" >"$work/$name.mpi" 2>"$work/$name.mpi-err"
  local mpi_rc=$?
  "$lab" "$@" >"$work/$name.plain" 2>"$work/$name.plain-err"
  local plain_rc=$?
  [ "$mpi_rc" -eq "$plain_rc" ] || fail "$name: status $mpi_rc on four processes, $plain_rc alone"
  diff <(steady <"$work/$name.mpi") <(steady <"$work/$name.plain") >"$work/$name.diff" ||
    fail "$name: the outputs differ: $(cat "$work/$name.diff")"
  # mpirun adds lines of its own about a process that ends with a status other than 0.
  diff <(grep '^vorlen-kesh-lab' "$work/$name.mpi-err") "$work/$name.plain-err" >/dev/null ||
    fail "$name: stderr differs: $(cat "$work/$name.mpi-err") / $(cat "$work/$name.plain-err")"
}

same all compare --holes 3 --colours 4 --all --strategies 1,2,parts --seed 3 --jobs 1
same csv compare --holes 3 --colours 3 --all --strategies 1,2,minimax --seed 8 --jobs 1 --csv
same games compare --holes 4 --colours 6 --games 101 --seed 5 --jobs 1
same optimal optimal --holes 3 --colours 6 --jobs 1
same worst optimal --holes 4 --colours 4 --worst 4 --jobs 1
same impossible optimal --holes 3 --colours 3 --worst 2 --jobs 1
same bad compare --holes 11 --colours 4 --all

# The tree is the same file, byte for byte.
case_start "the tree"
mpirun_4 optimal --holes 4 --colours 4 --jobs 1 --tree "$work/mpi.json" >/dev/null
"$lab" optimal --holes 4 --colours 4 --jobs 1 --tree "$work/plain.json" >/dev/null
cmp -s "$work/mpi.json" "$work/plain.json" || fail "the trees differ"
grep -q '"total": 905,' "$work/mpi.json" || fail "the tree's total: $(head -1 "$work/mpi.json")"

cases_end
