#!/usr/bin/env bash
# Ticora on a desktop whose session bus has no notification server (a bus that activates
# nothing) and no system bus: the alarm rings on time, a second start is not held up, and
# the missing notification is said in exactly one line on stderr, as is the missing system
# bus (nothing keeps the machine awake).
#
#   notice_without_server.sh TICORA SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"

make_tree
start_sound
# Our own bus in place of the session's, which could start a server on demand.
dbus-daemon --config-file="$here/bus-without-services.conf" --fork --print-address=3 --print-pid=4 \
  3>"$RUN/bus-address" 4>"$RUN/bus-pid" || missing "dbus-daemon did not start"
DESKTOP_PIDS="$(tr -d '[:space:]' <"$RUN/bus-pid")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$RUN/bus-address")
export DBUS_SESSION_BUS_ADDRESS

zero=$((($(date +%s) + 6) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014' \
  '"AlarmEnabled"=dword:00000001' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""
start_program "$PROGRAM"
wait_for 15 '[ "$(now_ms)" -ge $((zero - 3000)) ]'
"$PROGRAM" AppRunAtTime >>"$RUN/program.log" 2>&1 || fail "the wake-up start failed"
expect_alarm "ticora without a notification server" "$zero" 1000
sleep 1.5
started=$(now_ms)
"$PROGRAM" >>"$RUN/program.log" 2>&1 || fail "a second start failed"
took=$(($(now_ms) - started))
echo "a second start while it rings took $took ms"
[ "$took" -lt 5000 ] || fail "the second start was held up $took ms"
[ "$(grep -c 'no desktop notification shown' "$RUN/program.log")" = 1 ] ||
  fail "not one line about the notification: $(cat "$RUN/program.log")"
# Nor a system bus (x-session.sh gives none): the start and the sounding asked for locks.
[ "$(grep -c '^ticora: the system may sleep while an alarm rings: no system bus' "$RUN/program.log")" = 1 ] ||
  fail "not one line about the system's sleep: $(cat "$RUN/program.log")"
[ "$(grep -c '' "$RUN/program.log")" = 2 ] || fail "more on stderr: $(cat "$RUN/program.log")"
echo "said once: $(cat "$RUN/program.log")"
echo "PASS notice without server"
