#!/usr/bin/env bash
# Ticora with its settings folder on a full filesystem (a tiny tmpfs filled up; mounting
# needs root). Every click on channel 1's check box is a change the program saves at once:
#   1. the first save that fails is said in the box "Settings cannot be kept" within a
#      second, and only once while saves go on failing;
#   2. once a save lands again (space freed), the next failed save is said again;
#   3. File > Exit after a change that was not saved says so before the window closes, and
#      the program ends with a failure code.
#
#   full_disk.sh TICORA
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
[ "$(id -u)" -eq 0 ] || missing "a tmpfs can only be mounted as root"

# Channel 1's check box at scale 2 (as in ticora_alarm.sh).
CHECK1="157 74"
BOX=Settings

make_tree
mount -t tmpfs -o size=64k,mode=700 tmpfs "$XDG_CONFIG_HOME" || missing "cannot mount a tmpfs"
trap 'umount "$XDG_CONFIG_HOME"; end_run' EXIT
# An hour on channel 1: nothing rings while the run lasts.
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000e10'
start_program "$PROGRAM"
pid=$WINDOW_PID

fill_disk() {
  dd if=/dev/zero of="$XDG_CONFIG_HOME/filler" bs=4096 >/dev/null 2>&1
  if dd if=/dev/zero of="$XDG_CONFIG_HOME/probe" bs=1 count=1 >/dev/null 2>&1; then fail "the tmpfs is not full"; fi
  rm -f "$XDG_CONFIG_HOME/probe"
}

box_shown() { [ -n "$(window_of "$BOX")" ]; }

# change_and_time_box: clicks the check box and sets BOX_MS to the time until the box was
# seen (empty when it did not come within 5 s).
change_and_time_box() {
  local clicked
  clicked=$(now_ms)
  xdotool mousemove $CHECK1 click 1
  BOX_MS=
  if wait_for 5 box_shown; then BOX_MS=$(($(now_ms) - clicked)); fi
}

dismiss_box() {
  local box
  box=$(window_of "$BOX")
  xdotool windowfocus "$box" 2>/dev/null
  xdotool key Return
  wait_for 5 '! box_shown' || fail "the box did not go on Return"
}

# expect_box_within_a_second WHAT
expect_box_within_a_second() {
  change_and_time_box
  if [ -z "$BOX_MS" ]; then
    # How late it comes on the old rule: at the next save.
    change_and_time_box
    fail "$1: no box within 5 s of the failed save${BOX_MS:+ (it came $BOX_MS ms after the next save)}"
  fi
  echo "$1: the box came $BOX_MS ms after the click"
  [ "$BOX_MS" -le 1000 ] || fail "$1: the box came $BOX_MS ms after the click, later than a second"
  dismiss_box
}

fill_disk
expect_box_within_a_second "first failed save"

# Saves that go on failing are not said again.
xdotool mousemove $CHECK1 click 1
if wait_for 2 box_shown; then fail "the box came again at the next failed save"; fi
echo "second failed save: no second box"

# A save that lands ends the run of failures.
rm -f "$XDG_CONFIG_HOME/filler"
xdotool mousemove $CHECK1 click 1
wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the save with space free did not land"
if wait_for 1 box_shown; then fail "a box came for a save that landed"; fi
fill_disk
expect_box_within_a_second "first failed save after one that landed"

# A change that is not kept, then File > Exit: said while the window is still there.
xdotool mousemove $CHECK1 click 1
sleep 0.5
menu_pick $FILE_BUTTON 3
wait_for 5 box_shown || fail "File > Exit with a change not kept closed without a box"
[ -n "$(window_of Ticora)" ] || fail "the box came after the window had closed"
echo "File > Exit: the box came with the window still shown"
dismiss_box
wait_for 10 '! kill -0 "$pid" 2>/dev/null' || fail "the program did not end after the box"
wait "$pid"
status=$?
[ "$status" -ne 0 ] || fail "the program ended with exit code 0 though its last changes were lost"
echo "exit code $status"
[ "$(registry_value AlarmEnabled)" = dword:00000001 ] || fail "the store changed though saves failed"
echo "PASS full disk"
