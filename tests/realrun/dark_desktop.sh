#!/usr/bin/env bash
# Both programs on a desktop whose theme is dark (Qt's GTK platform theme with GTK's dark
# Adwaita): a plain Qt dialog turns dark there (the control), while each panel, its menu,
# the Alarm and Option dialogs, the file chooser and its message box stay light. Each picture's window area
# is measured: the mean lightness of the whole window and of its menu-bar row.
#
#   dark_desktop.sh TICORA BELVAN PLAIN_DIALOG [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
TICORA=$1 BELVAN=$2 PLAIN=$3 SHOTS=${4:-}
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1 || missing "qt6-gtk-platformtheme is not installed"
TOOL_BUTTON=90

make_tree
[ -n "$SHOTS" ] || SHOTS=$RUN
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark

# lightness NAME X Y W H: the mean lightness (0..100) of that area of picture NAME.
lightness() {
  convert "$SHOTS/$1.png" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:round(100*mean)]' info:
}

# expect_light NAME [X Y W H]: the window (480x536 at 0,0 at scale 2), its menu-bar row and
# the area given (a drop-down) are light.
expect_light() {
  local whole bar area=100
  shot "$1" >/dev/null
  whole=$(lightness "$1" 0 0 480 536)
  bar=$(lightness "$1" 0 500 480 36)
  [ $# -eq 5 ] && area=$(lightness "$@")
  echo "$1: window $whole, menu bar $bar${5:+, drop-down $area} (of 100)"
  [ "$whole" -ge 60 ] && [ "$bar" -ge 80 ] && [ "$area" -ge 70 ] ||
    fail "$1 is dark on a dark desktop (window $whole, menu bar $bar${5:+, drop-down $area})"
}

"$PLAIN" >"$RUN/plain.log" 2>&1 &
PROGRAM_PIDS=$!
wait_window "Plain dialog" || fail "the plain dialog did not appear: $(cat "$RUN/plain.log")"
sleep 0.5
shot plain-dialog >/dev/null
control=$(lightness plain-dialog 0 0 480 536)
echo "plain-dialog: window $control (of 100)"
[ "$control" -le 30 ] || fail "the desktop theme is not dark: a plain Qt dialog has lightness $control"
kill "$WINDOW_PID"

# open_dialog TITLE: waits for the dialog of that title to be drawn.
open_dialog() {
  WANTED_TITLE=$1
  wait_for 5 '[ -n "$(window_of "$WANTED_TITLE")" ]' || fail "the $1 dialog did not open"
  sleep 0.4
}

for program in "$TICORA" "$BELVAN"; do
  name=$(basename "$program")
  start_program "$program"
  expect_light "dark-$name-panel"
  click $TOOL_BUTTON 510
  sleep 0.3
  expect_light "dark-$name-tool-menu" 70 350 110 130
  xdotool key Escape
  sleep 0.3
  click $ALARM_BUTTON 510
  open_dialog Alarm
  expect_light "dark-$name-alarm"
  if [ "$name" = ticora ]; then
    # The first sound's "..." opens the file chooser.
    click 457 78
    wait_for 5 '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" != Alarm ]' || fail "no file chooser opened"
    sleep 0.5
    expect_light "dark-$name-file-chooser"
    # A file outside CE_ROOT: the message box that says so.
    xdotool type /etc/hostname
    xdotool key Return
    open_dialog "File not usable"
    shot "dark-$name-message-box" >/dev/null
    read -r bx by bw bh < <(xwininfo -id "$(window_of "File not usable")" |
      awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print x, y, w, h}')
    box=$(lightness "dark-$name-message-box" "$bx" "$by" "$bw" "$bh")
    echo "dark-$name-message-box: ${bw}x$bh at $bx,$by, lightness $box (of 100)"
    [ "$box" -ge 70 ] || fail "the message box is dark on a dark desktop (lightness $box)"
    xdotool key Return
    sleep 0.4
    xdotool key Escape
    sleep 0.4
  fi
  click $DIALOG_CANCEL 510
  menu_pick $TOOL_BUTTON 5
  open_dialog Option
  expect_light "dark-$name-option"
  click $DIALOG_CANCEL 510
  kill "$WINDOW_PID"
  wait_for 5 '! kill -0 '"$WINDOW_PID"' 2>/dev/null'
done
echo "PASS dark desktop"
