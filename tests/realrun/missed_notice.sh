#!/usr/bin/env bash
# Belvan woken by the service long after an alarm's whole sequence passed (its last repeat
# an hour ago, the machine off or the program closed meanwhile), on a real desktop
# (openbox, dunst as the notification server): nothing is heard on the sink's monitor; one
# notification "Missed: alarm 1 at ..." is shown and stays, never withdrawn by the program;
# its default action brings the minimised window up; the channel is stored used up at the
# sequence's last instant.
#
#   missed_notice.sh BELVAN SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"
for tool in xdotool xprop openbox dunstctl; do command -v $tool >/dev/null || missing "$tool is not installed"; done

make_tree
start_sound
openbox --sm-disable >"$RUN/openbox.log" 2>&1 &
DESKTOP_PIDS="$!"
start_notification_server

# Armed for three hours ago: 25 soundings 5 minutes apart, the last one hour ago.
first=$(date -d '-3 hours' '+%Y-%m-%d %H:%M:00')
last=$(date -d "$first 2 hours" '+%Y-%m-%d %H:%M:%S')
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Option]" '"AlarmIntervalMin0"=dword:00000005' \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" '"AlarmEnabled"=dword:00000001' \
  "\"AlarmTime0\"=\"$first\"" "\"AlarmNextDt0\"=\"$first\"" '"AlarmRepeat0"=dword:00000000'
started=$(now_ms)
start_program "$PROGRAM" AppRunAtTime

wait_for 10 'grep -q "Missed: alarm 1 at" "$RUN/bus.log"' || fail "no missed-alarm notification on the bus"
echo "told: $(grep -o 'string "Missed: alarm 1 at[^"]*"' "$RUN/bus.log")"
wait_for 5 '[ "$(registry_value AlarmRepeat0)" = dword:00000019 ]' || fail "the channel is not used up: $(registry_value AlarmRepeat0)"
[ "$(registry_value AlarmNextDt0)" = "\"$last\"" ] || fail "AlarmNextDt0 is $(registry_value AlarmNextDt0), not the last instant $last"
sleep 2
[ -z "$(sound_on_after "$started")" ] || fail "the missed alarm was heard: $(sound_on_after "$started")"
echo "nothing heard in $(( ($(now_ms) - started) / 1000 )) s after the start"
[ "$(dunstctl count displayed)" = 1 ] || fail "dunst shows $(dunstctl count displayed) notifications"

# Its default action brings the window up; the notification is never withdrawn by the program.
xdotool windowminimize "$WINDOW"
wait_for 5 'xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' || fail "the window did not minimise"
dunstctl action 0
wait_for 5 '! xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN' || fail "the default action left the window minimised"
echo "default action: window shown"
grep -q 'member=CloseNotification' "$RUN/bus.log" && fail "the program withdrew the missed-alarm notification"
# This desktop has no system bus, which the program names once; nothing else is said.
said=$(grep -v 'the system may sleep while an alarm rings: no system bus' "$RUN/program.log")
[ -n "$said" ] && fail "belvan wrote on stderr: $said"
echo "PASS missed notice"
