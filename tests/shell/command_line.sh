#!/usr/bin/env bash
# vorlen-kesh's command line as the program runs it: --help and --version print and end with 0;
# a --scale or --filter it cannot take is refused with one line on stderr and status 2, before
# anything starts (with no display, a game that started would end with "Graphics error:" and 1).
# The settings file as a run with no display meets it: --save writes it (merged over what it
# holds), other options leave it alone, a damaged one costs one line, and without a home there is
# none.
#
# command_line.sh VORLEN_KESH
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"

# run ARGS...: runs the game with no display and its settings in the work folder; its status in
# $rc, its output in the work folder.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" \
    timeout 20 "$game" "$@" \
    >"$work/out" 2>"$work/err"
  rc=$?
}

case_start "--help"
run --help
[ "$rc" -eq 0 ] || fail "--help: status $rc, not 0"
grep -q '^Usage: vorlen-kesh ' "$work/out" || fail "--help: no usage on stdout"
[ -s "$work/err" ] && fail "--help: wrote on stderr"

case_start "--version"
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
  case_start "$words"
  read -r -a args <<<"$words"
  run "${args[@]}"
  check_refused "$words"
done
case_start "an empty --scale"
run --scale ""
check_refused "an empty --scale"
case_start "a --scale with a newline and an escape"
run --scale $'2\n\e[2J'
check_refused "a --scale with a newline and an escape"
grep -qF '"2\x0a\x1b[2J"' "$work/err" || fail "the value is not shown escaped: $(cat "$work/err")"
case_start "a --scale of 100000 digits"
run endoff --scale "$long"
check_refused "a --scale of 100000 digits"
[ "$(wc -c <"$work/err")" -lt 100100 ] || fail "a refusal of $(wc -c <"$work/err") bytes"

bad_filters=("--filter" "--filter=" "--filter smooth" "--filter Sharp" "--filter=none" "--save --filter")
for words in "${bad_filters[@]}"; do
  case_start "$words"
  read -r -a args <<<"$words"
  run "${args[@]}"
  [ "$rc" -eq 2 ] || fail "$words: status $rc, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$words: stderr has $(wc -l <"$work/err") lines, not 1"
  grep -q '^vorlen-kesh: --filter needs whole or sharp' "$work/err" ||
    fail "$words: stderr says $(head -c 200 "$work/err")"
  [ -e "$work/config" ] && fail "$words: a refused command line made the settings folder"
done

# A --screens file that cannot be written is refused before the game starts.
case_start "an unwritable --screens file"
run --screens "$work/no/such/folder/screens"
[ "$rc" -eq 2 ] || fail "an unwritable --screens file: status $rc, not 2"
grep -qx "vorlen-kesh: --screens: .*no/such/folder/screens: No such file or directory" \
  "$work/err" || fail "an unwritable --screens file: stderr says $(head -c 300 "$work/err")"

settings=$work/config/vorlen-kesh/settings.ini
# The game started and found no screen: status 1, "Graphics error:", and no other line on stderr
# than those given.
check_started() {
  local what=$1
  shift
  [ "$rc" -eq 1 ] || fail "$what: status $rc, not 1"
  grep -q 'Graphics error:' "$work/out" "$work/err" || fail "$what: the game did not start"
  diff <([ $# -eq 0 ] || printf '%s\n' "$@") <(grep -v 'Graphics error:' "$work/err") >/dev/null ||
    fail "$what: stderr says $(head -c 300 "$work/err"), not $*"
}
# has KEY=VALUE...: the settings file holds each of these lines.
has() {
  local line
  for line in "$@"; do
    grep -qxF "$line" "$settings" || fail "the settings file lacks $line: $(cat "$settings" 2>&1)"
  done
}

case_start "--save makes the file"
run --save --scale 3 --filter=sharp --mute introoff
check_started "--save" "vorlen-kesh: settings saved to $settings"
has fullscreen=false scale=3 filter=sharp mute=true
[ "$(stat -c %a "$work/config")" = 700 ] || fail "the new config folder is not 0700"
case_start "--save merges into the file"
run --save --no-mute
check_started "--save merged" "vorlen-kesh: settings saved to $settings"
has fullscreen=false scale=3 filter=sharp mute=false
case_start "options for one run leave the file"
cp "$settings" "$work/before"
run --fullscreen --scale auto --filter whole --mute
check_started "options for one run"
cmp -s "$settings" "$work/before" || fail "options without --save changed the settings file"

case_start "a bad line of the file"
printf '[window]\nscale=99\nmute=true\n' >"$settings"
run
check_started "a bad line" \
  "vorlen-kesh: $settings: line 2: scale is \"99\", not auto or a whole number from 1 to 16; the line is left out"
case_start "a folder in the file's place"
rm "$settings"
mkdir "$settings"
run --save --mute
check_started "a folder in the file's place" \
  "vorlen-kesh: $settings: a folder, not a file; the default settings are used" \
  "vorlen-kesh: settings not saved to $settings: Is a directory"
rmdir "$settings"
case_start "binary junk in the file"
head -c 3000 /dev/urandom >"$settings"
printf '\0' >>"$settings"
run
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^vorlen-kesh: $settings: not a text file" "$work/err" ||
  fail "binary junk: stderr says $(head -c 300 "$work/err")"

# No home: no settings file, silently; asked to save, one line.
case_start "no home"
nowhere=(env -u DISPLAY -u WAYLAND_DISPLAY -u HOME -u XDG_CONFIG_HOME SDL_AUDIODRIVER=dummy)
"${nowhere[@]}" timeout 20 "$game" >"$work/out" 2>"$work/err"
rc=$?
check_started "no home"
"${nowhere[@]}" timeout 20 "$game" --save --mute >"$work/out" 2>"$work/err"
rc=$?
check_started "no home, --save" \
  "vorlen-kesh: settings not saved: no folder for them (neither XDG_CONFIG_HOME nor HOME is an absolute path)"

cases_end
