#!/usr/bin/env bash
# Ticora on Wayland (weston's headless backend, DISPLAY unset for the program) with a real
# notification server on the session bus (dunst, drawing on a private X display): the
# window shows, channel 1 rings on the sink's monitor, the notification names program and
# channel, its "Snooze" action silences the alarm, and the quiet notice of the next ring
# replaces it; its "Turn off" turns channel 1 off in the store and withdraws it.
#
#   wayland_notice.sh TICORA SOUND_WATCH [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 SHOTS=${3:-}
# shellcheck source=session.sh
. "$here/session.sh"

make_tree
start_sound
start_notification_server
start_login_manager
start_weston

# Channel 1 counts 20 s and is due 8 s from now; 3 s before, a start with "AppRunAtTime"
# wakes it, as the run-at-time service does.
zero=$((($(date +%s) + 8) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014' \
  '"AlarmEnabled"=dword:00000001' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""
env -u DISPLAY "$PROGRAM" >>"$RUN/program.log" 2>&1 &
PROGRAM_PIDS="$!"
sleep 2
kill -0 $PROGRAM_PIDS 2>/dev/null || fail "ticora ended at start: $(cat "$RUN/program.log")"
wayland_shot ticora-wayland-notice
wait_for 15 '[ "$(now_ms)" -ge $((zero - 3000)) ]'
env -u DISPLAY "$PROGRAM" AppRunAtTime >>"$RUN/program.log" 2>&1 || fail "the wake-up start failed"
expect_alarm "ticora on wayland" "$zero" 1500

wait_for 5 'grep -q "string \"Channel 1 is ringing" "$RUN/bus.log"' || fail "no notification for channel 1 on the bus"
wait_for 5 '[ "$(dunstctl count displayed)" = 1 ]' || fail "dunst shows $(dunstctl count displayed) notifications"
echo "notification shown by the server"
# The default action asks weston to bring the window up; it must not end the sounding.
dunstctl action 0
sleep 0.5
[ -z "$(sound_off_after "$ON")" ] || fail "the default action stopped the alarm"
kill -0 $PROGRAM_PIDS 2>/dev/null || fail "ticora ended on the default action: $(cat "$RUN/program.log")"
wayland_shot ticora-wayland-after-default-action

clicked=$(now_ms)
dunstctl context
wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "the Snooze action did not silence the alarm"
echo "silent $(($(sound_off_after "$ON") - clicked)) ms after the action"
wait_for 3 'grep -q "string \"Channel 1 is snoozing" "$RUN/bus.log"' || fail "no quiet notice of the next ring"
echo "replaced by the quiet notice"
# "Turn off" in the quiet notice: the channel is off in the store, the notice withdrawn.
echo "Turn off" >"$RUN/pick-label"
dunstctl context
wait_for 3 '[ "$(registry_value AlarmEnabled)" = dword:00000000 ]' || fail "Turn off left AlarmEnabled $(registry_value AlarmEnabled)"
wait_for 3 'grep -q "member=CloseNotification" "$RUN/bus.log"' || fail "the notification was not withdrawn"
echo "Turn off: channel 1 off, notification withdrawn"
[ -s "$RUN/program.log" ] && fail "ticora wrote on stderr: $(cat "$RUN/program.log")"
echo "PASS wayland notice"
