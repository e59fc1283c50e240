#!/usr/bin/env bash
# Ticora's alarm from a sound file that is not a wave, on the real parts: channel 1 holds
# 15 s and sounds "\My Documents\alarm.ogg" through the system folder's player, reached
# by the file-type association or by the player template. The sound must reach the
# sink's monitor within 1.5 s of the zero instant, as the file's own 880 Hz tone;
# "Stop Alarm" must silence it and end the player. A file no one can play still rings
# (the player's own alarm tone, 1000 Hz) and the player says why in one line, with
# nothing of the desktop's opener on the program's error output.
#
#   player_alarm.sh TICORA SOUND_WATCH association|template|undecodable
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 CASE=$3
# shellcheck source=session.sh
. "$here/session.sh"
for tool in xdotool sox pgrep parecord; do command -v $tool >/dev/null || missing "$tool is not installed"; done

# Panel positions at scale 2, as in ticora_alarm.sh.
CHECK1="157 74"
STOP="230 456"

make_tree
start_sound
SOUND="$CE_ROOT/My Documents/alarm.ogg"
mkdir -p "$CE_ROOT/My Documents"
case "$CASE" in
  association) option=7 ;;
  template) option=6 ;;
  undecodable) option=7 ;;
  *) fail "unknown case $CASE" ;;
esac
if [ "$CASE" = undecodable ]; then
  echo "not a sound at all" >"$SOUND"
else
  # Long enough to sound on until the click: a player plays a file once.
  sox -n "$SOUND" synth 20 sine 880 2>/dev/null || fail "sox made no Ogg file"
fi
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]" \
  "\"ExternalPlayerOption\"=dword:0000000$option" \
  '"AlarmFile0"="\\My Documents\\alarm.ogg"' "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:0000000f'
start_program "$PROGRAM"

# The processes that hold the alarm file on their command line: the players of this run.
players() { pgrep -f -- "$SOUND"; }

# The rough frequency of what the monitor hears over the next 0.8 s.
heard_frequency() {
  parecord -d alarm_test.monitor --latency-msec=20 --file-format=wav "$RUN/heard.wav" &
  local recorder=$!
  sleep 0.8
  kill "$recorder"
  wait "$recorder" 2>/dev/null
  sox "$RUN/heard.wav" -n remix 1 stat 2>&1 | awk '/Rough +frequency/ { print $NF }'
}

click_until $CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
zero=$(datetime_ms AlarmNextDt0) || fail "no AlarmNextDt0 stored"
log_before=$(wc -l <"$RUN/program.log")
expect_alarm "ticora $CASE" "$zero" 1500
[ -n "$(players)" ] || fail "no player holds the alarm file while it sounds"
hz=$(heard_frequency)
echo "heard at ${hz:-no} Hz"
if [ "$CASE" = undecodable ]; then low=950 high=1050; else low=860 high=900; fi
[ -n "$hz" ] && [ "$hz" -ge $low ] && [ "$hz" -le $high ] || fail "heard ${hz:-nothing} Hz, expected $low..$high Hz"
# This desktop has no system bus, which the program names once the alarm rings: not the player.
said=$(tail -n +$((log_before + 1)) "$RUN/program.log" | grep -v 'the system may sleep while an alarm rings: no system bus')
if [ "$CASE" = undecodable ]; then
  echo "the player said: $said"
  [ "$(printf '%s\n' "$said" | grep -c .)" = 1 ] || fail "expected one line on the error output, got: $said"
  [[ $said == *alarm.ogg* ]] || fail "the line does not name the file: $said"
else
  [ -z "$said" ] || fail "the player complained: $said"
fi

expect_silenced_by $STOP
wait_for 3 '[ -z "$(players)" ]' || fail "the player still runs after the stop: $(players)"
echo "PASS ticora $CASE"
