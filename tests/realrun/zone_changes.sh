#!/usr/bin/env bash
# A countdown is a real duration: Ticora on the real parts under libfaketime (the wall
# clock moved to 5 minutes before a change of the clocks and run 20 times as fast; the
# monotonic timers stay real), TZ set, the real run-at-time service. Channel 1 (10 min) is
# started by a click; after the change the display must show the real time left, the
# stored UTC instant must be 10 min after the click and the local text its local time,
# and the service's entry must be due 3 s before that instant, in UTC. Then the zone
# changes between two runs with the channel running, and Belvan, running, sees its zone
# file replaced: its daily alarm is armed again for its time of day in the new zone. The
# service's timer runs on the real clock, which libfaketime cannot move: its due time is
# read from --status.
#
#   zone_changes.sh TICORA BELVAN QUORLANE-RUNAT
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 BELVAN=$2 SERVICE=$3
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
FAKE_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
[ -e "$FAKE_LIB" ] || missing "libfaketime is not installed (Debian's faketime)"
CHECK1="157 74"
RATE=60
BELVAN_CHECK1="145 357"

make_tree

# The last traced text of control ID (its time and text), from $RUN/trace. libfaketime
# has been seen to jump years for a moment: only times within an hour of AROUND count.
AROUND=0
last_text() {
  awk -v id="$1" -v lo=$((AROUND - 3600000)) -v hi=$((AROUND + 3600000)) \
    '$2 == id && $1 >= lo && $1 <= hi { t = $1; $1 = ""; $2 = ""; x = $0 } END { print t, substr(x, 3) }' "$RUN/trace"
}
utc_ms() { echo $(($(date -u -d "$1" +%s) * 1000)); }

# run_across NAME ZONE CHANGE_UTC: the countdown across the change at CHANGE_UTC in ZONE.
run_across() {
  local name=$1 zone=$2 change
  change=$(utc_ms "$3")
  AROUND=$change
  rm -f "$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg" "$RUN/trace"
  seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000258'
  local offset=$(((change - 300000 - $(now_ms)) / 1000))
  LD_PRELOAD=$FAKE_LIB FAKETIME="+${offset}s x$RATE" FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=$zone \
    CE_TRACE_TEXT="$RUN/trace" start_program "$PROGRAM"
  click $CHECK1
  wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "$name: the click did not start channel 1"
  local clicked zero local_text
  clicked=$(last_text 1075 | cut -d' ' -f1)  # the repeat label is written by the start
  zero=$(utc_ms "$(registry_value AlarmNextUtc0 | tr -d '"') UTC")
  local_text=$(TZ=$zone date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')
  [ "$(registry_value AlarmNextDt0 | tr -d '"')" = "$local_text" ] ||
    fail "$name: AlarmNextDt0 $(registry_value AlarmNextDt0), expected the local time $local_text"
  [ $((zero - clicked)) -ge 599000 ] && [ $((zero - clicked)) -le 601000 ] ||
    fail "$name: the instant is $(((zero - clicked) / 1000)) s after the click, not 600"
  # A minute after the start, still before the change.
  wait_for 30 '[ "$(last_text 1037 | cut -d" " -f1)" -ge $((clicked + 60000)) ]' || fail "$name: the display stopped"
  expect_left "$name, before the change" "$zero"
  # Past the change by a minute of the fast clock (the display is rewritten each real second).
  wait_for 60 '[ "$(last_text 1037 | cut -d" " -f1)" -ge $((change + 60000)) ]' ||
    fail "$name: the display did not pass the change"
  echo "$name: $((($(last_text 1037 | cut -d' ' -f1) - change) / 1000)) s after the change"
  expect_left "$name" "$zero"
  local status due
  due=$(date -u -d "@$(((zero - 3000) / 1000))" '+%Y-%m-%d %H:%M:%S UTC')
  status=$("$SERVICE" --status)
  echo "$status" | grep -q "due $due" || fail "$name: the service's entry is not due at $due: $status"
  echo "$name: service entry due $due, instant"
  close_by_exit Ticora $FILE_BUTTON
}

# expect_left NAME ZERO_MS: the last display of channel 1 shows the real time left to
# ZERO_MS (the display counts whole seconds of the clock, so it may show one more).
expect_left() {
  local name=$1 zero=$2 at shown seconds left fits="" d
  read -r at shown <<<"$(last_text 1030)"
  read -r at seconds <<<"$(last_text 1037)"
  left=$(((zero - at) / 1000))
  for d in 0 1; do
    [ "$shown $seconds" = "$(printf '%02d:%02d. %02d' $(((left + d) / 3600)) $(((left + d) / 60 % 60)) $(((left + d) % 60)))" ] && fits=1
  done
  echo "$name: shown \"$shown $seconds\", real time left $left s"
  [ -n "$fits" ] || fail "$name: shown \"$shown $seconds\", but $left s are left"
}

run_across "Berlin autumn" Europe/Berlin "2027-10-31 01:00:00"
run_across "Berlin spring" Europe/Berlin "2027-03-28 01:00:00"
run_across "New York spring" America/New_York "2027-03-14 07:00:00"
run_across "New York autumn" America/New_York "2027-11-07 06:00:00"

# The zone changes between two runs: Berlin when started, New York when started again.
AROUND=$(now_ms)
rm -f "$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg" "$RUN/trace"
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:00000258'
TZ=Europe/Berlin CE_TRACE_TEXT="$RUN/trace" start_program "$PROGRAM"
click $CHECK1
wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
zero=$(utc_ms "$(registry_value AlarmNextUtc0 | tr -d '"') UTC")
due=$(entry_due_ms ticora)
close_by_exit Ticora $FILE_BUTTON
sleep 2
TZ=America/New_York CE_TRACE_TEXT="$RUN/trace" start_program "$PROGRAM"
sleep 1
expect_left "Berlin, then New York" "$zero"
[ "$(entry_due_ms ticora)" = "$due" ] || fail "the entry moved with the zone: $(entry_due_ms ticora), was $due"
close_by_exit Ticora $FILE_BUTTON

# A service started with the next run's zone: the running one goes, with its entries.
stop_service() {
  local pid
  pid=$(head -n 1 "$XDG_STATE_HOME/quorlane/runat/.lock")
  kill "$pid" 2>/dev/null
  wait_for 5 '[ ! -d /proc/$pid ]' || fail "the service did not end"
  rm -f "$XDG_STATE_HOME"/quorlane/runat/*.entry
}
stop_service

# Belvan running while its zone file is replaced (UTC, then UTC+2): its alarm 30 minutes
# ahead has passed in the new zone, so it is armed for that time tomorrow, and the
# service's wall-clock entry follows.
mkdir -p "$RUN/zone"
cp /usr/share/zoneinfo/Etc/UTC "$RUN/zone/localtime"
alarm=$(( ($(date +%s) / 60 + 30) * 60 ))
rm -f "$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg"
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" \
  "\"AlarmTime0\"=\"$(date -u -d "@$alarm" '+%Y-%m-%d %H:%M:%S')\""
TZ="$RUN/zone/localtime" start_program "$BELVAN"
click $BELVAN_CHECK1
wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not enable alarm 1"
[ "$(registry_value AlarmNextDt0 | tr -d '"')" = "$(date -u -d "@$alarm" '+%Y-%m-%d %H:%M:%S')" ] ||
  fail "alarm 1 armed for $(registry_value AlarmNextDt0)"
cp /usr/share/zoneinfo/Etc/GMT-2 "$RUN/zone/next" && mv "$RUN/zone/next" "$RUN/zone/localtime"
hhmm=$(date -u -d "@$alarm" '+%H:%M:%S')
next=$(TZ=Etc/GMT-2 date -d "$(TZ=Etc/GMT-2 date +%F) $hhmm" +%s)
[ "$next" -gt $(($(date +%s) + 18)) ] || next=$((next + 86400))
expected=$(TZ=Etc/GMT-2 date -d "@$next" '+%Y-%m-%d %H:%M:%S')
wait_for 5 '[ "$(registry_value AlarmNextDt0 | tr -d "\"")" = "$expected" ]' ||
  fail "after the zone change alarm 1 is armed for $(registry_value AlarmNextDt0), expected $expected"
echo "Belvan: after the zone change alarm 1 is armed for $expected (UTC+2)"
due=$(date -u -d "@$((next - 3))" '+%Y-%m-%d %H:%M:%S UTC')
wait_for 5 '"$SERVICE" --status | grep -q "^next start: .* at $due"' || fail "the service's entry is not due at $due: $("$SERVICE" --status)"
echo "Belvan: service entry due $due, wall clock"
close_by_exit Belvan $FILE_BUTTON
stop_service

# Belvan's daily alarm is a wall-clock time on the days of the changes too: 02:30 in
# Berlin's skipped spring hour rings at 03:00, the first valid time after it; in the
# repeated autumn hour at its first occurrence (CEST). Armed 40 minutes before.
# wall_alarm NAME START_UTC ALARM_LOCAL SHOWN_LOCAL DUE_UTC
wall_alarm() {
  local name=$1 start offset wanted_due=$5
  start=$(utc_ms "$2")
  rm -f "$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg"
  seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" "\"AlarmTime0\"=\"$3\""
  offset=$(((start - $(now_ms)) / 1000))
  LD_PRELOAD=$FAKE_LIB FAKETIME="+${offset}s" FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=Europe/Berlin \
    start_program "$BELVAN"
  click $BELVAN_CHECK1
  wait_for 5 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "$name: the click did not enable alarm 1"
  [ "$(registry_value AlarmNextDt0 | tr -d '"')" = "$4" ] || fail "$name: armed for $(registry_value AlarmNextDt0), expected $4"
  wait_for 5 '"$SERVICE" --status | grep -q "^next start: .* at $wanted_due"' ||
    fail "$name: the service's entry is not due at $5: $("$SERVICE" --status)"
  echo "$name: alarm 02:30 armed for $4, service entry due $5"
  close_by_exit Belvan $FILE_BUTTON
  stop_service
}
wall_alarm "Belvan spring" "2027-03-28 00:10:00" "2027-03-01 02:30:00" "2027-03-28 03:00:00" "2027-03-28 00:59:57 UTC"
wall_alarm "Belvan autumn" "2027-10-30 23:50:00" "2027-10-01 02:30:00" "2027-10-31 02:30:00" "2027-10-31 00:29:57 UTC"
echo PASS
