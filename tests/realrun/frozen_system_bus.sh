#!/usr/bin/env bash
# Ticora started while the system bus is frozen (its daemon stopped, so it takes the
# connection and never answers): the window comes up at once, the run-at-time service the
# start asks for does not wait on the bus either, and the alarm rings on time. Once the bus
# goes on, the locks wanted meanwhile are taken: the delay lock, and the block lock on
# sleep and idle while the alarm still rings. Nothing is said on stderr.
#
#   frozen_system_bus.sh TICORA SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"

make_tree
start_sound
start_login_manager
BUS_PID=$(tr -d '[:space:]' <"$RUN/system-bus-pid")
# A stopped daemon takes no SIGTERM: let it go on before the run's end ends it.
trap 'kill -CONT "$BUS_PID" 2>/dev/null; end_run' EXIT
kill -STOP "$BUS_PID" || fail "the system bus cannot be stopped"

zero=$((($(date +%s) + 9) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" '"AlarmLengthSec"=dword:00000014' "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00000014' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""
started=$(now_ms)
"$PROGRAM" >>"$RUN/program.log" 2>&1 &
PROGRAM_PIDS=$!
# libdbus waits 25 s for a bus that does not answer.
wait_window Ticora 8 || fail "no window 8 s after the start: it waits on the frozen system bus"
echo "window up $(($(now_ms) - started)) ms after the start, the system bus frozen"

# The wake-up comes from the real service, which the start asked after its first frame.
expect_alarm "channel 1" "$zero" 1000
resumed=$(now_ms)
kill -CONT "$BUS_PID"
expect_event "inhibit sleep delay ticora" "$resumed" 5 "the bus going on"
expect_event "inhibit sleep:idle block ticora" "$resumed" 5 "the bus going on while the alarm rings"
echo "block lock taken $((AT - resumed)) ms after the bus went on"
[ -z "$(sound_off_after "$ON")" ] || fail "the alarm stopped before its length"
[ ! -s "$RUN/program.log" ] || fail "ticora wrote on stderr: $(cat "$RUN/program.log")"
echo "PASS frozen system bus"
