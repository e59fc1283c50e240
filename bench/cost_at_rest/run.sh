#!/usr/bin/env bash
# Cost at rest: each program alone under Xvfb, with a session bus and a sound server as on a
# desktop, for SECONDS, first with its window focused (as after a normal start), then
# unfocused (the focus on the root window): Ticora (one channel counting down, then all four),
# Belvan (one alarm armed), and in the same run the floor of any visible Qt clock, one Qt Widgets label
# set each second (bench/cost_at_rest/one_label), and the peers KTeaTime counting a tea and
# gnome-clocks (Debian packages, installed here on demand).
# Per program: CPU time per minute, wake-ups per second (voluntary context switches of
# all its threads) and resident memory (largest sample, one every 5 s); ratios ours / peer.
# SEND_LIMIT=default measures as on a system with the kernel's default cap on socket send
# buffers (bench/send_limit.sh).
#   [SEND_LIMIT=default] bench/cost_at_rest/run.sh BUILD_DIR [SECONDS]     (default 300)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../install_peers.sh"
install_peers gnome-clocks kteatime
# shellcheck source=/dev/null
. "$here/../../tests/fixtures/in_x_session.sh"
build=${1:?usage: $0 BUILD_DIR [SECONDS]}
SECONDS_TO_RUN=${2:-300}
. "$here/../../tests/realrun/session.sh"
. "$here/../sound_server.sh"
. "$here/../send_limit.sh"
send_limit_preload "$build"

# CPU time of all threads in milliseconds (the scheduler's nanosecond count; threads that
# ended are left out).
cpu_ms() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.3f", ns / 1e6 }'; }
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
ROOT_WINDOW=$(xwininfo -root | awk '/Window id:/ { print $4 }')

declare -A CPU WAKE RSS
# measure NAME PID: the figures of PID over SECONDS_TO_RUN into CPU, WAKE and RSS[NAME].
measure() {
  local name=$1 pid=$2 cpu0 sw0 rss=0 r elapsed
  sleep 5
  cpu0=$(cpu_ms "$pid") sw0=$(switches "$pid")
  for ((elapsed = 0; elapsed < SECONDS_TO_RUN; elapsed += 5)); do
    sleep 5
    r=$(rss_kb "$pid")
    [ "${r:-0}" -gt "$rss" ] && rss=$r
  done
  CPU[$name]=$(awk -v a="$cpu0" -v b="$(cpu_ms "$pid")" -v s="$SECONDS_TO_RUN" 'BEGIN { printf "%.1f", (b - a) * 60 / s }')
  WAKE[$name]=$(awk -v n="$(switches_since "$sw0" "$(switches "$pid")")" -v s="$SECONDS_TO_RUN" 'BEGIN { printf "%.2f", n / s }')
  RSS[$name]=$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "$name: CPU ${CPU[$name]} ms per minute, ${WAKE[$name]} wake-ups per second, RSS ${RSS[$name]} MiB"
  echo "RESULT|$name at rest|${CPU[$name]} ms CPU/min, ${WAKE[$name]} wake-ups/s, ${RSS[$name]} MiB|-|$SECONDS_TO_RUN s"
}

# at_rest NAME TITLE COMMAND...: starts the program alone, measures it focused, then
# unfocused, and ends it.
at_rest() {
  local name=$1 title=$2 pid
  shift 2
  LD_PRELOAD=$SEND_LIMIT_PRELOAD "$@" >>"$RUN/$name.log" 2>&1 &
  pid=$!
  wait_for 20 '[ -n "$(window_of "$title")" ]' || { echo "$name shows no window" >&2; kill "$pid"; return; }
  sleep 1
  xdotool windowfocus --sync "$(window_of "$title")" 2>/dev/null
  measure "$name, focused" "$pid"
  xdotool windowfocus --sync "$ROOT_WINDOW" 2>/dev/null
  measure "$name, unfocused" "$pid"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

make_tree
start_sound_server
zero_s=$(($(date +%s) + 7200))
tomorrow=$(date -d tomorrow '+%Y-%m-%d')
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00001c20' "\"AlarmNextDt0\"=\"$(date -d "@$zero_s" '+%Y-%m-%d %H:%M:%S')\"" "" \
  "[HKEY_CURRENT_USER\\Software\\Quorlane\\Belvan\\Status]" '"AlarmEnabled"=dword:00000001' \
  "\"AlarmTime0\"=\"$tomorrow 07:00:00\"" "\"AlarmNextDt0\"=\"$tomorrow 07:00:00\""
at_rest ticora Ticora "$build/bin/ticora"
at_rest belvan Belvan "$build/bin/belvan"
# Ticora with all four channels counting: each tick sets four times.
four=("[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:0000000f')
for ch in 0 1 2 3; do
  four+=("\"AlarmTime$ch\"=dword:00001c20" "\"AlarmNextDt$ch\"=\"$(date -d "@$((zero_s + ch * 60))" '+%Y-%m-%d %H:%M:%S')\"")
done
seed_registry "${four[@]}"
at_rest "ticora 4 channels" Ticora "$build/bin/ticora"
at_rest "one label" "One label" "$build/bench/cost_at_rest/one_label"
if command -v kteatime >/dev/null; then
  # A tea of two hours counting; the tray icon's tooltip shows the time left.
  LD_PRELOAD=$SEND_LIMIT_PRELOAD kteatime -t 7200 -n bench >>"$RUN/kteatime.log" 2>&1 &
  tea=$!
  measure "kteatime (tea counting)" "$tea"
  kill "$tea" 2>/dev/null
  wait "$tea" 2>/dev/null
fi
if command -v gnome-clocks >/dev/null; then
  # Software rendering through cairo, as on a machine without a GPU; settings in memory.
  GSK_RENDERER=cairo GSETTINGS_BACKEND=memory at_rest gnome-clocks Clocks gnome-clocks
fi
# Ratios within this run, ours over the floor and each peer, for the same state of focus.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "- (peer at 0)" }'
}
for ours in ticora belvan "ticora 4 channels"; do
  for peer in "one label, unfocused" "kteatime (tea counting)" "gnome-clocks, unfocused"; do
    [ -n "${CPU[$peer]:-}" ] || continue
    mine="$ours, unfocused"
    text="CPU $(ratio "${CPU[$mine]}" "${CPU[$peer]}"), wake-ups $(ratio "${WAKE[$mine]}" "${WAKE[$peer]}"), RSS $(ratio "${RSS[$mine]}" "${RSS[$peer]}")"
    echo "$mine / $peer: $text"
    echo "RESULT|$ours / ${peer%%,*} (unfocused)|$text|-|$SECONDS_TO_RUN s"
  done
done
