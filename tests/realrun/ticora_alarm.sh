#!/usr/bin/env bash
# Ticora on the real parts: channel 1 holds 20 s (seeded in the store) and is started by a
# click on its check box in the real window; the run-at-time service wakes the program
# (running, or closed before the zero instant: a cold start by the service); the alarm
# tone must reach the sink's monitor within a second of the channel's zero instant
# (a generous bound, cold or running); "Stop Alarm" silences it; the next snooze entry is with the
# service. With SHOTS set, pictures of the panel and its dialogs are saved there.
#
#   ticora_alarm.sh TICORA SOUND_WATCH running|cold [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 MODE=$3 SHOTS=${4:-}
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"

# Panel positions at scale 2 (dialog units times 240/141 and 242/156 pixels, doubled):
# channel 1's check box (7,14 78x20) and "Stop Alarm" (20,142 95x10); the menu bar's
# buttons are in session.sh.
CHECK1="157 74"
STOP="230 456"

make_tree
start_sound
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014'
start_program "$PROGRAM"
[ -n "$SHOTS" ] && shot ticora-stopped

click $CHECK1
wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
zero=$(datetime_ms AlarmNextDt0) || fail "no AlarmNextDt0 stored"
due=$(entry_due_ms ticora)
[ "$due" = $((zero - 3000)) ] || fail "service entry due at ${due:-nothing}, expected 3 s before $zero"
[ -n "$SHOTS" ] && shot ticora-counting

if [ "$MODE" = cold ]; then
  close_by_exit Ticora $FILE_BUTTON
  echo "program closed $(((zero - $(now_ms)) / 1000)) s before the zero instant"
  expect_alarm "ticora cold" "$zero" 2000
  expect_cold_start Ticora
else
  expect_alarm "ticora running" "$zero" 1000
fi
sleep 1
[ -n "$SHOTS" ] && shot ticora-sounding
expect_silenced_by $STOP
expect_next_snooze ticora "$zero"

if [ -n "$SHOTS" ]; then
  shot ticora-after-zero
  click $ALARM_BUTTON 510
  sleep 0.8
  shot ticora-alarm-dialog
  click $DIALOG_CANCEL 510
  sleep 0.5
  menu_pick $FILE_BUTTON 2
  wait_for 3 '[ -n "$(window_of "About Ticora")" ]' || fail "File, About Ticora shows no About box"
  sleep 0.5
  shot ticora-about
fi
echo "PASS ticora $MODE"
