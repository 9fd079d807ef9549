#!/usr/bin/env bash
# F12 in the real window: on a virtual X server with a window manager, each press saves the
# screen as a 640 x 480 PNG in the pictures folder that user-dirs.dirs names (made when missing),
# under a name of its own, and says where in one line on stderr; where no folder can be made it
# says so in one line, as it does where the folder cannot even be examined (a loop of links).
# Either way the game plays on and ends with 0 from the menu.
#
# window_screenshot.sh VORLEN_KESH [sanitized]
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_session.sh"
window_session "$1" none "${2:-plain}"
# The pictures folder comes from the HOME each run is given.
unset XDG_CONFIG_HOME

# png_size FILE: "WIDTH HEIGHT" from the PNG's header, or nothing when it is not a PNG.
png_size() {
  [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || return
  od -An -tu1 -j16 -N8 "$1" | awk '{
    printf "%d %d\n", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'
}

# press_f12 NAME HOME PRESSES: runs the game with that HOME, presses F12 PRESSES times and waits
# for as many lines on stderr, then answers the monitor type and quits from the menu: the game
# must end with 0.
press_f12() {
  local name=$1 home=$2 presses=$3
  start "$name" HOME="$home" -- --mute --scale 1 introoff endoff
  local window
  window=$(find_window)
  if [ -z "$window" ]; then
    fail "$name: no window"
    finish 1
    return
  fi
  xdotool windowactivate --sync "$window" 2>/dev/null
  local deadline
  for _ in $(seq "$presses"); do
    local before
    before=$(wc -l <"$work/$name.err")
    xdotool key F12
    deadline=$(($(now_ms) + 10000))
    while [ "$(wc -l <"$work/$name.err")" -le "$before" ] && [ "$(now_ms)" -lt "$deadline" ]; do
      sleep 0.05
    done
  done
  quit_from_monitor "$window"
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc after the screenshots, not 0"
  echo "$name: stderr: $(cat "$work/$name.err")"
}

case_start "F12 saves the screen in the pictures folder of user-dirs.dirs, never over a file"
home=$work/home
mkdir -p "$home/.config"
# The $HOME form, as xdg-user-dirs-update writes it; the folder does not exist yet.
printf '# written by hand\nXDG_PICTURES_DIR="$HOME/Shots/Game"\n' >"$home/.config/user-dirs.dirs"
press_f12 saved "$home" 3
lines=$(wc -l <"$work/saved.err")
[ "$lines" -eq 3 ] || fail "saved: $lines lines on stderr, not 3"
pattern="^vorlen-kesh: screenshot saved to $home/Shots/Game/vorlen-kesh-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png\$"
while IFS= read -r line; do
  if [[ ! $line =~ $pattern ]]; then
    fail "saved: not a line saying where: $line"
    continue
  fi
  file=${line#vorlen-kesh: screenshot saved to }
  size=$(png_size "$file")
  [ "$size" = "640 480" ] || fail "saved: $file is not a 640 x 480 PNG (${size:-no PNG})"
done <"$work/saved.err"
saved=$(ls "$home/Shots/Game" 2>/dev/null | wc -l)
[ "$saved" -eq 3 ] || fail "saved: $saved files in the pictures folder, not 3: $(ls "$home/Shots/Game")"
[ "$(cut -d' ' -f5- "$work/saved.err" | sort -u | wc -l)" -eq 3 ] ||
  fail "saved: the same file was named twice"

case_start "Where no folder can be made, F12 says so and the game plays on"
: >"$work/a-file"
press_f12 not-saved "$work/a-file/home" 1
lines=$(wc -l <"$work/not-saved.err")
[ "$lines" -eq 1 ] || fail "not-saved: $lines lines on stderr, not 1"
grep -q '^vorlen-kesh: screenshot not saved: ' "$work/not-saved.err" ||
  fail "not-saved: no \"screenshot not saved\" line"

case_start "A pictures folder that cannot even be examined costs one line, and the game plays on"
# Pictures is a link to itself: the home takes the picture instead.
looped=$work/looped
mkdir -p "$looped"
ln -s Pictures "$looped/Pictures"
press_f12 loop "$looped" 1
[ "$(wc -l <"$work/loop.err")" -eq 1 ] || fail "loop: $(wc -l <"$work/loop.err") lines on stderr, not 1"
grep -Eq "^vorlen-kesh: screenshot saved to $looped/vorlen-kesh-[0-9]{8}-[0-9]{6}\.png\$" \
  "$work/loop.err" || fail "loop: not saved in the home"
# The home itself is a loop of links: nowhere to save, and the line says why (the settings
# file in that home has its own line).
ln -s home-loop "$work/home-loop"
press_f12 home-loop "$work/home-loop" 1
[ "$(grep -c screenshot "$work/home-loop.err")" -eq 1 ] ||
  fail "home-loop: $(grep -c screenshot "$work/home-loop.err") screenshot lines on stderr, not 1"
grep -q '^vorlen-kesh: screenshot not saved: .*symbolic links' "$work/home-loop.err" ||
  fail "home-loop: the line does not say why"

cases_end
