#!/usr/bin/env bash
# A menu or a chooser held open over an alarm's instant, on the real parts, closed 1.5 s
# after it: a drop-down of the menu bar from before the service's wake-up (3 s before the
# instant), the file chooser and the colour chooser from just after it (the wake-up
# brings the frame forward over an open dialog). The program must go on as with nothing
# open: under an open menu the display keeps changing, and every alarm is heard within
# 50 ms of the onset of the same run's alarm with nothing open (each program's first case).
#
#   held_open.sh PROGRAM SOUND_WATCH      (PROGRAM: the ticora or belvan binary)
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
command -v compare >/dev/null || missing "imagemagick is not installed"

# program  held open over the instant  opened, ms before the instant
CASES="
ticora  nothing         7000
ticora  file_menu       7000
ticora  file_chooser    2700
ticora  colour_chooser  2700
belvan  nothing         7000
belvan  tool_menu       7000
"
# Later than the lateness with nothing open by at most this much.
BOUND_MS=50

WORD=$(basename "$PROGRAM")
TITLE=${WORD^}
TOOL_BUTTON=92
# At scale 2: Ticora's channel 1 check box and its Alarm dialog's "..." of channel 1; the
# Option dialog's background colour button; Belvan's alarm check boxes 1 and 2.
TICORA_CHECK1="37 74"
ALARM_PICK1="434 80"
OPTION_COLOUR="425 443"
BELVAN_CHECKS=("30 357" "30 386")
# The top of the panel (countdown of channel 1, the clock), above any drop-down.
PANEL_TOP=480x250+0+0

# A fault of one case is reported and the next case still runs.
failed=0
problem() {
  echo "FAIL: $*" >&2
  failed=1
}

# wait_until MS: sleeps until the wall clock reaches MS.
wait_until() {
  local left=$(($1 - $(now_ms)))
  [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  return 0
}

# press X Y CONDITION: clicks until CONDITION holds, up to three times a second apart (the
# first click after a dialog closed may only make the window active).
press() {
  local try
  for try in 1 2 3; do
    click "$1" "$2"
    wait_for 1 "$3" && return 0
  done
  return 1
}

# A drop-down of the menu bar is a window of its own, named by the program's word.
menu_shown() { [ -n "$(window_of "$WORD")" ]; }

# The panel's top shows something else a second later: it is still being drawn.
display_moves() {
  import -window root -crop "$PANEL_TOP" "$RUN/before.png" || fail "no screenshot"
  sleep 1.2
  import -window root -crop "$PANEL_TOP" "$RUN/after.png" || fail "no screenshot"
  [ "$(compare -metric AE "$RUN/before.png" "$RUN/after.png" null: 2>&1)" != 0 ]
}

open_nothing() { :; }
close_nothing() { :; }

open_menu() {
  xdotool key "alt+$1"
  wait_for 3 menu_shown || fail "alt+$1 opened no menu"
  display_moves || problem "the display stood still under the open menu (alt+$1)"
}
close_menu() {
  xdotool key Escape
  wait_for 3 '! menu_shown' || fail "Escape did not close the menu"
}
open_file_menu() { open_menu f; }
close_file_menu() { close_menu; }
open_tool_menu() { open_menu t; }
close_tool_menu() { close_menu; }

# dialog_then_chooser OPEN_DIALOG DIALOG_TITLE X Y CHOOSER_TITLE
dialog_then_chooser() {
  eval "$1"
  wait_for 5 "[ -n \"\$(window_of '$2')\" ]" || fail "no $2 dialog"
  sleep 0.3
  click "$3" "$4"
  wait_for 5 "[ -n \"\$(window_of '$5')\" ]" || fail "no $5 chooser"
}
# close_chooser CHOOSER_TITLE DIALOG_TITLE: Escape cancels the chooser, then Cancel the
# dialog. The first click after a chooser closed may only make its dialog active, and the
# frame may have come forward over it (both left as they are here): the dialog is raised
# and Cancel clicked until it closes.
close_chooser() {
  local try window
  xdotool key Escape
  wait_for 5 "[ -z \"\$(window_of '$1')\" ]" || fail "Escape did not close the $1 chooser"
  for try in 1 2 3; do
    window=$(window_of "$2")
    [ -n "$window" ] || return 0
    xdotool windowraise "$window"
    sleep 0.3
    click $DIALOG_CANCEL 510
    wait_for 1 "[ -z \"\$(window_of '$2')\" ]" && return 0
  done
  fail "Cancel did not close the $2 dialog"
}
open_file_chooser() { dialog_then_chooser "click $ALARM_BUTTON 510" Alarm $ALARM_PICK1 "Open an alarm file..."; }
close_file_chooser() { close_chooser "Open an alarm file..." Alarm; }
open_colour_chooser() { dialog_then_chooser "menu_pick $TOOL_BUTTON 5" Option $OPTION_COLOUR Color; }
close_colour_chooser() { close_chooser Color Option; }

# Ticora: channel 1 (12 s) is started for each case and turned off after it, which also
# silences its alarm. Sets ZERO.
arm_ticora() {
  local before
  before=$(registry_value AlarmNextDt0)
  press $TICORA_CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ] &&
    [ "$(registry_value AlarmNextDt0)" != "$before" ]' || fail "the click did not start channel 1"
  ZERO=$(datetime_ms AlarmNextDt0)
}
disarm_ticora() {
  press $TICORA_CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000000 ]' ||
    fail "the click did not turn channel 1 off"
  wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "turning channel 1 off did not silence it"
  # The next click on the same place must not make a double click.
  sleep 1
}

# Belvan: alarm N of the case rings at its own instant, 25 s apart, set before the start
# and enabled by a click. Sets ZERO.
BELVAN_INSTANTS=()
arm_belvan() {
  local n=${#BELVAN_ARMED[@]}
  ZERO=${BELVAN_INSTANTS[$n]}
  BELVAN_ARMED+=("$n")
  [ "$(datetime_ms "AlarmNextDt$n")" = "$ZERO" ] || fail "AlarmNextDt$n is $(registry_value "AlarmNextDt$n")"
}
disarm_belvan() {
  press $SNOOZE '[ -n "$(sound_off_after "$ON")" ]' || fail "Snooze did not silence the alarm"
}

make_tree
start_sound
# A bus that starts no notification server: its pop-ups would lie over the panel, where
# the clicks land and the pictures are taken.
dbus-daemon --config-file="$here/bus-without-services.conf" --fork --print-address=3 --print-pid=4 \
  3>"$RUN/bus-address" 4>"$RUN/bus-pid" || missing "dbus-daemon did not start"
DESKTOP_PIDS="$(tr -d '[:space:]' <"$RUN/bus-pid")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$RUN/bus-address")
export DBUS_SESSION_BUS_ADDRESS
if [ "$WORD" = ticora ]; then
  seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:0000000c'
else
  SNOOZE="238 301"
  first=$((($(now_ms) + 999) / 1000 + 40))
  lines=()
  for n in 0 1; do
    BELVAN_INSTANTS+=($(((first + 25 * n) * 1000)))
    lines+=("\"AlarmTime$n\"=\"$(date -d "@$((first + 25 * n))" '+%Y-%m-%d %H:%M:%S')\"")
  done
  BELVAN_ARMED=()
  seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" "${lines[@]}"
fi
start_program "$PROGRAM"
if [ "$WORD" = belvan ]; then
  click_until ${BELVAN_CHECKS[0]} '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "alarm 1 not enabled"
  click_until ${BELVAN_CHECKS[1]} '[ "$(registry_value AlarmEnabled)" = dword:00000003 ]' || fail "alarm 2 not enabled"
fi

BASE=""
while read -r program held ahead; do
  [ "$program" = "$WORD" ] || continue
  "arm_$WORD"
  [ "$(entry_due_ms "$WORD")" = $((ZERO - 3000)) ] || fail "$held: service entry due at $(entry_due_ms "$WORD"), expected 3 s before $ZERO"
  wait_until $((ZERO - ahead))
  "open_$held"
  [ "$(now_ms)" -lt $((ZERO - 200)) ] || problem "$WORD: the $held was open only $(($(now_ms) - ZERO)) ms after the instant"
  wait_until $((ZERO + 1500))
  "close_$held"
  expect_alarm "$WORD, $held open" "$ZERO" 20000
  if [ -z "$BASE" ]; then
    BASE=$LATE
  else
    echo "$WORD, $held open: $((LATE - BASE)) ms later than with nothing open"
    [ $((LATE - BASE)) -le $BOUND_MS ] || problem "$WORD, $held open: the alarm came $((LATE - BASE)) ms late"
  fi
  "disarm_$WORD"
done <<<"$CASES"
[ "$failed" = 0 ] || exit 1
echo "PASS $WORD: every alarm within $BOUND_MS ms of the one with nothing open ($BASE ms late)"
