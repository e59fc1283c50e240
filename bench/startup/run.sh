#!/usr/bin/env bash
# Start-up: exec to the first frame mapped and drawn under Xvfb, RUNS starts each at
# random phases of the second, for both programs and, in the same run, a bare Qt 6
# Widgets window and gnome-clocks (Debian's, installed here on demand) as peers.
#   bench/startup/run.sh BUILD_DIR [RUNS]     (default 20)
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../install_peers.sh"
install_peers gnome-clocks
# shellcheck source=/dev/null
. "$here/../../tests/fixtures/in_x_session.sh"
build=${1:?usage: $0 BUILD_DIR [RUNS]}
RUNS=${2:-20}
. "$here/../../tests/realrun/session.sh"
make_tree
probe=$build/bench/startup/first_map
"$probe" "$RUNS" Ticora "$build/bin/ticora"
"$probe" "$RUNS" Belvan "$build/bin/belvan"
"$probe" "$RUNS" "Bare Qt window" "$build/bench/startup/bare_window"
if command -v gnome-clocks >/dev/null; then
  # Software rendering through cairo, as on a machine without a GPU; settings in memory.
  # Its warning at each start (no location service in a private session) is left out.
  GSK_RENDERER=cairo GSETTINGS_BACKEND=memory "$probe" "$RUNS" Clocks "$(command -v gnome-clocks)" 2>&1 |
    grep -v -e 'GeoClue2' -e '^$'
fi
