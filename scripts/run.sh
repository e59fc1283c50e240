#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program: ticora (default) or belvan.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(echo "${1:-ticora}" | tr '[:upper:]' '[:lower:]')
case "$program" in ticora|belvan) ;; *) echo "usage: $0 [ticora|belvan]" >&2; exit 2;; esac
shift || true
bash "$top/scripts/install-deps.sh"
# Only what a run needs: the program, the run-at-time service, the system folder, icons.
TARGETS="$program quorlane-runat system_sounds wmplayer program_icons" bash "$top/scripts/build.sh"
exec "${BUILD_DIR:-$top/build}/bin/$program" "$@"
