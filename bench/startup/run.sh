#!/usr/bin/env bash
# Start-up: exec to the first frame mapped under Xvfb, for both programs, RUNS starts each
# with private XDG folders (the cold start's exec to the wake-up handled is measured by
# bench/alarm_onset).
#   bench/startup/run.sh BUILD_DIR [RUNS]     (default 20)
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../../tests/fixtures/in_x_session.sh"
build=${1:?usage: $0 BUILD_DIR [RUNS]}
. "$here/../../tests/realrun/session.sh"
make_tree
"$build/bench/startup/first_map" "${2:-20}" Ticora "$build/bin/ticora"
"$build/bench/startup/first_map" "${2:-20}" Belvan "$build/bin/belvan"
