#!/usr/bin/env bash
# Run-at-time lateness with the real programs, in a private X session: how late the
# service acts on an entry of Ticora and of Belvan, cold (it starts the program) and with
# the program running (it delivers the wake-up). RUNS runs of each.
#   bench/runat_lateness/run.sh BUILD_DIR [RUNS]     (default 20)
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../../tests/fixtures/in_x_session.sh"
build=${1:?usage: $0 BUILD_DIR [RUNS]}
. "$here/../../tests/realrun/session.sh"
make_tree
for program in ticora belvan; do
  "$build/bench/runat_lateness/runat_lateness" "${2:-20}" "$build/bin/$program" |
    awk -v p="$program" '{ print p ": " $0 } $2 == "runs" { print "RESULT|run-at-time lateness, " p " " $1 "|" $5 " ms|" $11 " ms|" $3 " runs" }'
done
