# Sourced by the test scripts: what a script checks comes in cases, each with a name, and each
# case ends with one line that says how it came out, "ok: NAME" or "FAILED: NAME"; the script
# ends with the count of cases and of those that failed.
#
#   case_start NAME   a case begins (and the one before it ends)
#   fail WHY...       the case under way fails; why is printed at once, before its line
#   section TITLE     the case under way ends, and a title for the cases after it is printed
#   cases_end         the last case ends, and the script: status 0 when every case passed, else 1
#
# What fails before the first case fails a case of its own, "setting up".

case_name=
case_failed=0
cases_run=0
cases_failed=0

# Ends the case under way, if one is, with its line.
case_close() {
  [ -n "$case_name" ] || return 0
  cases_run=$((cases_run + 1))
  if [ "$case_failed" -ne 0 ]; then
    cases_failed=$((cases_failed + 1))
    echo "FAILED: $case_name"
  else
    echo "ok: $case_name"
  fi
  case_name=
  case_failed=0
}

case_start() {
  case_close
  case_name=$1
}

section() {
  case_close
  echo "== $1"
}

fail() {
  [ -n "$case_name" ] || case_name="setting up"
  echo "  FAIL: $*"
  case_failed=1
}

cases_end() {
  case_close
  echo "$cases_run cases, $cases_failed failed"
  [ "$cases_failed" -eq 0 ] && exit 0
  exit 1
}
