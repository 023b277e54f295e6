#!/usr/bin/env bash
# The main window's grips as a learner uses them, at 100 % or 150 % (on a
# 2560 x 1440 screen, room for the window to grow), on a bare X server or under openbox: shrunk by the
# corner past its contents, it grows again by the corner, the right grip
# and the bottom grip, each to its size within a device pixel and in place;
# a double-click on each grip, right after a click on the title, changes
# nothing; pseudo-maximised and restored by the button, it sizes again; a
# title drag, then the corner again; closed with exit code 0.
#   grips.sh PROGRAM NAME OUTDIR 100|150
set -euo pipefail
program=$1 name=$2 outdir=$3 scale=$4
name="$name-$scale"
export QT_SCALE_FACTOR=1
screen=1280x1024
if [[ $scale == 150 ]]; then
  screen=2560x1440
  export QT_SCALE_FACTOR=1.5
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/hand.sh"

caught_up || fail "the program did not read its first move" # the first move makes the grips
geom
start="$X,$Y ${WIDTH}x$HEIGHT"
shot "$name-grips-start"
grip_drag corner -80 -40 || fail "shrinking"
shrunk=$(where)
grip_drag corner 60 30 || fail "growing"
grip_drag right 50 0 || fail "growing"
grip_drag bottom 0 45 || fail "growing"
grown=$(where)
shot "$name-grips-grown"
for grip in right bottom corner; do
  grip_double_click "$grip" || fail "double-click"
done

# Pseudo-maximised and restored by the button, then sized.
geom
before="$X,$Y ${WIDTH}x$HEIGHT"
maximise_button
covers() { geom; ((X <= 1 && Y <= 1 && WIDTH >= ${screen%x*} - 2 && HEIGHT >= ${screen#*x} - 2)); }
wait_until covers || fail "the maximise button gave $(where)"
maximise_button
restored() { [[ "$(where)" == "$before" ]]; }
wait_until restored || fail "the restore gave $(where), not $before"
grip_drag corner -30 -20 || fail "after the restore"
# A title drag, then the corner again.
title_drag 40 30 || fail "title drag"
grip_drag corner 25 15 || fail "after the title drag"
ended=$(where)
winw=$WIDTH
close_and_check_exit
echo "e2e $name ($wm): from $start shrunk to $shrunk and grown by the corner, the right and the bottom grip to $grown;" \
  "double-clicks on the grips changed nothing; maximised, restored, sized, dragged and sized to $ended; exit code 0"
