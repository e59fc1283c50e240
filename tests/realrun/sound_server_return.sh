#!/usr/bin/env bash
# Ticora's alarm, fading in, while the sound server goes away and comes back:
#   restart  the server is killed and started again a second later;
#   sink     the sink is removed and added again a second later;
#   absent   the server is killed and started again 7 s later.
# The alarm must be heard again on the new server's monitor within 2 s of its return,
# with the sink at the fade's step (at or above the step before the outage, below the
# maximum; a new sink starts at 100 %), and the person's volume put back when the alarm
# is stopped. An outage of 5 s or more is said once on stderr and in the notification's
# text, which loses that line again when the sound is back; a shorter one says nothing.
#
#   sound_server_return.sh TICORA SOUND_WATCH restart|sink|absent
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 CASE=$3
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
STOP="230 456"
LOST_LINE="cannot be heard"

case "$CASE" in
  restart | sink) outage=1 ;;
  absent) outage=7 ;;
  *) echo "usage: $0 TICORA SOUND_WATCH restart|sink|absent" >&2; exit 2 ;;
esac

# The sink's volume on its first channel, on the server's scale (65536 is 100 %).
sink_volume() { pactl get-sink-volume alarm_test 2>/dev/null | awk '/Volume:/ { print $3; exit }'; }

watch_sound() {
  "$SOUND_WATCH" >>"$RUN/sound" 2>>"$RUN/sound.err" &
  WATCH_PID=$!
}

make_tree
start_sound
start_notification_server
PERSON_VOLUME=26214
pactl set-sink-volume alarm_test "$PERSON_VOLUME" || fail "cannot set the sink's volume"

# Fade-in from 50 % to 100 % over 40 s, an alarm of 60 s; channel 1 due in 12 s.
zero=$((($(date +%s) + 12) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" \
  '"AlarmVolume0"=dword:00000003' '"AlarmMinVolume"=dword:80008000' '"AlarmMaxVolume"=dword:ffffffff' \
  '"AlarmFadeinSec"=dword:00000028' '"AlarmLengthSec"=dword:0000003c' "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014' \
  '"AlarmEnabled"=dword:00000001' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""
start_program "$PROGRAM"
expect_alarm "ticora fading in" "$zero" 1000
sleep 2
before=$(sink_volume)
echo "sink at $before before the outage"
[ "$before" -gt 32768 ] && [ "$before" -lt 65536 ] || fail "the fade does not set the sink: $before"

lost=$(now_ms)
case "$CASE" in
  restart | absent)
    kill -9 "$PULSE_PID"
    sleep "$outage"
    "$FIXTURES/pulse-server.sh" start "$PULSE_DIR" >/dev/null || fail "the sound server did not start again"
    # shellcheck disable=SC1091
    . "$PULSE_DIR/env"
    ;;
  sink)
    module=$(pactl list short modules | awk '$2 == "module-null-sink" { print $1; exit }')
    pactl unload-module "$module" || fail "cannot remove the sink"
    sleep "$outage"
    pactl load-module module-null-sink sink_name=alarm_test >/dev/null || fail "cannot add the sink again"
    ;;
esac
back=$(now_ms)
kill "$WATCH_PID" 2>/dev/null
watch_sound
wait_for 5 '[ "$(grep -c ^ready "$RUN/sound")" = 2 ]' || fail "the new monitor cannot be recorded: $(cat "$RUN/sound.err")"
wait_for 10 '[ -n "$(sound_on_after "$back")" ]' ||
  fail "no sound in 10 s after the server's return (sink at $(sink_volume)); program said: $(cat "$RUN/program.log")"
ON=$(sound_on_after "$back")
after=$(sink_volume)
echo "$CASE: silent $((ON - lost)) ms, heard again $((ON - back)) ms after the return, sink at $after"
[ $((ON - back)) -lt 2000 ] || fail "heard again $((ON - back)) ms after the return, not within 2 s"
[ "$after" -ge "$before" ] && [ "$after" -lt 65536 ] || fail "the sink is at $after, not at the fade's step (>= $before, < 65536)"

said=$(grep -c "$LOST_LINE" "$RUN/program.log")
noted=$(grep -c "$LOST_LINE" "$RUN/bus.log")
if [ "$outage" -ge 5 ]; then
  [ "$said" = 1 ] || fail "the outage is said $said times on stderr: $(cat "$RUN/program.log")"
  [ "$noted" -ge 1 ] || fail "the notification's text does not say it: $(grep -A 6 member=Notify "$RUN/bus.log")"
  # The last notification's text is the plain one again.
  last=$(grep 'string "Channel 1 is ringing' "$RUN/bus.log" | tail -n 1)
  [ "$last" = '   string "Channel 1 is ringing"' ] || fail "the last notification after the return: $last"
  echo "said once: $(grep "$LOST_LINE" "$RUN/program.log")"
else
  [ "$said" = 0 ] && [ "$noted" = 0 ] || fail "a short outage was said: $(cat "$RUN/program.log")"
fi

expect_silenced_by $STOP
wait_for 3 '[ "$(sink_volume)" = "$PERSON_VOLUME" ]' || fail "the volume put back is $(sink_volume), not $PERSON_VOLUME"
echo "volume put back: $(sink_volume)"
echo "PASS sound server $CASE"
