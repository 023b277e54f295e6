# The learner's hand on the main window's frame: grip and title drags, the
# caption buttons, double-clicks, each followed by a wait for its effect on
# the window's geometry. Sourced after lib.sh. Positions are the window's
# device pixels, which are the frame's at 100 % and 150 %.

# The window's place and size now: X Y WIDTH HEIGHT.
geom() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
where() { geom; echo "$X,$Y ${WIDTH}x$HEIGHT"; }
# The window is at X Y with a size within a device pixel of W H.
near() { (( $1 - $2 <= 1 && $2 - $1 <= 1 )); }
placed_near() { geom; [[ "$X,$Y" == "$1,$2" ]] && near "$WIDTH" "$3" && near "$HEIGHT" "$4"; }

# The program has read every input sent so far: the maximise button, which
# the pointer then moves onto from the bare title bar, lights (the program
# reads its input in order). The pointer is left on the bare title bar.
caught_up() {
  geom
  xdotool mousemove --window "$window" "${title_middle[@]}"
  shot "$run.before-lit"
  xdotool mousemove --window "$window" $((WIDTH - maximise_from_right)) "$close_y"
  wait_until differs "$run.before-lit" || return 1
  xdotool mousemove --window "$window" "${title_middle[@]}"
}

# A left-button drag from X Y of the window by DX DY, in two moves; the
# caller waits for its effect. The press reaches the program after the move
# onto the starting point, the rest after it, in the order sent.
press_drag() {
  apart_from_last_click
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  xdotool mousemove --window "$window" $(($1 + $3 / 2)) $(($2 + $4 / 2))
  xdotool mousemove --window "$window" $(($1 + $3)) $(($2 + $4))
  xdotool mouseup 1
  clicked
}

# A grip drag: from a point of a grip (in the window) by DX DY; the new
# right or lower edge lies 5 pixels beyond the pointer, the place stays.
# GRIP is corner, right or bottom. Fails with what the window became.
grip_drag() {
  local grip=$1 dx=$2 dy=$3 x y w h
  geom
  local x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT
  case $grip in
    corner) x=$((w0 - grip_corner_from_right)) y=$((h0 - grip_corner_from_bottom)) ;;
    right) x=$((w0 - 3)) y=$((h0 / 2)) ;;
    bottom) x=$((w0 / 2)) y=$((h0 - 3)) ;;
  esac
  w=$w0 h=$h0
  [[ $grip == bottom ]] || w=$((x + dx + 5))
  [[ $grip == right ]] || h=$((y + dy + 5))
  press_drag "$x" "$y" "$dx" "$dy"
  wait_until placed_near "$x0" "$y0" "$w" "$h" \
    || { echo "the $grip grip by ($dx, $dy) from $x0,$y0 ${w0}x$h0 gave $(where), not ${w}x$h" >&2; return 1; }
}

# A title drag by DX DY: the first move starts it, and the window then
# follows the pointer from where the move loop (the program's, or the
# window manager's) finds it. Nothing on the screen shows that the loop has
# begun, hence the one pause; the release waits until the window is seen
# at the drag's end.
title_drag() {
  local dx=$1 dy=$2
  geom
  local x0=$X y0=$Y w0=$WIDTH h0=$HEIGHT gx=$((X + title_grab[0])) gy=$((Y + title_grab[1]))
  apart_from_last_click
  xdotool mousemove --window "$window" "${title_grab[@]}" mousedown 1
  xdotool mousemove $((gx + 5)) $((gy + 2)); sleep 0.2
  xdotool mousemove $((gx + dx + 5)) $((gy + dy + 2))
  wait_until placed_at "$window" $((x0 + dx)) $((y0 + dy)) "$w0" "$h0" || true
  xdotool mouseup 1
  clicked
  wait_until placed_at "$window" $((x0 + dx)) $((y0 + dy)) "$w0" "$h0" \
    || { echo "a title drag by ($dx, $dy) from $x0,$y0 gave $(where)" >&2; return 1; }
  # Let go: the pointer's next moves take nothing along.
  xdotool mousemove_relative 30 20
  caught_up && placed_at "$window" $((x0 + dx)) $((y0 + dy)) "$w0" "$h0" \
    || { echo "after a title drag the window went on to $(where)" >&2; return 1; }
}

# The maximise button, clicked: pseudo-maximised to the work area X Y W H,
# or restored to the bounds it had.
maximise_button() {
  geom
  apart_from_last_click
  xdotool mousemove --window "$window" $((WIDTH - maximise_from_right)) "$close_y" click 1
  clicked
}
# A double-click on the bare title bar.
title_double_click() {
  apart_from_last_click
  xdotool mousemove --window "$window" "${title_bar[@]}" click --repeat 2 --delay 60 1
  clicked
}

# A click on the bare title bar, straight onto a grip (corner, right or
# bottom), a double-click there: nothing changes.
grip_double_click() {
  local grip=$1 x y
  geom
  local before="$X,$Y ${WIDTH}x$HEIGHT"
  case $grip in
    corner) x=$((WIDTH - grip_corner_from_right)) y=$((HEIGHT - grip_corner_from_bottom)) ;;
    right) x=$((WIDTH - 3)) y=$((HEIGHT / 2)) ;;
    bottom) x=$((WIDTH / 2)) y=$((HEIGHT - 3)) ;;
  esac
  single_click "${title_bar[@]}"
  apart_from_last_click
  xdotool mousemove --window "$window" "$x" "$y" click --repeat 2 --delay 60 1
  clicked
  caught_up || { echo "the program did not read its input after a double-click on the $grip grip" >&2; return 1; }
  [[ "$(where)" == "$before" ]] || { echo "a double-click on the $grip grip made $before $(where)" >&2; return 1; }
}
