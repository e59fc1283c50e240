#!/usr/bin/env bash
# Ticora's alarm, fading in, while the sound server goes away and comes back:
#   restart  the server is killed and a new one started at once (it is back 2.5 s later);
#   sink     the sink is removed and added again a second later;
#   absent   the server is killed and a new one is back 7.5 s later.
# The alarm must be heard again on the new server's monitor within 2 s of its return (on
# a sink just added, its stream must be there within 2 s: a new null sink holds its first
# 2 s back from its monitor whoever plays, so the sound itself is given 2 s more there),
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
  restart) outage=0 ;;
  sink) outage=1 ;;
  absent) outage=5 ;;
  *) echo "usage: $0 TICORA SOUND_WATCH restart|sink|absent" >&2; exit 2 ;;
esac

# The sink's volume on its first channel, on the server's scale (65536 is 100 %).
sink_volume() { pactl get-sink-volume alarm_test 2>/dev/null | awk '/Volume:/ { print $3; exit }'; }

# How many sounds the newest recorder has heard.
heard_since_ready() { awk '/^ready/ { n = 0 } /^on/ { n++ } END { print n + 0 }' "$RUN/sound"; }

watch_sound() {
  "$SOUND_WATCH" >>"$RUN/sound" 2>>"$RUN/sound.err" &
  WATCH_PID=$!
  wait_for 5 '[ "$(grep -c ^ready "$RUN/sound")" = 2 ]' || fail "the new monitor cannot be recorded: $(cat "$RUN/sound.err")"
}

# A new server, recorded and awake first (an idle null sink renders in 2-s blocks, which
# would delay any first sound), then put where the program looks for it: it returns the
# moment its socket appears there.
serve_again() {
  local fresh=$RUN/pulse-again
  "$FIXTURES/pulse-server.sh" start "$fresh" >/dev/null || fail "the sound server did not start again"
  PULSE_SERVER=unix:$fresh/rt/native watch_sound
  sleep 2
  mv "$fresh/rt/native" "$PULSE_DIR/rt/native" || fail "cannot put the new server's socket in place"
  back=$(now_ms)
  PULSE_DIR=$fresh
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
    serve_again
    ;;
  sink)
    module=$(pactl list short modules | awk '$2 == "module-null-sink" { print $1; exit }')
    pactl unload-module "$module" || fail "cannot remove the sink"
    sleep "$outage"
    pactl load-module module-null-sink sink_name=alarm_test >/dev/null || fail "cannot add the sink again"
    back=$(now_ms)
    kill "$WATCH_PID" 2>/dev/null
    watch_sound
    ;;
esac
# Nothing else plays on the new monitor: its first sound is the alarm's. The moment the
# recorder reports it bounds from above when it was heard (its own stamps are taken back
# by the sink's latency, which a new sink does not yet know).
wait_for 10 '[ -n "$(pactl list short sink-inputs 2>/dev/null)" ]' ||
  fail "no stream on the new sink in 10 s (sink at $(sink_volume)); program said: $(cat "$RUN/program.log")"
streamed=$(now_ms)
wait_for 10 '[ "$(heard_since_ready)" -gt 0 ]' ||
  fail "no sound in 10 s after the server's return (sink at $(sink_volume)); program said: $(cat "$RUN/program.log")"
heard=$(now_ms)
after=$(sink_volume)
echo "$CASE: silent $((heard - lost)) ms; stream back $((streamed - back)) ms and heard $((heard - back)) ms" \
  "after the return; sink at $after"
[ $((streamed - back)) -lt 2000 ] || fail "the stream came back $((streamed - back)) ms after the return, not within 2 s"
limit=2000
[ "$CASE" = sink ] && limit=4000
[ $((heard - back)) -lt $limit ] || fail "heard again $((heard - back)) ms after the return, not within $limit ms"
[ "$after" -ge "$before" ] && [ "$after" -lt 65536 ] || fail "the sink is at $after, not at the fade's step (>= $before, < 65536)"

said=$(grep -c "$LOST_LINE" "$RUN/program.log")
noted=$(grep -c "$LOST_LINE" "$RUN/bus.log")
if [ "$CASE" = absent ]; then
  [ "$said" = 1 ] || fail "the outage is said $said times on stderr: $(cat "$RUN/program.log")"
  [ "$noted" -ge 1 ] || fail "the notification's text does not say it: $(grep -A 6 member=Notify "$RUN/bus.log")"
  # The last notification's text is the plain one again: what rings and what comes next,
  # with no line under them.
  last=$(grep -A 1 'string "Channel 1 is ringing' "$RUN/bus.log" | tail -n 1)
  [[ $last == 'Rings again at '*'"' ]] || fail "the last notification after the return ends: $last"
  echo "said once: $(grep "$LOST_LINE" "$RUN/program.log")"
else
  [ "$said" = 0 ] && [ "$noted" = 0 ] || fail "a short outage was said: $(cat "$RUN/program.log")"
fi

ON=$(awk '/^ready/ { on = "" } /^on/ && on == "" { on = $2 } END { print on }' "$RUN/sound")
expect_silenced_by $STOP
wait_for 3 '[ "$(sink_volume)" = "$PERSON_VOLUME" ]' || fail "the volume put back is $(sink_volume), not $PERSON_VOLUME"
echo "volume put back: $(sink_volume)"
echo "PASS sound server $CASE"
