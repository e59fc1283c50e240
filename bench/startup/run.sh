#!/usr/bin/env bash
# Start-up: exec to the first frame mapped and drawn with content under Xvfb, with a session
# bus and a sound server as on a desktop, RUNS starts each at random phases of the second,
# for both programs and, in the same run, a bare Qt 6 Widgets window and gnome-clocks
# (Debian's, installed here on demand) as peers. SEND_LIMIT=default measures as on a system
# with the kernel's default cap on socket send buffers (bench/send_limit.sh), the peers too.
#   [SEND_LIMIT=default] bench/startup/run.sh BUILD_DIR [RUNS]     (default 20)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../install_peers.sh"
install_peers gnome-clocks
# shellcheck source=/dev/null
. "$here/../../tests/fixtures/in_x_session.sh"
build=${1:?usage: $0 BUILD_DIR [RUNS]}
RUNS=${2:-20}
. "$here/../../tests/realrun/session.sh"
. "$here/../sound_server.sh"
. "$here/../send_limit.sh"
send_limit_preload "$build"
make_tree
start_sound_server
# As after a person once closed a settings dialog with OK: the options stored, among them
# each channel's current volume, so a start need not ask the sound server for it.
stored=()
for program in Ticora Belvan; do
  stored+=("[HKEY_CURRENT_USER\\Software\\Quorlane\\$program\\Option]")
  for ch in 0 1 2 3; do stored+=("\"AlarmCurrentVolume$ch\"=dword:ffffffff"); done
  stored+=("")
done
probe=$build/bench/startup/first_map
declare -A MEDIAN
# start NAME PROGRAM...: the probe's figures for NAME, its median kept for the ratios.
start() {
  local name=$1 out
  shift
  out=$(LD_PRELOAD=$SEND_LIMIT_PRELOAD "$probe" "$RUNS" "$name" "$@" 2>&1 | grep -v -e 'GeoClue2' -e '^$')
  echo "$out"
  MEDIAN[$name]=$(echo "$out" | awk -F'|' '/^RESULT\|/ { print $3 + 0 }')
}
# The very first start (nothing stored: the volume is read while loading), then as usual.
seed_registry
LD_PRELOAD=$SEND_LIMIT_PRELOAD "$probe" "$RUNS" Ticora "$build/bin/ticora" 2>&1 | sed 's/^Ticora /Ticora first start /; s/^RESULT|Ticora /RESULT|Ticora first start, /'
seed_registry "${stored[@]}"
start Ticora "$build/bin/ticora"
start Belvan "$build/bin/belvan"
start "Bare Qt window" "$build/bench/startup/bare_window"
if command -v gnome-clocks >/dev/null; then
  # Software rendering through cairo, as on a machine without a GPU; settings in memory.
  # Its warning at each start (no location service in a private session) is left out.
  GSK_RENDERER=cairo GSETTINGS_BACKEND=memory start Clocks "$(command -v gnome-clocks)"
fi
# Ratios within this run, ours over the bare window and the peer.
for ours in Ticora Belvan; do
  for peer in "Bare Qt window" Clocks; do
    [ -n "${MEDIAN[$ours]:-}" ] && [ -n "${MEDIAN[$peer]:-}" ] || continue
    text=$(awk -v a="${MEDIAN[$ours]}" -v b="${MEDIAN[$peer]}" 'BEGIN { if (b > 0) printf "%.2f", a / b }')
    echo "$ours / $peer, first frame with content: $text"
    echo "RESULT|$ours / $peer first frame|${text}x|-|$RUNS runs"
  done
done
