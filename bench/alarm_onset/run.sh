#!/usr/bin/env bash
# Alarm onset: Ticora on the real parts (Xvfb, private sound server, the run-at-time
# service); channel 1 holds 20 s and is started by a click; the delay from its zero
# instant (AlarmNextDt0) to the first sound on the sink's monitor, RUNS times with the
# program running and RUNS times with it closed (cold start by the service). Each run is
# also cut into its parts: the service's (due time to the program's exec, cold; with the
# program running the service hands the wake-up over the instance socket, no exec), the
# program's start (exec to the wake-up handled: the panel's 15-s fallback entry written,
# just after it set its 3000-ms wake timer), and the rest (the wake timer and the sound
# server: the onset less the wake-up's lateness). About 25 s a run.
#   bench/alarm_onset/run.sh BUILD_DIR [RUNS]     (default 10)
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../../tests/fixtures/in_x_session.sh"
build=${1:?usage: $0 BUILD_DIR [RUNS]}
RUNS=${2:-10}
PROGRAM=$build/bin/ticora
SOUND_WATCH=$build/tests/realrun/sound_watch
. "$here/../../tests/realrun/session.sh"
. "$here/../stats.sh"
# The check box itself: a snoozing channel's desktop notice covers the right of its row.
CHECK1="37 74" STOP="230 456"

# Process start of PID as wall-clock milliseconds: the kernel counts it in 1/100 s since
# boot, and now minus the uptime (also in 1/100 s) is the boot's wall-clock moment.
exec_ms() {
  local ticks now uptime
  ticks=$(awk '{ print $22 }' /proc/"$1"/stat)
  now=$(now_ms)
  uptime=$(awk '{ sub("\\.", "", $1); print $1 }' /proc/uptime)
  echo $((now - uptime * 10 + ticks * 10))
}

# One sounding: start channel 1, (cold: close), hear it, stop it, stop the channel.
one_run() {
  local mode=$1 zero due handled exec
  click $CHECK1
  wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
  zero=$(datetime_ms AlarmNextDt0)
  due=$((zero - 3000))
  if [ "$mode" = cold ]; then
    close_by_exit Ticora $FILE_BUTTON
    wait_for 30 '[ -n "$(window_of Ticora)" ]' || fail "no cold start"
    wait_window Ticora
    exec=$(($(exec_ms "$WINDOW_PID") - due))
  fi
  wait_for 30 '[ "$(entry_due_ms ticora)" != "$due" ]' || fail "the wake-up was not handled"
  handled=$(($(stat -c '%.3Y' "$XDG_STATE_HOME"/quorlane/runat/*ticora* | tr -d .) - due))
  expect_alarm "run $mode" "$zero" 5000 >/dev/null
  if [ "$mode" = cold ]; then
    COLD+=("$LATE") EXEC+=("$exec") STARTED+=($((handled - exec))) COLD_REST+=($((LATE - handled)))
  else
    WARM+=("$LATE") DELIVERED+=("$handled") WARM_REST+=($((LATE - handled)))
  fi
  sleep 0.5
  click $STOP
  sleep 0.5
  click $CHECK1
  wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000000 ]' || fail "the click did not stop channel 1"
  sleep 1
}

make_tree
start_sound
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000014'
WARM=() COLD=() EXEC=() STARTED=() COLD_REST=() DELIVERED=() WARM_REST=()
start_program "$PROGRAM"
for ((i = 0; i < RUNS; i++)); do one_run running; done
for ((i = 0; i < RUNS; i++)); do one_run cold; done
report "alarm onset, program running" ms "${WARM[@]}"
report "alarm onset, cold start" ms "${COLD[@]}"
report "running: service due to wake-up handled (delivered, no exec)" ms "${DELIVERED[@]}"
report "running: wake timer and sound server (onset less the above)" ms "${WARM_REST[@]}"
report "cold: service due to exec (1/100-s clock)" ms "${EXEC[@]}"
report "cold: exec to wake-up handled (program start)" ms "${STARTED[@]}"
report "cold: wake timer and sound server (onset less the above)" ms "${COLD_REST[@]}"
