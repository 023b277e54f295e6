#!/usr/bin/env bash
# Random gestures on the main window's frame, one after another, each from
# the state the last one left: grip drags (corner, right, bottom), title
# drags, pseudo-maximise and restore by the button and by the title's
# double-click, double-clicks on the grips, the icon's menu opened and
# closed. After each, what must always hold: the window has the place and
# size the gesture gives (a size within a device pixel), it lies inside the
# screen it was placed on, the program runs and its log has no run-time
# error. The seed (E2E_SEED, or the one given) makes a run repeatable; it
# is printed with every step.
#   sequence.sh PROGRAM NAME OUTDIR [SEED [STEPS]]
set -euo pipefail
program=$1 name=$2 outdir=$3
seed=${E2E_SEED:-${4:-1}} steps=${5:-24}
screen=1280x1024
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/hand.sh"
RANDOM=$seed
sw=${screen%x*} sh=${screen#*x}
grips=(corner right bottom)

# A number from LOW to HIGH, in n (never in a subshell: the series would
# not advance).
pick() { n=$(($1 + RANDOM % ($2 - $1 + 1))); }
inside_screen() { geom; ((X >= 0 && Y >= 0 && X + WIDTH <= sw && Y + HEIGHT <= sh)); }
holds() {
  inside_screen || { echo "the window left the screen: $(where)" >&2; return 1; }
  kill -0 "$pid" 2>/dev/null || { echo "the program ended" >&2; return 1; }
  ! grep -q "Run-time error" "$outdir/$run.log" || { echo "a run-time error in the log" >&2; return 1; }
}

# A grip drag whose new size keeps the window on the screen and no smaller
# than 500 x 350 (the corner zones and the title stay apart).
random_grip() {
  local grip dx=0 dy=0
  pick 0 2
  grip=${grips[n]}
  geom
  [[ $grip == bottom ]] || { pick -70 70; dx=$n; }
  [[ $grip == right ]] || { pick -50 50; dy=$n; }
  ((WIDTH + dx >= 500 && X + WIDTH + dx <= sw)) || dx=$((-dx))
  ((HEIGHT + dy >= 350 && Y + HEIGHT + dy <= sh)) || dy=$((-dy))
  what="$grip grip by ($dx, $dy)"
  grip_drag "$grip" "$dx" "$dy"
}
# A title drag that keeps the window on the screen.
random_title_drag() {
  local dx dy
  geom
  pick -60 60
  dx=$n
  pick -40 40
  dy=$n
  ((X + dx >= 0 && X + dx + WIDTH <= sw)) || dx=$((-dx))
  ((Y + dy >= 0 && Y + dy + HEIGHT <= sh)) || dy=$((-dy))
  ((X + dx >= 0 && X + dx + WIDTH <= sw)) || dx=0
  ((Y + dy >= 0 && Y + dy + HEIGHT <= sh)) || dy=0
  what="title drag by ($dx, $dy)"
  title_drag "$dx" "$dy"
}
# Pseudo-maximised and restored, by the button or by the title's
# double-click: the screen, then the bounds it had.
maximise_and_restore() {
  local how=$1 before
  before=$(where)
  what="maximise and restore by the $how"
  "$how" || return 1
  covers() { geom; ((X == 0 && Y == 0 && WIDTH == sw && HEIGHT == sh)); }
  wait_until covers || { echo "pseudo-maximised to $(where)" >&2; return 1; }
  "$how" || return 1
  back() { [[ "$(where)" == "$before" ]]; }
  wait_until back || { echo "restored to $(where), not $before" >&2; return 1; }
}
random_grip_double_click() {
  local grip
  pick 0 2
  grip=${grips[n]}
  what="double-click on the $grip grip"
  grip_double_click "$grip"
}
icon_menu() {
  local before
  before=$(where)
  what="the icon's menu, opened and closed"
  apart_from_last_click
  xdotool mousemove --window "$window" "${icon[@]}" click 1
  clicked
  menu_up() { [[ -n "$(others)" ]]; }
  wait_until menu_up || { echo "the icon's menu did not open" >&2; return 1; }
  xdotool key Escape
  menu_gone() { [[ -z "$(others)" ]]; }
  wait_until menu_gone || { echo "the icon's menu did not close" >&2; return 1; }
  caught_up && [[ "$(where)" == "$before" ]] || { echo "the menu left the window at $(where)" >&2; return 1; }
}

caught_up || fail "the program did not read its first move" # the first move makes the grips
holds || fail "at the start"
start=$(where)
for ((i = 1; i <= steps; i++)); do
  pick 1 10
  case $n in
    1 | 2 | 3 | 4) gesture=random_grip ;;
    5 | 6) gesture=random_title_drag ;;
    7) gesture="maximise_and_restore maximise_button" ;;
    8) gesture="maximise_and_restore title_double_click" ;;
    9) gesture=random_grip_double_click ;;
    *) gesture=icon_menu ;;
  esac
  what=$gesture
  $gesture || fail "seed $seed, step $i: $what"
  holds || fail "seed $seed, step $i: after $what"
  echo "e2e $name ($wm) seed $seed, step $i: $what: $(where)"
done
geom
winw=$WIDTH
close_and_check_exit
echo "e2e $name ($wm): seed $seed, $steps gestures from $start, each with its place and size, on the screen, no run-time error; exit code 0"
