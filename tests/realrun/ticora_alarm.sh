#!/usr/bin/env bash
# Ticora on the real parts: channel 1 holds 20 s (seeded in the store) and is started by a
# click on its check box in the real window; the run-at-time service wakes the program
# (running, or closed before the zero instant: a cold start by the service); the alarm
# tone must reach the sink's monitor within a second of the channel's zero instant
# ("cold": plus the start-up's wait for a second boundary, which the design puts before
# the wake-up is handled); "Stop Alarm" silences it; the next snooze entry is with the
# service. With SHOTS set, pictures of the panel and its dialogs are saved there.
#
#   ticora_alarm.sh TICORA SOUND_WATCH running|cold [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
FIXTURES="$here/../fixtures"
if [ -z "${REALRUN_SESSION:-}" ]; then
  export REALRUN_SESSION=1
  exec "$FIXTURES/x-session.sh" run "$0" "$@"
fi
PROGRAM=$1 SOUND_WATCH=$2 MODE=$3 SHOTS=${4:-}
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"

# Panel positions at scale 2 (dialog units times 240/141 and 242/156 pixels, doubled):
# channel 1's check box (7,14 78x20) and "Stop Alarm" (20,142 95x10); the menu bar's
# buttons sit on the bottom row.
CHECK1="157 74"
STOP="230 456"
FILE_BUTTON=32
ALARM_BUTTON=200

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
  # File, then the last item ("Exit") from the keyboard.
  menu_keys $FILE_BUTTON Up Return
  wait_for 5 '[ -z "$(window_of Ticora)" ]' || fail "Exit did not close the program"
  [ "$(entry_due_ms ticora)" = "$due" ] || fail "the service entry did not outlive the program"
  echo "program closed $(((zero - $(now_ms)) / 1000)) s before the zero instant"
fi

left=$(((zero - $(now_ms)) / 1000 + 10))
wait_for $left '[ -n "$(sound_on_after $((zero - 3000)))" ]' || fail "no alarm heard by 10 s after the zero instant"
on=$(sound_on_after $((zero - 3000)))
late=$((on - zero))
limit=1000
[ "$MODE" = cold ] && limit=2000
echo "ticora $MODE: alarm heard $late ms after the zero instant"
[ "$late" -ge -100 ] && [ "$late" -lt "$limit" ] || fail "lateness $late ms outside [-100, $limit) ms"

if [ "$MODE" = cold ]; then
  wait_window Ticora 5 || fail "the service's cold start shows no window"
  wait_for 3 '[ "$(cat /proc/$WINDOW_PID/cmdline 2>/dev/null | tr "\0" " ")" != "" ]'
  tr '\0' ' ' </proc/"$WINDOW_PID"/cmdline | grep -q AppRunAtTime || fail "the started program lacks AppRunAtTime"
fi
sleep 1
[ -n "$SHOTS" ] && shot ticora-sounding
[ -z "$(sound_off_after "$on")" ] || fail "the alarm stopped by itself"

clicked=$(now_ms)
click $STOP
wait_for 3 '[ -n "$(sound_off_after "$on")" ]' || fail "Stop Alarm did not silence the alarm"
off=$(sound_off_after "$on")
echo "silent $((off - clicked)) ms after the Stop Alarm click"
sleep 1.5
[ -z "$(sound_on_after $((off + 1)))" ] || fail "the alarm sounded again after Stop Alarm"

# The first sounding used repeat 1; the next one waits in the service for its snooze.
[ "$(registry_value AlarmRepeat0)" = dword:00000001 ] || fail "AlarmRepeat0 is $(registry_value AlarmRepeat0)"
next=$(datetime_ms AlarmNextDt0)
[ "$next" -gt "$zero" ] || fail "AlarmNextDt0 did not move past the zero instant"
[ "$(entry_due_ms ticora)" = $((next - 3000)) ] ||
  fail "service entry due at $(entry_due_ms ticora), expected 3 s before the next snooze $next"
echo "next snooze $(((next - zero) / 1000)) s after the zero instant, entry with the service"

if [ -n "$SHOTS" ]; then
  shot ticora-after-zero
  click $ALARM_BUTTON 510
  sleep 0.8
  shot ticora-alarm-dialog
  xdotool key Escape
  sleep 0.5
  menu_keys $FILE_BUTTON Down Down Return
  sleep 0.5
  shot ticora-about
fi
echo "PASS ticora $MODE"
