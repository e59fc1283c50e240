#!/usr/bin/env bash
# Belvan on the real parts: alarm 1's time is put in the store for the next whole minute
# at least 25 s ahead; a click on its check box in the real window enables it; the
# run-at-time service wakes the program (running, or closed before the alarm: a cold
# start by the service); the tone must reach the sink's monitor within a second of the
# minute (a generous bound, cold or running); "Snooze" silences it;
# the snooze entry is with the service. The cold run shows the 12-hour clock. With SHOTS
# set, pictures of the panel and its dialogs are saved there.
#
#   belvan_alarm.sh BELVAN SOUND_WATCH running|cold [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 MODE=$3 SHOTS=${4:-}
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"

# Panel positions at scale 2: alarm 1's check box (5,110 75x10) and "Snooze"
# (5,90 130x14); the menu bar's buttons sit on the bottom row.
CHECK1="145 357"
SNOOZE="238 301"

make_tree
start_sound
minute=$((($(date +%s) + 25 + 59) / 60 * 60))
clock24=1
[ "$MODE" = cold ] && clock24=0
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Option]" \
  "\"Clock24HR\"=dword:0000000$clock24" "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" \
  "\"AlarmTime0\"=\"$(date -d "@$minute" '+%Y-%m-%d %H:%M:%S')\""
start_program "$PROGRAM"

click_until $CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not enable alarm 1"
zero=$(datetime_ms AlarmNextDt0) || fail "no AlarmNextDt0 stored"
[ "$zero" = $((minute * 1000)) ] || fail "AlarmNextDt0 is $(registry_value AlarmNextDt0), expected the minute $minute"
due=$(entry_due_ms belvan)
[ "$due" = $((zero - 3000)) ] || fail "service entry due at ${due:-nothing}, expected 3 s before $zero"
if [ -n "$SHOTS" ]; then
  if [ "$MODE" = cold ]; then shot belvan-12h; else shot belvan-24h; fi
fi

if [ "$MODE" = cold ]; then
  close_by_exit Belvan $FILE_BUTTON
  echo "program closed $(((zero - $(now_ms)) / 1000)) s before the alarm"
  expect_alarm "belvan cold" "$zero" 2000
  expect_cold_start Belvan
else
  expect_alarm "belvan running" "$zero" 1000
fi
sleep 1
[ -n "$SHOTS" ] && [ "$MODE" = running ] && shot belvan-sounding
expect_silenced_by $SNOOZE
expect_next_snooze belvan "$zero"

if [ -n "$SHOTS" ] && [ "$MODE" = running ]; then
  click $ALARM_BUTTON 510
  sleep 0.8
  shot belvan-alarm-dialog
  click $DIALOG_CANCEL 510
  sleep 0.5
  menu_pick $FILE_BUTTON 2
  wait_for 3 '[ -n "$(window_of "About Belvan")" ]' || fail "File, About Belvan shows no About box"
  sleep 0.5
  shot belvan-about
fi
echo "PASS belvan $MODE"
