#!/usr/bin/env bash
# Ticora's alarm rings while its session bus is frozen (the daemon stopped after the
# notification server took its name, before the wake-up): the alarm rings on time and the
# window answers a window manager's ping all through the ring. Then, by MODE:
#   esc      Esc silences the alarm while the bus is still frozen; once the bus goes on,
#            the server shows the quiet notice of the next ring alone (the ringing one,
#            asked for while frozen, is replaced, not left standing);
#   resumed  the bus goes on while it rings: the server shows the ringing notice then, and
#            its "Snooze" action silences the alarm;
#   late     the same with the bus going on 30 s after the instant, past D-Bus's 25-s wait
#            for an answer (the ring lasts 60 s).
# Nothing is said on stderr.
#
#   notice_on_frozen_bus.sh TICORA SOUND_WATCH WINDOW_PING esc|resumed|late
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 WINDOW_PING=$3 MODE=$4
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"

make_tree
start_sound
start_login_manager
start_own_session_bus
start_notification_server
trap 'kill -CONT $BUS_PID 2>/dev/null; end_run' EXIT

zero=$((($(date +%s) + 14) * 1000))
length=00000014
[ "$MODE" = late ] && length=0000003c
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" "\"AlarmLengthSec\"=dword:$length" "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00000014' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""
start_program "$PROGRAM"
kill -STOP "$BUS_PID" || fail "the session bus cannot be stopped"

expect_alarm "channel 1, the bus frozen" "$zero" 1000
expect_ping "while it rings, the bus frozen" 4
[ -z "$(sound_off_after "$ON")" ] || fail "the alarm stopped by itself"

# The server's notices once the bus went on: how many it shows.
displayed_settles_at() {
  wait_for 10 "[ \"\$(dunstctl count displayed)\" = $1 ]" || return 1
  sleep 1
  [ "$(dunstctl count displayed)" = "$1" ]
}

case $MODE in
  esc)
    pressed=$(now_ms)
    xdotool key Escape
    wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "Esc did not silence the alarm within 3 s, the bus frozen"
    echo "silent $(($(sound_off_after "$ON") - pressed)) ms after Esc, the bus frozen"
    kill -CONT "$BUS_PID"
    wait_for 10 'grep -q "string \"Channel 1 is snoozing" "$RUN/bus.log"' ||
      fail "no quiet notice once the bus went on: $(grep -c member=Notify "$RUN/bus.log") Notify calls"
    grep -q 'string "Channel 1 is ringing' "$RUN/bus.log" || fail "the ringing notice was never handed to the server"
    displayed_settles_at 1 || fail "the server shows $(dunstctl count displayed) notices, not the quiet one alone"
    echo "the quiet notice alone shown once the bus went on"
    ;;
  resumed | late)
    [ "$MODE" = late ] && wait_for 40 '[ "$(now_ms)" -ge $((zero + 30000)) ]'
    resumed=$(now_ms)
    kill -CONT "$BUS_PID"
    wait_for 10 'grep -q "string \"Channel 1 is ringing" "$RUN/bus.log"' || fail "no ringing notice once the bus went on"
    displayed_settles_at 1 || fail "the server shows $(dunstctl count displayed) notices, not the ringing one"
    echo "ringing notice shown $(($(now_ms) - resumed)) ms after the bus went on"
    clicked=$(now_ms)
    dunstctl context
    wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "the Snooze action did not silence the alarm: $(tail -n 5 "$RUN/dunst.log")"
    echo "silent $(($(sound_off_after "$ON") - clicked)) ms after the action"
    wait_for 3 'grep -q "string \"Channel 1 is snoozing" "$RUN/bus.log"' || fail "the notice was not replaced by the quiet one"
    ;;
  *) fail "unknown mode $MODE" ;;
esac
[ -s "$RUN/program.log" ] && fail "ticora wrote on stderr: $(cat "$RUN/program.log")"
echo "PASS $MODE"
