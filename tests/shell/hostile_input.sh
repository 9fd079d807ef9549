#!/usr/bin/env bash
# Bad input as a hostile or unlucky user gives it, to every program: each row runs one command
# and names the exit status it must end with and what its one line on stderr must say. Nothing
# may end with an uncaught exception (134), a signal, or a success that hides a failure (output
# lost on a full disk, a script that could not be read). Refusals quote the user's text at most
# 80 bytes long. Under a tight memory limit every program ends with its one line and 203, or
# does not start at all; never with an exception.
#
# hostile_input.sh VORLEN_KESH RUNNER LAB [sanitized]
set -uo pipefail
game=$1
runner=$2
lab=$3
build=${4:-plain}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No display and no sound device: nothing here opens a window, whatever the machine has.
unset DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config

source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"

# The longest refusal line: a sentence and two excerpts of the user's text, escaped.
longest_line=1000

# row NAME STATUS PATTERN COMMAND...: runs the command (a program, or to_full or first_line
# before one); it must end with STATUS and write exactly one line on stderr matching PATTERN (an
# extended regular expression), short and without control characters.
row() {
  local name=$1 status=$2 pattern=$3
  shift 3
  case_start "$name"
  if declare -F "$1" >/dev/null; then
    "$@" </dev/null >"$work/out" 2>"$work/err"
  else
    timeout 60 "$@" </dev/null >"$work/out" 2>"$work/err"
  fi
  local rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: status $rc, not $status ($(head -c 300 "$work/err"))"
  local lines
  lines=$(wc -l <"$work/err")
  [ "$lines" -eq 1 ] || fail "$name: $lines lines on stderr, not 1: $(head -c 300 "$work/err")"
  grep -Eq -- "$pattern" "$work/err" || fail "$name: stderr says $(head -c 300 "$work/err")"
  [ "$(head -n 1 "$work/err" | wc -c)" -le "$longest_line" ] ||
    fail "$name: a line of $(head -n 1 "$work/err" | wc -c) bytes"
  LC_ALL=C tr -d '\n' <"$work/err" | LC_ALL=C grep -q '[[:cntrl:]]' &&
    fail "$name: a control character on stderr"
  echo "$name: $rc, $(head -c 160 "$work/err")"
}

# to_full COMMAND...: the command with its standard output on a full disk.
to_full() {
  timeout 60 "$@" >/dev/full
}

# to_leaving_reader COMMAND...: the command with SIGPIPE ignored, its standard output a pipe
# whose reader takes the first line and goes away.
to_leaving_reader() {
  (
    trap '' PIPE
    timeout 60 "$@" | head -n 1 >/dev/null
    exit "${PIPESTATUS[0]}"
  )
}

# first_line COMMAND...: the command with only the first line of its stderr kept (the runner
# adds its usage to a refusal of its options).
first_line() {
  local rc
  timeout 60 "$@" 2>"$work/all-err"
  rc=$?
  head -n 1 "$work/all-err" >&2
  return "$rc"
}

# to_gone_reader COMMAND...: the command with its standard output on a pipe that nothing reads
# any more: a FIFO's reader has closed it before the command starts.
to_gone_reader() {
  local rc
  rm -f "$work/pipe"
  mkfifo "$work/pipe"
  # Opened for reading and writing first, so that opening it to write does not wait.
  exec 7<>"$work/pipe"
  exec 8>"$work/pipe"
  exec 7<&-
  timeout 60 "$@" >&8 8>&-
  rc=$?
  exec 8>&-
  return "$rc"
}

# to_head COMMAND...: the command with its standard output on a pipe to `head -n 1`, which goes
# away after the first line while the command writes on.
to_head() {
  timeout 60 "$@" | head -n 1 >/dev/null
  return "${PIPESTATUS[0]}"
}

# without_stdout COMMAND...: the command with its standard output closed.
without_stdout() {
  timeout 60 "$@" >&-
}

# quiet_row NAME STATUS COMMAND...: runs the command with its stderr closed (and its stdin and
# stdout as a row's); it must end with STATUS. What it would have told goes nowhere: the checks
# after it look at the files it wrote.
quiet_row() {
  local name=$1 status=$2
  shift 2
  case_start "$name"
  timeout 60 "$@" </dev/null >"$work/out" 2>&-
  local rc=$?
  [ "$rc" -eq "$status" ] || fail "$name: status $rc, not $status"
  echo "$name: $rc"
}

# only_trace_lines NAME FILE: every line of FILE is a trace line, its time first.
only_trace_lines() {
  [ -s "$2" ] || fail "$1: the trace is empty"
  local other
  other=$(grep -Evm1 '^[0-9]+ [a-z]+( |$)' "$2")
  [ -z "$other" ] || fail "$1: a line in the trace that is none of its own: $(head -c 200 <<<"$other")"
}

big=$(head -c 130000 /dev/zero | tr '\0' 7)
huge=9223372036854775807
order=(--holes 4 --colours 6 --order 1,2,3,4,5,6)

section "The lab tool"
row "answer beyond the holes" 2 "must be at least 0 and together at most the 4 holes" \
  "$lab" consistent "${order[@]}" --guess "1,1,2,2=$huge,1"
row "answers that wrap when added" 2 "must be at least 0 and together at most" \
  "$lab" consistent "${order[@]}" --guess "1,1,2,2=9223372036854775553,9223372036854775553"
row "answer beyond 64 bits" 2 "must be numbers separated by commas" \
  "$lab" consistent "${order[@]}" --guess "1,1,2,2=99999999999999999999,0"
row "negative answer" 2 "must be at least 0" \
  "$lab" consistent "${order[@]}" --guess "1,1,2,2=-1,1"
row "colour beyond 64 bits" 2 "must be numbers separated by commas" \
  "$lab" consistent "${order[@]}" --guess "1,1,2,99999999999999999999=1,0"
row "holes beyond 64 bits" 2 "^vorlen-kesh-lab: --holes must be a whole number" \
  "$lab" trace --strategy 1 --holes 99999999999999999999 --colours 6 --secret 1,2,3,4
row "holes huge" 2 "^vorlen-kesh-lab: --holes must be from .* not '$huge'" \
  "$lab" trace --strategy 1 --holes "$huge" --colours 6 --secret 1,2,3,4
row "games negative" 2 "^vorlen-kesh-lab: --games must be from 0" \
  "$lab" compare --holes 4 --colours 6 --games -1
row "a 130 KB number" 2 "^vorlen-kesh-lab: --games must be a whole number, not '7+'\.\.\.$" \
  "$lab" compare --holes 4 --colours 6 --games "$big"
row "a 130 KB option" 2 "^vorlen-kesh-lab: unknown option '--7+'\.\.\. for trace$" \
  "$lab" trace "--$big" 1
row "a 130 KB command" 2 "^vorlen-kesh-lab: unknown command '7+'\.\.\. " "$lab" "$big"
row "help to a full disk" 1 "^vorlen-kesh-lab: write error: No space left on device$" \
  to_full "$lab" --help
row "a comparison to a full disk" 1 "^vorlen-kesh-lab: write error: No space left on device$" \
  to_full "$lab" compare --holes 4 --colours 6 --games 3 --seed 1
row "a long comparison to a full disk stops" 1 "^vorlen-kesh-lab: write error: No space left on device$" \
  to_full "$lab" compare --holes 4 --colours 6 --games 100000000 --seed 1 --csv
row "a comparison to a reader that goes away" 1 "^vorlen-kesh-lab: write error: Broken pipe$" \
  to_leaving_reader "$lab" compare --holes 4 --colours 6 --games 100000000 --seed 1 --csv
# The estimate of --all counts the threads that can run at once, not those asked for.
row "every secret with more threads than cores" 2 \
  "^vorlen-kesh-lab: --all would play 134217728 games, about .* with 1 thread \(--jobs 256, but 1 core" \
  taskset -c 0 "$lab" compare --holes 9 --colours 8 --all --strategies 2 --jobs 256
row "every guess above its limit" 2 "^vorlen-kesh-lab: --guesses all chooses among every code only up to 32768 codes" \
  "$lab" compare --holes 6 --colours 6 --games 1 --strategies entropy --guesses all
row "the reference strategies above their limit" 2 "^vorlen-kesh-lab: minimax plays only sizes with at most 1048576 codes" \
  "$lab" trace --strategy minimax --holes 7 --colours 8 --secret 1,2,3,4,5,6,7
mkfifo "$work/pipe.png"
row "a plot over a pipe" 2 "^vorlen-kesh-lab: cannot write the plot '.*pipe.png': not a regular file$" \
  "$lab" compare --holes 3 --colours 3 --games 1 --plot "$work/pipe.png"
row "a plot where no folder is" 2 "^vorlen-kesh-lab: cannot write the plot '.*': No such file or directory" \
  "$lab" compare --holes 3 --colours 3 --games 1 --plot "$work/missing/plot.svg"
row "a plot of another kind" 2 "^vorlen-kesh-lab: --plot needs a file name ending in .svg or .png, not '.*plot.pdf'$" \
  "$lab" compare --holes 3 --colours 3 --games 1 --plot "$work/plot.pdf"

section "The runner"
mkdir -p "$work/folder"
printf 'wait 10\n' >"$work/short.script"
row "clock with a negative hour" 2 "^vorlen-kesh-headless: --clock needs a time of day" \
  first_line "$runner" --clock -1:00:00.00
row "clock with a negative minute" 2 "^vorlen-kesh-headless: --clock needs a time of day" \
  first_line "$runner" --clock 00:-1:00.00
row "clock with a sign" 2 "^vorlen-kesh-headless: --clock needs a time of day" \
  first_line "$runner" --clock 00:00:+1.00
row "a script that is a folder" 2 "^vorlen-kesh-headless: cannot read the script .*: Is a directory$" \
  "$runner" --script "$work/folder"
row "a script that cannot be read" 2 "^vorlen-kesh-headless: cannot read the script /proc/self/mem: " \
  "$runner" --script /proc/self/mem
row "a script that does not end" 2 "^vorlen-kesh-headless: cannot read the script /dev/zero: longer than" \
  "$runner" --script /dev/zero
row "a script that is missing" 2 "^vorlen-kesh-headless: cannot read the script .*: No such file" \
  "$runner" --script "$work/missing"
printf 'move 1 1\n%s 1\n' "$big" >"$work/big-word.script"
row "a script with a 130 KB word" 2 "^.*big-word.script:2: unknown action: \"7+\"\.\.\.$" \
  "$runner" --script "$work/big-word.script"
row "a 130 KB option" 2 "^vorlen-kesh-headless: unknown option: \"--7+\"\.\.\.$" \
  first_line "$runner" "--$big"
row "a trace to a full disk" 6 "^vorlen-kesh-headless: the trace could not be written: No space" \
  "$runner" --script "$work/short.script" --trace /dev/full -- introoff
row "a trace that cannot be made" 2 "^vorlen-kesh-headless: cannot write the trace .*: " \
  "$runner" --script "$work/short.script" --trace "$work/folder" -- introoff
row "help to a full disk" 6 "^vorlen-kesh-headless: write error: No space left on device$" \
  to_full "$runner" --help
row "a place asked on the wrong screen" 2 "^vorlen-kesh-headless: --where: pin needs the board screen, not the menu screen$" \
  "$runner" --where menu "pin black"
row "a place of a coordinate line" 2 "^vorlen-kesh-headless: --where: needs one line in the game's terms or a place, not \"move 1 2\"$" \
  "$runner" --where menu "move 1 2"
row "a row's place on the menu" 2 "^vorlen-kesh-headless: --where: row is a place of the board screen, not of the menu screen$" \
  "$runner" --where menu "row 1 pin 1"
row "a pin of the secret row" 2 "^vorlen-kesh-headless: --where: a place on the board is row R hole K \(R 0 to 12\) or row R pin I \(R 1 to 12\)$" \
  "$runner" --where "board 4 6" "row 0 pin 1"
row "a pin the board has not" 2 "^vorlen-kesh-headless: --where: the board has 4 holes, not 5$" \
  "$runner" --where "board 4 6" "row 2 pin 5"
row "a picture of no size" 2 "^vorlen-kesh-headless: --picture needs the picture's place in a window as \"X Y W H\", not \"0 0 0 480\"$" \
  first_line "$runner" --where menu prompt --picture "0 0 0 480"
row "a picture without --where" 2 "^vorlen-kesh-headless: --picture goes with --where$" \
  first_line "$runner" --picture "0 0 640 480"
row "a place of a 130 KB line" 2 "^vorlen-kesh-headless: --where: unknown action: \"7+\"\.\.\.$" \
  "$runner" --where menu "$big"
row "a place of a hole the board has not" 2 "^vorlen-kesh-headless: --where: drag: the board has 4 holes" \
  "$runner" --where "board 4 6" "drag colour 1 to hole 5 row 0"
row "a place with no line" 2 "^vorlen-kesh-headless: --where needs a screen and a line$" \
  first_line "$runner" --where menu
row "a place on a board too wide" 2 "^vorlen-kesh-headless: --where: the board screen's holes go from 2 to 10, not \"100000\"$" \
  "$runner" --where "board 100000 6" title
row "a place on a board of 255 holes and colours" 2 "^vorlen-kesh-headless: --where: the board screen's holes go from 2 to 10, not \"255\"$" \
  "$runner" --where "board 255 255" title
row "a place on a board of one colour" 2 "^vorlen-kesh-headless: --where: the board screen's colours go from 2 to 10, not \"1\"$" \
  "$runner" --where "board 4 1" "drag colour 1 to hole 2"
row "a place on a board of three sizes" 2 "^vorlen-kesh-headless: --where: the board screen takes nothing after its holes and colours, not \"7\"$" \
  "$runner" --where "board 4 6 7" title
row "a place on a screen the game has not" 2 "^vorlen-kesh-headless: --where: no screen is called \"Menu\": " \
  "$runner" --where Menu "choose menu 2"
row "a place with words after the line" 2 "^vorlen-kesh-headless: --where takes a screen and a line, and nothing after them: not \"extra\"$" \
  first_line "$runner" --where "board 4 6" title extra
row "a pin with words after it" 2 "^vorlen-kesh-headless: --where: pin white takes nothing after it, not \"to hole 2\"$" \
  "$runner" --where "board 4 6" "pin white to hole 2"
row "the runner's options after a stray word" 2 "^vorlen-kesh-headless: --monkey after \"junk\", a word for the program: the runner's options come first$" \
  first_line "$runner" --boxes junk --monkey 1 --events 10
row "places to a full disk" 6 "^vorlen-kesh-headless: write error: No space left on device$" \
  to_full "$runner" --where menu "choose menu 2"
# The game's text screen on a full disk: a driver that cannot be linked writes its line there.
row "the text screen to a full disk" 6 "^vorlen-kesh-headless: write error" \
  to_full "$runner" --fail-link 1 -- introoff

section "The game"
row "help to a full disk" 1 "^vorlen-kesh: write error: No space left on device$" \
  to_full "$game" --help
row "version to a full disk" 1 "^vorlen-kesh: write error: No space left on device$" \
  to_full "$game" --version
row "a 130 KB scale" 2 "^vorlen-kesh: --scale needs .*\"7+\"\.\.\.$" "$game" --scale "$big"

# The settings file: no display here, so each run ends with 1 at the window's start, after the
# settings are read and saved.
section "The game's settings"
mkdir -p "$work/bom/vorlen-kesh"
printf '\357\273\277fullscreen=true\n' >"$work/bom/vorlen-kesh/settings.ini"
row "a settings file with a byte order mark" 1 "^vorlen-kesh: settings saved to .*/bom/" \
  env XDG_CONFIG_HOME="$work/bom" "$game" --save --mute introoff
grep -qx 'fullscreen=true' "$work/bom/vorlen-kesh/settings.ini" ||
  fail "the first line after a byte order mark was lost: $(head -c 300 "$work/bom/vorlen-kesh/settings.ini")"
row "a home that does not exist" 1 \
  "^vorlen-kesh: settings not saved to .*: the home folder .*/gone/home does not exist$" \
  env -u XDG_CONFIG_HOME HOME="$work/gone/home" "$game" --save introoff
[ -e "$work/gone" ] && fail "a home that did not exist was made"
# A write killed before its rename leaves its temporary file; the next write removes those older
# than a minute, and leaves a younger one, which may be another game's write under way.
mkdir -p "$work/stale/vorlen-kesh"
touch -d '-2 minutes' "$work/stale/vorlen-kesh/settings.ini.Xa9kQ2"
touch "$work/stale/vorlen-kesh/settings.ini.Yb8jR3"
row "temporary files that a killed write left" 1 "^vorlen-kesh: settings saved to .*/stale/" \
  env XDG_CONFIG_HOME="$work/stale" "$game" --save introoff
[ -e "$work/stale/vorlen-kesh/settings.ini.Xa9kQ2" ] && fail "an old temporary file was left"
[ -e "$work/stale/vorlen-kesh/settings.ini.Yb8jR3" ] || fail "a young temporary file was removed"

# No program dies of SIGPIPE: output to a pipe whose reader went away is told as any lost output.
section "Pipes that nothing reads any more"
row "game help to a gone reader" 1 "^vorlen-kesh: write error: Broken pipe$" \
  to_gone_reader "$game" --help
row "runner help to a gone reader" 6 "^vorlen-kesh-headless: write error: Broken pipe$" \
  to_gone_reader "$runner" --help
row "places to a gone reader" 6 "^vorlen-kesh-headless: write error: Broken pipe$" \
  to_gone_reader "$runner" --where menu "choose menu 2"
row "lab help to a gone reader" 1 "^vorlen-kesh-lab: write error: Broken pipe$" \
  to_gone_reader "$lab" --help
row "a comparison into head" 1 "^vorlen-kesh-lab: write error: Broken pipe$" \
  to_head "$lab" compare --holes 4 --colours 6 --games 100000 --seed 1 --csv
# The intro's texts, some 700 KB of trace: far more than the pipe holds when head has gone.
printf 'wait 20000\n' >"$work/intro.script"
row "a trace into head" 6 "^vorlen-kesh-headless: the trace could not be written: Broken pipe$" \
  to_head "$runner" --script "$work/intro.script" --trace /dev/stdout

# A standard stream that is closed keeps its place: no file the program opens takes it and gets
# what is meant for stdout or stderr.
section "Closed standard streams"
row "game help with stdout closed" 1 "^vorlen-kesh: write error: Bad file descriptor$" \
  without_stdout "$game" --help
row "lab comparison with stdout closed" 1 "^vorlen-kesh-lab: write error: Bad file descriptor$" \
  without_stdout "$lab" compare --holes 4 --colours 6 --games 3 --seed 1
# The text screen's line of a failed start ("Graphics error:", a driver that cannot be linked)
# is lost, and told; the --screens file and the trace hold only their own lines.
row "the game's text screen with stdout closed" 1 \
  "^vorlen-kesh: write error: Bad file descriptor$" \
  without_stdout "$game" --screens "$work/closed.screens" introoff
[ -s "$work/closed.screens" ] && fail "the --screens file holds: $(head -c 200 "$work/closed.screens")"
row "the runner's text screen with stdout closed" 6 \
  "^vorlen-kesh-headless: write error: Bad file descriptor$" \
  without_stdout "$runner" --fail-link 1 --trace "$work/closed.trace" -- introoff
only_trace_lines "the runner's text screen with stdout closed" "$work/closed.trace"
quiet_row "random play's report with stderr closed" 3 \
  "$runner" --monkey 1 --events 50 --trace "$work/closed.trace" -- introoff
only_trace_lines "random play's report with stderr closed" "$work/closed.trace"

# A FIFO with no reader is refused at once instead of waited on (the row's timeout fails a wait).
section "FIFOs that nothing reads"
mkfifo "$work/fifo"
row "screens to a FIFO with no reader" 2 \
  "^vorlen-kesh: --screens: .*/fifo: no program reads this pipe$" \
  "$game" --screens "$work/fifo" introoff
row "a trace to a FIFO with no reader" 2 \
  "^vorlen-kesh-headless: cannot write the trace .*/fifo: no program reads this pipe$" \
  "$runner" --script "$work/short.script" --trace "$work/fifo" -- introoff

# Under a memory limit: every limit from one at which the program cannot even be loaded up to one
# at which it runs must end with the program's own line and 203, or with the loader's refusal
# (127); the run at the largest limit succeeds. The sanitizers reserve far more address space than
# any such limit, so their build is not tried.
# limited LIMIT COMMAND...: the command's status under a limit of LIMIT KB of address space.
limited() {
  local limit=$1
  shift
  (
    ulimit -v "$limit"
    "$@" >/dev/null 2>"$work/err"
  )
}
# sweep [--room] NAME SUCCESS COMMAND...: limits from 2 MB up, 6 % at a time, until the command
# ends with SUCCESS; then 32 limits between the last two, where the program starts but memory
# runs out. Some limit must end with 203, unless --room says that the program, once loaded, has
# room enough for the command under every limit: the loader reserves twice the size of a library
# aligned to 2 MB while it maps it and gives the rest back, and when such a library comes last
# (libXdmcp, which cairo brings to the lab) a program that needs little more never runs out.
sweep() {
  local room=0
  if [ "$1" = --room ]; then
    room=1
    shift
  fi
  local name=$1 success=$2
  shift 2
  case_start "$name under memory limits"
  local limit=2048 below=0 rc out_of_memory=0
  while :; do
    limited "$limit" "$@"
    rc=$?
    [ "$rc" -eq "$success" ] && break
    check_limited "$name" "$limit" "$rc" || return
    below=$limit
    limit=$((limit + limit / 16))
    if [ "$limit" -gt 4194304 ]; then
      fail "$name: not even 4 GB let it run"
      return
    fi
  done
  local step=$(((limit - below) / 32 + 1)) fine
  for ((fine = below; fine < limit; fine += step)); do
    limited "$fine" "$@"
    rc=$?
    [ "$rc" -eq "$success" ] && continue
    check_limited "$name" "$fine" "$rc" || return
  done
  echo "$name: runs at $limit KB; $out_of_memory smaller limits ended with 203"
  [ "$out_of_memory" -gt 0 ] || [ "$room" -eq 1 ] ||
    fail "$name: no limit ended with 203: running out was not tried"
}
# check_limited NAME LIMIT STATUS: a run under a limit ended well: the loader refused it, or the
# program said it was out of memory.
check_limited() {
  case $3 in
    127) return 0 ;;
    203)
      out_of_memory=$((out_of_memory + 1))
      if [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q ': out of memory$' "$work/err"; then
        fail "$1 at $2 KB: 203 without its one line: $(head -c 300 "$work/err")"
        return 1
      fi
      return 0
      ;;
    *)
      fail "$1 at $2 KB: status $3: $(head -c 300 "$work/err")"
      return 1
      ;;
  esac
}

if [ "$build" = sanitized ]; then
  section "Memory limits: not tried under the sanitizers"
else
  section "Memory limits"
  sweep --room "lab --help" 0 "$lab" --help
  sweep --room "lab comparison" 0 "$lab" compare --holes 4 --colours 6 --games 2 --seed 1
  # The lists of a reference strategy at 9 holes with 4 colours take some 12 MB.
  sweep "lab reference strategy" 0 "$lab" compare --holes 9 --colours 4 --games 0 \
    --strategies minimax --jobs 1 --seed 1
  sweep "game --help" 0 "$game" --help
  # A script of 4 MB: its text and its actions need far more than the program itself.
  yes 'move 1 1' | head -n 400000 >"$work/large.script"
  printf 'wait 10\n' >>"$work/large.script"
  sweep "runner with a large script" 3 "$runner" --script "$work/large.script" -- introoff
fi

cases_end
