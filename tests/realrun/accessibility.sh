#!/usr/bin/env bash
# What a screen reader hears, read from the AT-SPI registry in a real session: each
# control's role, name and check state, in creation order, for Ticora's panel (channel 1
# started), its Alarm dialog, and Belvan's panel (alarm 1 on), against the tables in
# accessibility/; then, in every window of both programs (panel, Alarm, Font, Option,
# About), that each control has a name and a description and no two share a name; and
# that the pointer on a control brings up its tooltip.
#
#   accessibility.sh TICORA BELVAN
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
TICORA=$1 BELVAN=$2
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing "python3-pyatspi is not installed"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || missing "at-spi2-core is not installed"
TABLES=$here/accessibility
CHECK1="157 74"

make_tree
"$launcher" --launch-immediately >"$RUN/atspi.log" 2>&1 &
LAUNCHER=$!
trap 'kill $LAUNCHER 2>/dev/null; end_run' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

check_tree() {
  /usr/bin/python3 "$TABLES/accessible_tree.py" "$@" || fail "the accessibility tree differs ($2)"
}

start_program "$TICORA"
click $CHECK1
wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
check_tree ticora "$TABLES/ticora_panel.table" Ticora
click $ALARM_BUTTON 510
wait_for 5 '[ -n "$(window_of Alarm)" ]' || fail "the Alarm dialog did not open"
sleep 0.5
check_tree ticora "$TABLES/ticora_alarm_dialog.table" Alarm
click $DIALOG_CANCEL 510
kill "$WINDOW_PID"

start_program "$BELVAN"
click 40 360
check_tree belvan "$TABLES/belvan_panel.table" Belvan
kill "$WINDOW_PID"

TOOL_BUTTON=90
explained() {
  /usr/bin/python3 "$TABLES/accessible_tree.py" "$1" --explained "$2" || fail "$1: controls of $2 are not explained"
}
open_window() {
  WANTED_TITLE=$1
  wait_for 5 '[ -n "$(window_of "$WANTED_TITLE")" ]' || fail "the window $1 did not open"
  sleep 0.5
}
for program in "$TICORA" "$BELVAN"; do
  name=$(basename "$program")
  title=${name^}
  start_program "$program"
  explained "$name" "$title"
  if [ "$name" = ticora ]; then
    # The pointer on channel 1's reset button.
    xdotool mousemove 41 25 sleep 0.3 mousemove 42 26
    /usr/bin/python3 "$TABLES/accessible_tree.py" ticora --tooltip "Reset channel 1 to 00:00:00" ||
      fail "the pointer on a control shows no tooltip"
    [ -n "${SHOTS:-}" ] && shot ticora-tooltip
    xdotool mousemove 300 300
  fi
  click $ALARM_BUTTON 510
  open_window Alarm
  explained "$name" Alarm
  click $DIALOG_CANCEL 510
  menu_pick $TOOL_BUTTON 4
  open_window Font
  explained "$name" Font
  click $DIALOG_CANCEL 510
  menu_pick $TOOL_BUTTON 5
  open_window Option
  explained "$name" Option
  click $DIALOG_CANCEL 510
  menu_pick $FILE_BUTTON 2
  open_window "About $title"
  explained "$name" "About $title"
  kill "$WINDOW_PID"
  wait_for 5 '! kill -0 '"$WINDOW_PID"' 2>/dev/null'
done
echo "PASS accessibility"
