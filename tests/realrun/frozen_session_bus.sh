#!/usr/bin/env bash
# Ticora's alarm while the session bus is frozen (its daemon stopped: it takes the
# connection and never answers), while the screen saver service on it is frozen, or with
# that service live. The wake-up (3 s before the instant) and every second of the ring send
# the keep-awake key, which asks the screen saver service over the session bus: the window
# answers the X server at once after the wake-up (a window manager's ping), the alarm rings
# on time; where the bus itself answers, the window answers while it rings and takes Esc,
# and a live service is asked; nothing is said on stderr. (On a stopped bus the desktop
# notice shown at the ring waits on the notices' own thread: notice_on_frozen_bus.sh.)
#
#   frozen_session_bus.sh TICORA SOUND_WATCH WINDOW_PING stopped-bus|stopped-saver|live-saver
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
# A login manager, so nothing is said about the system bus.
start_login_manager
start_own_session_bus
SAVER_PID=""
if [ "$MODE" != stopped-bus ]; then
  /usr/bin/python3 "$here/screen_saver.py" "$RUN/saver.log" 2>"$RUN/saver.err" &
  SAVER_PID=$!
  DESKTOP_PIDS="$DESKTOP_PIDS $SAVER_PID"
  wait_for 10 'grep -q " ready$" "$RUN/saver.log" 2>/dev/null' ||
    fail "the screen saver's stand-in did not start: $(cat "$RUN/saver.err")"
fi
# A stopped process takes no SIGTERM: let it go on before the run's end ends it.
trap 'kill -CONT $BUS_PID $SAVER_PID 2>/dev/null; end_run' EXIT

zero=$((($(date +%s) + 14) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" '"AlarmLengthSec"=dword:00000014' "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00000014' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""
start_program "$PROGRAM"
case $MODE in
  stopped-bus) kill -STOP "$BUS_PID" || fail "the session bus cannot be stopped" ;;
  stopped-saver) kill -STOP "$SAVER_PID" || fail "the screen saver's stand-in cannot be stopped" ;;
esac

# The wake-up comes from the real service 3 s before the instant.
wait_for 20 '[ "$(now_ms)" -ge $((zero - 2700)) ]'
expect_ping "after the wake-up" 2
expect_alarm "channel 1" "$zero" 1000
if [ "$MODE" != stopped-bus ]; then
  expect_ping "while it rings" 4
  pressed=$(now_ms)
  xdotool key Escape
  wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "Esc did not silence the alarm within 3 s"
  echo "silent $(($(sound_off_after "$ON") - pressed)) ms after Esc"
fi
if [ "$MODE" = live-saver ]; then
  # Asked at the wake-up and at each second of the ring.
  asked=$(awk -v t=$((zero - 4000)) '$1 >= t && $2 == "activity"' "$RUN/saver.log" | wc -l)
  echo "the screen saver service was asked $asked times"
  [ "$asked" -ge 4 ] || fail "the screen saver service was asked $asked times: $(cat "$RUN/saver.log")"
fi
# No notification server runs on this bus: that line alone may be said.
grep -v "no desktop notification shown" "$RUN/program.log" | grep -q . && fail "ticora wrote on stderr: $(cat "$RUN/program.log")"
echo "PASS $MODE"
