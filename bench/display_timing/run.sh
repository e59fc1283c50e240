#!/usr/bin/env bash
# Display timing: Ticora (channel 1 counting down 2 h) and Belvan run side by side under
# Xvfb with the 1000-ms refresh; every seconds text they set is traced (CE_TRACE_TEXT)
# with its wall-clock moment. Per program: the lag from each wall-clock second to the
# change of its seconds text (median, worst), the seconds skipped (the text jumped by two
# or more) and the seconds shown twice (a wall-clock second passed without a change).
#   bench/display_timing/run.sh BUILD_DIR [SECONDS]     (default 120; 600 is the target)
set -u
here=$(cd "$(dirname "$0")" && pwd)
FIXTURES="$here/../../tests/fixtures"
if [ -z "${REALRUN_SESSION:-}" ]; then
  export REALRUN_SESSION=1
  exec "$FIXTURES/x-session.sh" run --no-dbus "$0" "$@"
fi
build=${1:?usage: $0 BUILD_DIR [SECONDS]}
SECONDS_TO_RUN=${2:-120}
. "$here/../../tests/realrun/session.sh"
. "$here/../stats.sh"

# analyse TRACE ID DIRECTION [ZERO_S]: "up" for a clock's seconds (the text is the wall
# second), "down" for a countdown to ZERO_S; prints one lag a line, and the counts of
# skipped and doubled seconds to $RUN/counts.
analyse() {
  awk -v id="$2" -v dir="$3" -v zero="${4:-0}" -v counts="$RUN/counts" '
    $2 != id { next }
    {
      t = $1; v = $3 + 0; s = int(t / 1000)
      # How many seconds behind the wall clock the new text is.
      if (dir == "up") k = ((s % 60) - v + 60) % 60
      else k = (v - ((zero - s) % 60) + 60) % 60
      if (n++ > 0) {
        step = (dir == "up") ? (v - last + 60) % 60 : (last - v + 60) % 60
        if (step >= 2) skipped += step - 1
        if (step == 0) doubled++
        if (s - lasts >= 2) doubled += s - lasts - 1
      }
      last = v; lasts = s
      print (t % 1000) + 1000 * k
    }
    END { printf "%d %d %d\n", n, skipped, doubled > counts }' "$1"
}

make_tree
zero_s=$(($(date +%s) + 7200))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00001c20' "\"AlarmNextDt0\"=\"$(date -d "@$zero_s" '+%Y-%m-%d %H:%M:%S')\""
CE_TRACE_TEXT=$RUN/ticora.trace start_program "$build/bin/ticora"
CE_TRACE_TEXT=$RUN/belvan.trace start_program "$build/bin/belvan"
begin=$(now_ms)
sleep "$SECONDS_TO_RUN"
for pid in $PROGRAM_PIDS; do kill "$pid" 2>/dev/null; done
# Leave out the writes of the start-up (the forced full display before the refresh starts).
for program in ticora belvan; do
  awk -v b="$begin" '$1 >= b' "$RUN/$program.trace" >"$RUN/$program.run"
done
for series in "ticora 1037 down $zero_s" "belvan 1003 up"; do
  set -- $series
  lags=$(analyse "$RUN/$1.run" "$2" "$3" "${4:-}")
  read -r n skipped doubled <"$RUN/counts"
  # shellcheck disable=SC2086
  report "$1 seconds text lag" ms $lags
  echo "$1: $n changes in $SECONDS_TO_RUN s, $skipped seconds skipped, $doubled shown twice"
  echo "RESULT|$1 seconds skipped / shown twice|$skipped / $doubled|-|$SECONDS_TO_RUN s"
done
