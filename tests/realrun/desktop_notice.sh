#!/usr/bin/env bash
# Ticora minimised on a real desktop (openbox, dunst as the notification server): channel 1
# rings; the server shows the notification ("Ticora", "Channel 1 is ringing", a "Snooze"
# action) and the window asks for attention; the notification's default action brings the
# window up; its "Snooze" action, chosen from the server's context menu, silences the
# alarm on the sink's monitor; the notification is then replaced by the quiet one of the
# next ring and the urgency cleared.
# A second start brings the minimised window up.
#
#   desktop_notice.sh TICORA SOUND_WATCH [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 SHOTS=${3:-}
# shellcheck source=session.sh
. "$here/session.sh"
for tool in xdotool xprop openbox; do command -v $tool >/dev/null || missing "$tool is not installed"; done
CHECK1="157 74"

make_tree
start_sound

openbox --sm-disable >"$RUN/openbox.log" 2>&1 &
DESKTOP_PIDS="$!"
start_notification_server
start_login_manager

seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014'
start_program "$PROGRAM"
click_until $CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
zero=$(datetime_ms AlarmNextDt0) || fail "no AlarmNextDt0 stored"
xdotool windowminimize "$WINDOW"
wait_for 5 'xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' || fail "the window did not minimise"

expect_alarm "ticora minimised" "$zero" 1000
wait_for 5 'grep -q "member=Notify" "$RUN/bus.log"' || fail "no Notify call on the bus"
grep -A 3 'member=Notify' "$RUN/bus.log" | grep -q '"Ticora"' || fail "the notification does not name Ticora"
grep -q 'string "Channel 1 is ringing' "$RUN/bus.log" || fail "the notification does not name the channel"
grep -q 'string "Snooze"' "$RUN/bus.log" || fail "the notification offers no Snooze"
wait_for 5 '[ "$(dunstctl count displayed)" = 1 ]' || fail "dunst shows $(dunstctl count displayed) notifications"
echo "notification shown by the server"
wait_for 3 'xprop -id "$WINDOW" WM_HINTS | grep -qi urgen' || fail "no urgency hint: $(xprop -id "$WINDOW" WM_HINTS)"
echo "urgency hint set"
[ -n "$SHOTS" ] && shot ticora-notification

# The default action: the window comes up, the alarm sounds on.
dunstctl action 0
wait_for 5 '! xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' || fail "the default action left the window minimised"
wait_for 5 'xprop -id "$WINDOW" WM_STATE | grep -q "window state: Normal"' || fail "the window is not shown: $(xprop -id "$WINDOW" WM_STATE)"
echo "default action: window shown"
[ -z "$(sound_off_after "$ON")" ] || fail "the default action stopped the alarm"

# "Snooze" from the server's context menu.
clicked=$(now_ms)
dunstctl context
wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "the Snooze action did not silence the alarm: $(tail -n 5 "$RUN/dunst.log")"
off=$(sound_off_after "$ON")
echo "silent $((off - clicked)) ms after the action"
grep -q 'member=ActionInvoked' "$RUN/bus.log" || fail "no ActionInvoked seen on the bus"
wait_for 3 'grep -q "string \"Channel 1 is snoozing" "$RUN/bus.log"' || fail "the notification was not replaced by the quiet one"
wait_for 3 '! xprop -id "$WINDOW" WM_HINTS | grep -qi urgen' || fail "the urgency hint stayed"
echo "replaced by the quiet notice, urgency cleared"

# A second start brings the first window up, also from the taskbar.
xdotool windowminimize "$WINDOW"
wait_for 5 'xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' || fail "the window did not minimise again"
"$PROGRAM" >>"$RUN/program.log" 2>&1 || fail "the second start failed"
wait_for 5 '! xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' || fail "a second start left the first window minimised"
echo "second start: first window shown"
[ -s "$RUN/program.log" ] && fail "ticora wrote on stderr: $(cat "$RUN/program.log")"
echo "PASS desktop notice"
