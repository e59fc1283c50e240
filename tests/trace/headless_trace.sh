#!/bin/sh
# A whole program on the headless driver with every channel on: one line of each channel's
# kind on standard error, and the script's own output (its `show log` included) the same as
# without the trace.
#   headless_trace.sh RUN_SCRIPT TICORA SCRIPT
set -eu
runner=$1 program=$2 script=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/headless-trace.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
env -u CE_TRACE sh "$runner" "$program" "$script" >"$tmp/plain.out" 2>"$tmp/plain.err" || fail "the script failed"
CE_TRACE=all sh "$runner" "$program" "$script" >"$tmp/traced.out" 2>"$tmp/traced.err" ||
  fail "the script failed with CE_TRACE=all: $(tail -n 5 "$tmp/traced.err")"
cmp -s "$tmp/plain.out" "$tmp/traced.out" || fail "the trace changed the output: $(diff "$tmp/plain.out" "$tmp/traced.out" | head)"
! grep -Eq '^ticora\[[0-9]+\] ' "$tmp/plain.err" || fail "trace lines without CE_TRACE"
status=0
while IFS='|' read -r channel text; do
  grep -Eq "^ticora\[[0-9]+\] $channel: $text\$" "$tmp/traced.err" || {
    echo "no $channel line matching: $text" >&2
    status=1
  }
done <<'LINES'
messages|send window 0x[0-9a-f]+ \(#32770, id 0\) WM_COMMAND id 1030 code 0 control 0x[0-9a-f]+
messages|send window 0x[0-9a-f]+ \(Ticora, id 0\) WM_USER\+200 wParam 0x0 lParam 0x0
timers|set window 0x[0-9a-f]+ id 256 every 1000 ms
timers|fired window 0x[0-9a-f]+ id 512
registry|set \[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status\] "AlarmEnabled"=dword:00000001
runat|entry ".*/ticora" at 2026-12-22 07:04:58\.000 UTC: stored
sound|"\\\\windows\\\\alarm1\.wav" async loop: started
sound|stopped
notify|shown for window 0x[0-9a-f]+ "Ticora" "Channel 1 is ringing\\x0aRings again at 07:10, 2 of 3" action 1069 "Snooze" action 40090 "Turn off"
notify|shown for window 0x[0-9a-f]+ "Ticora" "Channel 1 is snoozing\\x0aRings again at 07:10, 2 of 3" action 40090 "Turn off" quiet
notify|withdrawn for window 0x[0-9a-f]+
LINES
exit "$status"
