#!/usr/bin/env bash
# A session's end while Ticora's alarm fades in (the sink at 50 % before it): SIGTERM, SIGHUP
# and SIGINT each end the program as File > Exit does, also with a dialog, a chooser or a
# drop-down open:
# exit 0 within 2 s, the sink back at 50 %, the notification withdrawn (CloseNotification on
# the bus), the running state on disk. A SIGKILL, which no handler sees, leaves the fade's
# volume: the next start puts 50 % back, but leaves a volume the person set since alone.
# A last save that fails at such an end is told on stderr and at the next start.
#
#   end_signals.sh TICORA SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"
for tool in xdotool pactl; do command -v $tool >/dev/null || missing "$tool is not installed"; done
CHECK1="157 74"
HALF=32768      # 50 % on the sink
PERSON=29491    # 45 %: what a person sets while the program is gone
FILE_DOTS="457 78"
TOOL_BUTTON=90
OPTION_COLOUR="425 443"

make_tree
trap '[ -n "${FULL:-}" ] && umount "$FULL"; end_run' EXIT
start_sound
start_notification_server

sink_volume() { pactl get-sink-volume alarm_test | awk '/Volume:/ { print $3; exit }'; }
set_sink_volume() { pactl set-sink-volume alarm_test "$1"; }
# near A B: within one step of the sink's volume (a word of 0..0xFFFF read and set again).
near() { [ -n "$1" ] && [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }
closes_seen() { grep -c 'member=CloseNotification' "$RUN/bus.log"; }

# A fresh store: channel 1 counts 15 s, fades in over 30 s, sounds for 50 s.
fresh_store() {
  seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:0000000f' \
    "" "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" '"AlarmVolume0"=dword:00000003' \
    '"AlarmFadeinSec"=dword:0000001e' '"AlarmLengthSec"=dword:00000032'
}

# Starts the program with the sink at 50 % and lets channel 1's alarm fade in for 3 s.
sound_alarm() {
  set_sink_volume $HALF
  fresh_store
  # With job control, as from a terminal: a script's background job would start with SIGINT
  # ignored, and a signal ignored at the start stays ignored.
  set -m
  start_program "$PROGRAM"
  set +m
  click_until $CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
  local zero
  zero=$(datetime_ms AlarmNextDt0) || fail "no AlarmNextDt0 stored"
  expect_alarm "$1" "$zero" 10000
  sleep 3
  FADED=$(sink_volume)
  [ "$FADED" != $HALF ] || fail "$1: the fade left the sink at 50 %"
  echo "$1: sink at $FADED while the alarm fades in"
}

# The program's windows on show (the frame, a dialog, a chooser).
shown_windows() { xdotool search --onlyvisible --pid "$WINDOW_PID" --name . 2>/dev/null | wc -l; }

open_about() {
  menu_pick $FILE_BUTTON 2
  WANTED_TITLE="About Ticora"
  wait_for 5 '[ -n "$(window_of "$WANTED_TITLE")" ]' || fail "the About box did not open"
  sleep 0.4
}

open_file_chooser() {
  click $ALARM_BUTTON 510
  WANTED_TITLE=Alarm
  wait_for 5 '[ -n "$(window_of "$WANTED_TITLE")" ]' || fail "the Alarm dialog did not open"
  sleep 0.4
  local before
  before=$(shown_windows)
  # shellcheck disable=SC2086
  click $FILE_DOTS
  wait_for 5 '[ "$(shown_windows)" -gt '"$before"' ]' || fail "no file chooser opened over the Alarm dialog"
  sleep 0.5
}

# A drop-down of the menu bar, which runs a loop of Qt's own.
open_file_menu() {
  local before
  before=$(shown_windows)
  xdotool key alt+f
  wait_for 3 '[ "$(shown_windows)" -gt '"$before"' ]' || fail "alt+f opened no menu"
  sleep 0.4
}

# The colour chooser over the Option dialog (Tool, Option...).
open_colour_chooser() {
  menu_pick $TOOL_BUTTON 5
  WANTED_TITLE=Option
  wait_for 5 '[ -n "$(window_of "$WANTED_TITLE")" ]' || fail "the Option dialog did not open"
  sleep 0.4
  # shellcheck disable=SC2086
  click $OPTION_COLOUR
  wait_for 5 '[ -n "$(window_of Color)" ]' || fail "no colour chooser opened over the Option dialog"
  sleep 0.4
}

# end_by SIGNAL OPEN NAME: the row; OPEN opens what is to be cancelled (or "none").
end_by() {
  local signal=$1 open=$2 name=$3 pid closes sent gone status left
  sound_alarm "$name"
  pid=$WINDOW_PID
  # Counted before the Alarm dialog opens, which itself stops the alarm.
  closes=$(closes_seen)
  [ "$open" = none ] || $open
  sent=$(now_ms)
  kill -s "$signal" "$pid"
  wait_for 3 '! kill -0 '"$pid"' 2>/dev/null' || fail "$name: still running 3 s after SIG$signal"
  gone=$(now_ms)
  wait "$pid"
  status=$?
  echo "$name: ended $((gone - sent)) ms after SIG$signal with status $status"
  [ $((gone - sent)) -le 2000 ] || fail "$name: the program took more than 2 s to end"
  [ "$status" = 0 ] || fail "$name: exit status $status, not that of Exit"
  left=$(sink_volume)
  [ "$left" = $HALF ] || fail "$name: the sink is left at $left, not 50 % ($HALF)"
  wait_for 2 '[ "$(closes_seen)" -gt '"$closes"' ]' || fail "$name: no CloseNotification on the bus"
  [ "$(registry_value AlarmRepeat0)" = dword:00000001 ] || fail "$name: AlarmRepeat0 on disk is $(registry_value AlarmRepeat0)"
  [ -z "$(registry_value SavedVolume)" ] || fail "$name: the store still notes a volume to put back"
  echo "$name: sink back at 50 %, notification withdrawn, state on disk"
}

# killed_then_started NAME [PERSON_VOLUME]: a SIGKILL mid-fade, then a start by hand.
killed_then_started() {
  local name=$1 person=${2:-} pid expected started
  sound_alarm "$name"
  pid=$WINDOW_PID
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  [ "$(sink_volume)" != $HALF ] || fail "$name: the kill put the volume back by itself"
  [ -n "$(registry_value SavedVolume)" ] || fail "$name: the store keeps no note of the volume to put back"
  expected=$HALF
  if [ -n "$person" ]; then
    set_sink_volume "$person"
    expected=$person
  fi
  started=$(now_ms)
  start_program "$PROGRAM"
  wait_for 3 'near "$(sink_volume)" '"$expected" || fail "$name: the sink is at $(sink_volume) after the start, not $expected"
  echo "$name: sink at $(sink_volume) $(($(now_ms) - started)) ms after the start (expected $expected)"
  [ -z "$(registry_value SavedVolume)" ] || fail "$name: the note stayed after the start"
  pid=$WINDOW_PID
  kill -TERM "$pid"
  wait "$pid"
}

# A TERM after the settings folder filled up: the end keeps its bound (no box), says on
# stderr that the last changes were lost, and the next start says it again, in a box too
# (which a TERM then cancels as it cancels any box).
full_disk_at_the_end() {
  local name="TERM, settings folder full" pid sent gone
  command -v mount >/dev/null && [ "$(id -u)" = 0 ] || { echo "$name: skipped (needs root to mount a small folder)"; return; }
  mkdir -p "$RUN/full"
  mount -t tmpfs -o size=64k tmpfs "$RUN/full" || { echo "$name: skipped (no tmpfs mount)"; return; }
  FULL=$RUN/full
  export XDG_CONFIG_HOME=$RUN/full
  sound_alarm "$name"
  pid=$WINDOW_PID
  dd if=/dev/zero of="$RUN/full/filler" bs=4k 2>/dev/null
  sent=$(now_ms)
  kill -TERM "$pid"
  wait_for 3 '! kill -0 '"$pid"' 2>/dev/null' || fail "$name: still running 3 s after SIGTERM"
  gone=$(now_ms)
  wait "$pid"
  echo "$name: ended $((gone - sent)) ms after SIGTERM with status $?"
  [ $((gone - sent)) -le 2000 ] || fail "$name: the program took more than 2 s to end"
  [ "$(sink_volume)" = $HALF ] || fail "$name: the sink is left at $(sink_volume)"
  grep -q "the last changes of settings were not saved" "$RUN/program.log" ||
    fail "$name: stderr does not say the last changes were lost: $(tail -n 3 "$RUN/program.log")"
  rm -f "$RUN/full/filler"
  start_program "$PROGRAM"
  grep -q "at the last run's end" "$RUN/program.log" || fail "$name: the next start does not say it on stderr"
  wait_for 5 '[ -n "$(window_of Settings)" ]' || fail "$name: the next start shows no box"
  echo "$name: said on stderr at the end, on stderr and in a box at the next start"
  pid=$WINDOW_PID
  sent=$(now_ms)
  kill -TERM "$pid"
  wait_for 3 '! kill -0 '"$pid"' 2>/dev/null' || fail "$name: a TERM with the box open did not end the program"
  echo "$name: the box cancelled, ended $(($(now_ms) - sent)) ms after SIGTERM"
  wait "$pid"
}

# The rows: signal, what is open when it comes, the row's name.
end_by TERM none "TERM, panel only"
end_by HUP open_about "HUP, About box open"
end_by INT open_file_chooser "INT, file chooser over the Alarm dialog"
end_by TERM open_file_menu "TERM, File menu open"
end_by HUP open_colour_chooser "HUP, colour chooser over the Option dialog"
killed_then_started "KILL, then a start"
killed_then_started "KILL, the person set 45 %, then a start" $PERSON
full_disk_at_the_end
echo "PASS end signals"
