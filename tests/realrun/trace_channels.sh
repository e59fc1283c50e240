#!/usr/bin/env bash
# Trace channels on the real parts: Ticora started with CE_TRACE=timers,registry,runat,sound
# prints its timers, saves, run-at-time requests and sounds on standard error, and nothing
# of the channels not named; the run-at-time service it starts takes CE_TRACE along and
# writes its own lines (the entry it waits for, the wake-up it delivers) to trace.log in
# its folder, which --status names.
#
#   trace_channels.sh TICORA SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"
CHECK1="157 74"  # channel 1's check box at scale 2

make_tree
start_sound
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmTime0"=dword:0000000a'
CE_TRACE=timers,registry,runat,sound start_program "$PROGRAM"
click_until $CHECK1 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' || fail "the click did not start channel 1"
log=$RUN/program.log
pid=$(grep -m 1 -o '^ticora\[[0-9]*\]' "$log" | tr -dc 0-9)
[ -n "$pid" ] || fail "no trace line on standard error: $(head -n 5 "$log")"

# has FILE REGEX WHAT: some line of FILE matches the extended REGEX.
has() { grep -Eq -- "$2" "$1" || fail "$3 missing from $1: $(tail -n 20 "$1")"; }
has "$log" "^ticora\[$pid\] timers: set window 0x[0-9a-f]+ id 256 every 1000 ms$" "the refresh timer's line"
has "$log" "^ticora\[$pid\] registry: set \[HKEY_CURRENT_USER\\\\Software\\\\Quorlane\\\\Ticora\\\\Status\] \"AlarmEnabled\"=dword:00000001$" \
  "the save of the started channel"
has "$log" "^ticora\[$pid\] runat: entry \".*/ticora\" at [0-9-]+ [0-9:.]+ UTC: stored$" "the run-at-time request"
! grep -Eq "^ticora\[$pid\] (messages|notify):" "$log" || fail "a channel not named wrote: $(grep -Em 3 'messages|notify' "$log")"
asked=$(grep -Eo 'runat: entry ".*/ticora" at [0-9-]+ [0-9:.]+ UTC: stored$' "$log" | tail -n 1 | sed -E 's/.* at (.*): stored$/\1/')

# The service's file: private, stamped lines, the entry the program asked for.
trace=$XDG_STATE_HOME/quorlane/runat/trace.log
wait_for 5 "grep -q 'runat: waits for ' '$trace' 2>/dev/null" || fail "the service wrote no trace.log: $(ls -la "$XDG_STATE_HOME/quorlane/runat")"
[ "$(stat -c %a "$trace")" = 600 ] || fail "trace.log has mode $(stat -c %a "$trace")"
stamp='[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\.[0-9]{3} UTC quorlane-runat\[[0-9]+\] runat:'
has "$trace" "^$stamp service started on CLOCK_REALTIME(_ALARM)? for $XDG_STATE_HOME/quorlane/runat$" "the service's start"
has "$trace" "^$stamp waits for .*/ticora due $asked$" "the entry the program asked for"
status=$("$(dirname "$PROGRAM")/quorlane-runat" --status)
grep -qxF "trace: $trace ($(stat -c %s "$trace") bytes; written while CE_TRACE names runat)" <<<"$status" ||
  fail "--status does not name the trace file: $status"

# The wake-up: delivered to the running program, which then sounds the alarm.
wait_for 20 "grep -q 'handled by the running program' '$trace'" || fail "no delivery in $trace: $(tail -n 5 "$trace")"
has "$trace" "^$stamp .*/ticora due $asked: its wake-up goes out$" "the due entry"
wait_for 10 "grep -Eq '^ticora\[$pid\] sound: \".*alarm1.wav\" async loop: started$' '$log'" ||
  fail "no sound start traced: $(grep sound "$log" | tail -n 5)"
echo "program lines: $(grep -c "^ticora\[$pid\]" "$log"), service lines: $(wc -l <"$trace")"
echo "PASS trace channels"
