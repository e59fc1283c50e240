#!/usr/bin/env bash
# Keys a person presses on Ticora's real window while an alarm rings: Esc silences
# channel 1 as "Stop Alarm" does and its next repeat stays asked for; Enter with the
# keyboard on a check box silences channel 2; Esc with nothing ringing changes nothing.
#
#   ringing_keys.sh TICORA SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
CHECK4="157 398"

make_tree
start_sound
# A login manager, so the sleep lock is taken and nothing is said about the system bus.
start_login_manager
# Channels 1 and 2 count 20 s, due 10 s and 22 s from now.
zero1=$((($(date +%s) + 10) * 1000)) zero2=$((($(date +%s) + 22) * 1000))
stamp() { date -d "@$(($1 / 1000))" '+%Y-%m-%d %H:%M:%S'; }
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000003' \
  '"AlarmTime0"=dword:00000014' '"AlarmTime1"=dword:00000014' \
  "\"AlarmNextDt0\"=\"$(stamp $zero1)\"" "\"AlarmNextDt1\"=\"$(stamp $zero2)\""
start_program "$PROGRAM"

# Nothing rings: Esc changes nothing. Channel 4's check box, clicked on and off, then has
# the keyboard.
xdotool mousemove 240 300
xdotool key Escape
sleep 0.5
[ "$(registry_value AlarmEnabled)" = dword:00000003 ] || fail "Esc with nothing ringing changed the channels"
click_until $CHECK4 '[ "$(registry_value AlarmEnabled)" = dword:0000000b ]' || fail "the click did not start channel 4"
click_until $CHECK4 '[ "$(registry_value AlarmEnabled)" = dword:00000003 ]' || fail "the click did not stop channel 4"

press_while_ringing() {  # NAME ZERO KEY
  local pressed off
  WAKE_AT=$(($2 - 3000))
  wait_for 20 '[ "$(now_ms)" -ge $WAKE_AT ]'
  "$PROGRAM" AppRunAtTime >>"$RUN/program.log" 2>&1 || fail "the wake-up start failed"
  expect_alarm "$1" "$2" 1000
  sleep 0.5
  pressed=$(now_ms)
  xdotool key "$3"
  wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "$3 did not silence $1"
  off=$(sound_off_after "$ON")
  echo "$1: silent $((off - pressed)) ms after $3"
  sleep 1.5
  [ -z "$(sound_on_after $((off + 1)))" ] || fail "$1 sounded again after $3"
}
press_while_ringing "channel 1" $zero1 Escape
[ "$(registry_value AlarmRepeat0)" = dword:00000001 ] || fail "Esc did not keep the repeats: AlarmRepeat0 $(registry_value AlarmRepeat0)"
[ "$(registry_value AlarmEnabled)" = dword:00000003 ] || fail "Esc changed the channels: $(registry_value AlarmEnabled)"
press_while_ringing "channel 2" $zero2 Return
[ "$(registry_value AlarmEnabled)" = dword:00000003 ] || fail "Enter changed the channels: $(registry_value AlarmEnabled)"
grep -v '^$' "$RUN/program.log" | grep -qv 'no desktop notification' && fail "ticora wrote on stderr: $(cat "$RUN/program.log")"
echo "PASS ringing keys"
