#!/usr/bin/env bash
# Ticora and the system's sleep, against a stand-in for the login manager on a private
# system bus (it records every lock and sees a lock's descriptor closed only when every
# copy of it is). The delay lock is taken at the start; the block lock on sleep and idle
# is taken when the alarm sounds and closed when it stops by its length; a suspend while
# the next alarm sounds silences it and lets go of both locks, and the resume takes the
# delay lock again; the program's end closes it. Then, with the bus but no login manager,
# one line on stderr says so, however many locks were asked for; and with a login manager
# that refuses the delay lock, nothing is said at the start and one line once an alarm rings.
#
#   sleep_locks.sh TICORA SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"

stamp() { date -d "@$(($1 / 1000))" '+%Y-%m-%d %H:%M:%S'; }

# Wakes the program as the service would, 3 s before ZERO_MS, and waits for the sound.
wake_for() {
  WAKE_AT=$(($1 - 3000))
  wait_for 20 '[ "$(now_ms)" -ge $WAKE_AT ]'
  "$PROGRAM" AppRunAtTime >>"$RUN/program.log" 2>&1 || fail "the wake-up start failed"
  expect_alarm "$2" "$1" 1000
}

make_tree
start_sound
start_login_manager
# Two channels 12 s apart; each sounding lasts 4 s unless something ends it first.
zero1=$((($(date +%s) + 8) * 1000))
zero2=$((zero1 + 12000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" '"AlarmLengthSec"=dword:00000004' "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000003' \
  '"AlarmTime0"=dword:00000014' "\"AlarmNextDt0\"=\"$(stamp "$zero1")\"" \
  '"AlarmTime1"=dword:00000014' "\"AlarmNextDt1\"=\"$(stamp "$zero2")\""
started=$(now_ms)
start_program "$PROGRAM"
expect_event "inhibit sleep delay ticora" "$started" 5 "start"
echo "delay lock taken $((AT - started)) ms after the start"

# The alarm length ends the first sounding: the machine is let go with it.
wake_for "$zero1" "channel 1"
expect_event "inhibit sleep:idle block ticora" $((ON - 1000)) 3 "channel 1 sounding"
echo "block lock taken $((AT - ON)) ms from the sound"
wait_for 8 '[ -n "$(sound_off_after "$ON")" ]' || fail "the alarm length did not end channel 1"
off=$(sound_off_after "$ON")
expect_event "close sleep:idle block ticora" $((off - 1000)) 3 "channel 1 ended by its length"
echo "block lock closed $((AT - off)) ms from the silence"

# A suspend while channel 2 sounds: silence, the block lock closed, then the delay lock.
wake_for "$zero2" "channel 2"
expect_event "inhibit sleep:idle block ticora" $((ON - 1000)) 3 "channel 2 sounding"
sleep 1
slept=$(now_ms)
logind_sleep true
# logind lets a suspend wait at most 5 s by default.
delay_released() { awk -v t="$slept" '$1 >= t && $2 == "delay-released" { print $3; exit }' "$RUN/logind.log"; }
wait_for 5 '[ -n "$(delay_released)" ]' || fail "the suspend waited on the delay lock: $(cat "$RUN/logind.log")"
held=$(delay_released)
# The block lock was closed when the delay lock went: the alarm had stopped before the
# suspend could go on.
blocks=$(awk -v t="$slept" '$1 >= t && $2 == "delay-released" { print $4; exit }' "$RUN/logind.log")
[ "$blocks" = 0 ] || fail "the delay lock went while the block lock was held: $(cat "$RUN/logind.log")"
expect_event "close sleep:idle block ticora" "$slept" 3 "the suspend"
wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "the suspend did not silence channel 2"
off=$(sound_off_after "$ON")
echo "suspend: silent $((off - slept)) ms and the delay lock closed $held ms after PrepareForSleep"

woke=$(now_ms)
logind_sleep false
expect_event "inhibit sleep delay ticora" "$woke" 5 "the resume"
echo "delay lock taken again $((AT - woke)) ms after the resume"

# The program's end lets go of the delay lock (no copy of it left in another process).
ended=$(now_ms)
kill $PROGRAM_PIDS
expect_event "close sleep delay ticora" "$ended" 5 "the program's end"
echo "delay lock closed $((AT - ended)) ms after the end"
[ "$(grep -c " inhibit " "$RUN/logind.log")" = "$(grep -c " close " "$RUN/logind.log")" ] ||
  fail "a lock was never closed: $(cat "$RUN/logind.log")"
[ ! -s "$RUN/program.log" ] || fail "ticora wrote on stderr: $(cat "$RUN/program.log")"

# The same bus without the login manager: one line, though the delay lock was asked for at
# the start and the block lock when channel 1 sounded.
kill "$LOGIND_PID"
wait_for 5 '! dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner string:org.freedesktop.login1 >/dev/null 2>&1' ||
  fail "the stand-in still holds its name"
PROGRAM_PIDS=""
zero1=$((($(date +%s) + 7) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" '"AlarmLengthSec"=dword:00000004' "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00000014' "\"AlarmNextDt0\"=\"$(stamp "$zero1")\""
start_program "$PROGRAM"
wake_for "$zero1" "channel 1 without a login manager"
sleep 1
said="ticora: the system may sleep while an alarm rings: logind is not on the system bus"
[ "$(grep -cxF "$said" "$RUN/program.log")" = 1 ] || fail "not one line about the missing login manager: $(cat "$RUN/program.log")"
[ "$(grep -c '' "$RUN/program.log")" = 1 ] || fail "more on stderr: $(cat "$RUN/program.log")"
echo "said once: $said"

# A login manager that refuses the delay lock the start asks for: it matters to the person
# only once an alarm rings.
kill $PROGRAM_PIDS
PROGRAM_PIDS=""
: >"$RUN/program.log"
rm -f "$RUN/logind.log"
start_login_manager delay
zero1=$((($(date +%s) + 8) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" '"AlarmLengthSec"=dword:00000004' "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00000014' "\"AlarmNextDt0\"=\"$(stamp "$zero1")\""
started=$(now_ms)
start_program "$PROGRAM"
expect_event "refuse sleep delay ticora" "$started" 5 "the start with the delay lock refused"
[ ! -s "$RUN/program.log" ] || fail "said at the start, with nothing ringing: $(cat "$RUN/program.log")"
wake_for "$zero1" "channel 1 with the delay lock refused"
expect_event "inhibit sleep:idle block ticora" $((ON - 1000)) 3 "channel 1 sounding with the delay lock refused"
sleep 1
said="ticora: the system may sleep while an alarm rings: logind refused the lock on sleep (Access denied)"
[ "$(grep -cxF "$said" "$RUN/program.log")" = 1 ] || fail "not one line about the refused lock: $(cat "$RUN/program.log")"
[ "$(grep -c '' "$RUN/program.log")" = 1 ] || fail "more on stderr: $(cat "$RUN/program.log")"
echo "said once, when the alarm rang: $said"
echo "PASS sleep locks"
