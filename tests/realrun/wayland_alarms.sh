#!/usr/bin/env bash
# Both programs on Wayland: weston's headless backend (no X server, DISPLAY unset), the Qt
# driver with QT_QPA_PLATFORM=wayland. Each starts with an alarm stored as due a few
# seconds ahead (Ticora: channel 1 running; Belvan: alarm 1 enabled for the next minute)
# and shows its window (pictures of weston's output are saved); 3 s before the alarm a
# second start with "AppRunAtTime" wakes it, as the run-at-time service does, and it
# rings on time on the sink's monitor; the alarm's keep-awake and display-power calls,
# which have no X server to talk to, say nothing on stderr; with no session bus the alarm's
# desktop notification is not shown, and with no system bus nothing keeps the machine
# awake: each said in one line (once per process).
#
#   wayland_alarms.sh TICORA BELVAN SOUND_WATCH [SHOTS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
FIXTURES=$(cd "$here/../fixtures" && pwd)
TICORA=$1 BELVAN=$2 SOUND_WATCH=$3 SHOTS=${4:-}
# shellcheck source=session.sh
. "$here/session.sh"

make_tree
unset DISPLAY
start_sound

# A bus for nothing else to autolaunch, no system bus; weston in the run's private runtime
# folder.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$RUN/no-bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$RUN/no-system-bus"
start_weston

# run_program BINARY NAME ZERO_MS: starts it, checks its window and its alarm, ends it.
run_program() {
  local program=$1 name=$2 zero=$3 pid
  : >"$RUN/program.log"
  "$program" >>"$RUN/program.log" 2>&1 &
  pid=$!
  PROGRAM_PIDS="${PROGRAM_PIDS:-} $pid"
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "$name ended at start: $(cat "$RUN/program.log")"
  wayland_shot "$name-wayland"
  # Belvan's minute may lie more than a minute ahead: a wait that ran out would wake it early.
  wait_for 90 '[ "$(now_ms)" -ge $((zero - 3000)) ]' || fail "$name: the clock never came to 3 s before the alarm"
  "$program" AppRunAtTime >>"$RUN/program.log" 2>&1 || fail "$name: the wake-up start failed"
  expect_alarm "$name on wayland" "$zero" 1500
  sleep 1
  wayland_shot "$name-wayland-sounding"
  kill "$pid"
  wait "$pid" 2>/dev/null
  local notice="$(basename "$program"): no desktop notification shown: no session bus"
  local unheld="$(basename "$program"): the system may sleep while an alarm rings: no system bus"
  [ "$(grep -cxF "$notice" "$RUN/program.log")" = 1 ] || fail "$name: not one line about the notification: $(cat "$RUN/program.log")"
  [ "$(grep -cF "$unheld" "$RUN/program.log")" = 1 ] || fail "$name: not one line about the system's sleep: $(cat "$RUN/program.log")"
  grep -vxF "$notice" "$RUN/program.log" | grep -vF "$unheld" >"$RUN/other.log"
  [ ! -s "$RUN/other.log" ] || fail "$name wrote on stderr: $(cat "$RUN/other.log")"
}

# Ticora: channel 1 counts 20 s and is due 8 s from now.
zero=$(((($(date +%s) + 8)) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014' \
  '"AlarmEnabled"=dword:00000001' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""
run_program "$TICORA" ticora "$zero"

# Belvan: alarm 1 at the next whole minute at least 8 s ahead.
minute=$((($(date +%s) + 8 + 59) / 60 * 60))
stamp=$(date -d "@$minute" '+%Y-%m-%d %H:%M:%S')
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" "\"AlarmTime0\"=\"$stamp\"" \
  '"AlarmEnabled"=dword:00000001' "\"AlarmNextDt0\"=\"$stamp\""
run_program "$BELVAN" belvan $((minute * 1000))
echo "PASS wayland"
