#!/usr/bin/env bash
# Cost at rest: Ticora (one channel counting down) and Belvan (one alarm armed) under
# Xvfb for SECONDS, and gnome-clocks (installed on demand) in the same run as the peer.
# Per program: CPU time per minute, wake-ups per second (voluntary context switches of
# all its threads) and resident memory (largest sample, one every 10 s).
#   bench/cost_at_rest/run.sh BUILD_DIR [SECONDS]     (default 300)
set -u
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v gnome-clocks >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends gnome-clocks >/dev/null ||
    echo "gnome-clocks could not be installed: measuring our programs only" >&2
fi
# shellcheck source=/dev/null
. "$here/../../tests/fixtures/in_x_session.sh"
build=${1:?usage: $0 BUILD_DIR [SECONDS]}
SECONDS_TO_RUN=${2:-300}
. "$here/../../tests/realrun/session.sh"

cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
# "TID COUNT" lines of every thread; a thread's switches count from when it is first seen.
switches() {
  local task
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null)"
  done
}
# switches_since BEFORE AFTER: the switches between two snapshots (threads that ended in
# between are left out).
switches_since() {
  awk 'NR == FNR { before[$1] = $2; next } { n += $2 - (($1 in before) ? before[$1] : 0) } END { print n + 0 }' \
    <(echo "$1") <(echo "$2")
}
rss_kb() { awk '/^VmRSS/ { print $2 }' /proc/"$1"/status; }

make_tree
zero_s=$(($(date +%s) + 7200))
tomorrow=$(date -d tomorrow '+%Y-%m-%d')
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00001c20' "\"AlarmNextDt0\"=\"$(date -d "@$zero_s" '+%Y-%m-%d %H:%M:%S')\"" "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" '"AlarmEnabled"=dword:00000001' \
  "\"AlarmTime0\"=\"$tomorrow 07:00:00\"" "\"AlarmNextDt0\"=\"$tomorrow 07:00:00\""
start_program "$build/bin/ticora"
ticora=$WINDOW_PID
start_program "$build/bin/belvan"
belvan=$WINDOW_PID
names="ticora belvan"
pids="$ticora $belvan"
if command -v gnome-clocks >/dev/null; then
  # Software rendering through cairo, as on a machine without a GPU; settings in memory.
  GSK_RENDERER=cairo GSETTINGS_BACKEND=memory gnome-clocks >"$RUN/clocks.log" 2>&1 &
  clocks=$!
  PROGRAM_PIDS="$PROGRAM_PIDS $clocks"
  wait_for 20 '[ -n "$(window_of Clocks)" ]' || echo "gnome-clocks shows no window" >&2
  names="$names gnome-clocks"
  pids="$pids $clocks"
fi
sleep 5
declare -A cpu0 sw0 rss
set -- $pids
for name in $names; do
  cpu0[$name]=$(cpu_ticks "$1") sw0[$name]=$(switches "$1") rss[$name]=0
  shift
done
for ((elapsed = 0; elapsed < SECONDS_TO_RUN; elapsed += 10)); do
  sleep 10
  set -- $pids
  for name in $names; do
    r=$(rss_kb "$1")
    [ "${r:-0}" -gt "${rss[$name]}" ] && rss[$name]=$r
    shift
  done
done
set -- $pids
declare -A cpu_min wake
for name in $names; do
  ticks=$(($(cpu_ticks "$1") - cpu0[$name]))
  cpu_min[$name]=$(awk -v t="$ticks" -v s="$SECONDS_TO_RUN" 'BEGIN { printf "%.0f", t * 10 * 60 / s }')
  wake[$name]=$(awk -v n="$(switches_since "${sw0[$name]}" "$(switches "$1")")" -v s="$SECONDS_TO_RUN" 'BEGIN { printf "%.1f", n / s }')
  echo "$name: CPU ${cpu_min[$name]} ms per minute, ${wake[$name]} wake-ups per second, RSS $((rss[$name] / 1024)) MiB"
  echo "RESULT|$name at rest: CPU ms/min, wake-ups/s, RSS|${cpu_min[$name]} ms/min, ${wake[$name]}/s, $((rss[$name] / 1024)) MiB|-|$SECONDS_TO_RUN s"
  shift
done
if [ -n "${clocks:-}" ]; then
  for name in ticora belvan; do
    ratio=$(awk -v a="${cpu_min[$name]}" -v b="${cpu_min[gnome-clocks]}" -v c="${rss[$name]}" -v d="${rss[gnome-clocks]}" \
      -v e="${wake[$name]}" -v f="${wake[gnome-clocks]}" \
      'function r(x, y) { return y > 0 ? sprintf("%.2f", x / y) : "- (peer at 0)" }
       BEGIN { printf "CPU %s, wake-ups %s, RSS %s", r(a, b), r(e, f), r(c, d) }')
    echo "$name / gnome-clocks: $ratio"
    echo "RESULT|$name / gnome-clocks|$ratio|-|$SECONDS_TO_RUN s"
  done
fi
