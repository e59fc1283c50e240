#!/usr/bin/env bash
# A running program whose run-at-time service stops answering before the instant: the
# service is frozen (SIGSTOP) or killed once the program's entry is with it. The program's
# own timer on the instant must sound the alarm about a second after it (heard on the
# sink's monitor, within 2 s), also with the File menu held open over the instant
# (menu-stopped), and then: a frozen service is named on the program's stderr, and once
# it is let go its late wake-up sounds nothing more; a killed service is started again by
# the program, and it holds the next snooze's entry.
#
#   stalled_service.sh PROGRAM SOUND_WATCH stopped|menu-stopped|killed
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 MODE=$3
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
NAME=$(basename "$PROGRAM")

make_tree
start_sound
# Channel 1's check box and the stop button at scale 2 (as in ticora_alarm.sh and
# belvan_alarm.sh); Ticora counts 20 s down, Belvan's alarm is the next minute 25 s ahead.
case $NAME in
  ticora)
    CHECK1="157 74" STOP="230 456"
    seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014'
    ;;
  belvan)
    CHECK1="145 357" STOP="238 301"
    minute=$((($(date +%s) + 25 + 59) / 60 * 60))
    seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" \
      "\"AlarmTime0\"=\"$(date -d "@$minute" '+%Y-%m-%d %H:%M:%S')\""
    ;;
  *) fail "no such program: $NAME" ;;
esac
start_program "$PROGRAM"

click_until $CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
zero=$(datetime_ms AlarmNextDt0) || fail "no AlarmNextDt0 stored"
due=$(entry_due_ms "$NAME")
[ "$due" = $((zero - 3000)) ] || fail "service entry due at ${due:-nothing}, expected 3 s before $zero"
service=$(head -n 1 "$XDG_STATE_HOME/quorlane/runat/.lock")
case "$service" in '' | *[!0-9]*) fail "no service pid in the lock file" ;; esac

if [ "$MODE" != killed ]; then
  kill -STOP "$service" || fail "cannot stop the service"
  # Let it go at the end whatever happens, so end_run can end it.
  trap 'kill -CONT "$service" 2>/dev/null; end_run' EXIT
else
  kill -KILL "$service" || fail "cannot kill the service"
fi
echo "service $service $MODE $(((zero - $(now_ms)) / 1000)) s before the instant"

if [ "$MODE" = menu-stopped ]; then
  left=$((zero - 2000 - $(now_ms)))
  [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
  # The drop-down is a window of its own, named by the program's word.
  xdotool key alt+f
  wait_for 3 '[ -n "$(window_of "$NAME")" ]' || fail "alt+f opened no menu"
  echo "File menu open $((zero - $(now_ms))) ms before the instant"
fi
expect_alarm "$NAME, service $MODE" "$zero" 2000
sleep 1
if [ "$MODE" = menu-stopped ]; then
  [ -n "$(window_of "$NAME")" ] || fail "the menu closed while the alarm sounded"
  xdotool key Escape
  wait_for 3 '[ -z "$(window_of "$NAME")" ]' || fail "Escape did not close the menu"
fi
expect_silenced_by $STOP

if [ "$MODE" != killed ]; then
  grep -q "run-at-time service (pid $service, stopped) holds its lock but does not answer" "$RUN/program.log" ||
    fail "nothing on stderr names the stopped service: $(tail -n 5 "$RUN/program.log")"
  grep "does not answer" "$RUN/program.log"
  kill -CONT "$service"
  # Its late wake-up (the fallback or a missed entry) must not sound the instant again.
  resumed=$(now_ms)
  sleep 8
  [ -z "$(sound_on_after "$resumed")" ] || fail "the resumed service's wake-up sounded the alarm again"
  echo "no sound in the 8 s after the service was let go"
else
  wait_for 5 'now=$(head -n 1 "$XDG_STATE_HOME/quorlane/runat/.lock" 2>/dev/null); [ -n "$now" ] && [ "$now" != "$service" ] && kill -0 "$now" 2>/dev/null' ||
    fail "no new service runs after the old one was killed"
  echo "a new service runs (pid $(head -n 1 "$XDG_STATE_HOME/quorlane/runat/.lock"))"
fi
expect_next_snooze "$NAME" "$zero"
echo "PASS $NAME $MODE"
