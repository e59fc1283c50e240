#!/usr/bin/env bash
# Display timing: Ticora (channel 1 counting down 2 h) and Belvan, each alone under Xvfb
# (no other window over it) with the 1000-ms refresh, for SECONDS each. Every seconds text
# is traced (CE_TRACE_TEXT) with its wall-clock moment, and every drawing of the program's
# window that reaches the X server is seen through XDamage. Per program: the lag from each
# wall-clock second to the new seconds on the screen (the first damage after the text
# changed; the text's own lag is given too), the seconds skipped (the text jumped by two
# or more) and the seconds shown twice (a wall-clock second passed without a change).
# SEND_LIMIT=default measures as on a system with the kernel's default cap on socket send
# buffers (bench/send_limit.sh).
#   [SEND_LIMIT=default] bench/display_timing/run.sh BUILD_DIR [SECONDS]     (default 120; 600 is the target)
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
. "$here/../send_limit.sh"
send_limit_preload "$build"

# analyse TRACE DAMAGE ID DIRECTION [ZERO_S]: "up" for a clock's seconds (the text is the
# wall second), "down" for a countdown to ZERO_S; prints "TEXT_LAG SCREEN_LAG" a line, and
# the counts of skipped and doubled seconds to $RUN/counts.
analyse() {
  awk -v id="$3" -v dir="$4" -v zero="${5:-0}" -v counts="$RUN/counts" '
    NR == FNR { damage[++nd] = $1; next }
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
      while (di < nd && damage[di + 1] < t) di++
      if (di < nd) printf "%d %.1f\n", (t % 1000) + 1000 * k, (t % 1000) + 1000 * k + damage[di + 1] - t
    }
    END { printf "%d %d %d\n", n, skipped, doubled > counts }' "$2" "$1"
}

make_tree
zero_s=$(($(date +%s) + 7200))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00001c20' "\"AlarmNextDt0\"=\"$(date -d "@$zero_s" '+%Y-%m-%d %H:%M:%S')\""
# watch PROGRAM TITLE: runs the program alone for SECONDS_TO_RUN with its texts traced and
# its window's drawings seen; leaves $RUN/PROGRAM.run (texts) and $RUN/PROGRAM.damage.
watch() {
  local begin pid
  LD_PRELOAD=$SEND_LIMIT_PRELOAD CE_TRACE_TEXT=$RUN/$1.trace start_program "$build/bin/$1"
  pid=$WINDOW_PID
  begin=$(now_ms)
  "$build/bench/display_timing/damage_watch" "$2" "$SECONDS_TO_RUN" >"$RUN/$1.damage"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # Leave out the writes of the start-up (the full display before the refresh starts).
  awk -v b="$begin" '$1 >= b' "$RUN/$1.trace" >"$RUN/$1.run"
}
watch ticora Ticora
watch belvan Belvan
for series in "ticora 1037 down $zero_s" "belvan 1003 up"; do
  set -- $series
  analyse "$RUN/$1.run" "$RUN/$1.damage" "$2" "$3" "${4:-}" >"$RUN/$1.lags"
  read -r n skipped doubled <"$RUN/counts"
  # shellcheck disable=SC2046
  report "$1 seconds text set, lag" ms $(cut -d' ' -f1 "$RUN/$1.lags")
  # shellcheck disable=SC2046
  report "$1 seconds on the screen (XDamage), lag" ms $(cut -d' ' -f2 "$RUN/$1.lags")
  echo "$1: $n changes in $SECONDS_TO_RUN s, $skipped seconds skipped, $doubled shown twice"
  echo "RESULT|$1 seconds skipped / shown twice|$skipped / $doubled|-|$SECONDS_TO_RUN s"
done
