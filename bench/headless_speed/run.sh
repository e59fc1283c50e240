#!/usr/bin/env bash
# Headless speed: Ticora under the virtual-clock driver with all four channels started
# and left to snooze until each has sounded its 25 times (2 h 30 min of virtual time, the
# day's alarms); prints the wall time of the whole run, and simulated hours per wall
# second, median and worst over RUNS runs.
#   bench/headless_speed/run.sh BUILD_DIR [RUNS]     (default 5)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-5}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/bench-headless.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
rates=() walls=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$tmp/t" && mkdir -p "$tmp/t/config" "$tmp/t/state" "$tmp/t/data" "$tmp/t/root" "$tmp/t/runtime"
  start=$(date +%s%N)
  XDG_CONFIG_HOME="$tmp/t/config" XDG_STATE_HOME="$tmp/t/state" XDG_DATA_HOME="$tmp/t/data" \
    XDG_RUNTIME_DIR="$tmp/t/runtime" CE_ROOT="$tmp/t/root" CE_DRIVER=headless \
    CE_SCRIPT="$here/snooze_all.script" "$build/bin/ticora" >/dev/null
  end=$(date +%s%N)
  rates+=("$(awk -v ns=$((end - start)) 'BEGIN { printf "%.2f", 2.5 / (ns / 1e9) }')")
  walls+=("$(((end - start) / 1000000))")
done
sorted=$(printf '%s\n' "${rates[@]}" | sort -g)
median=$(echo "$sorted" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
worst=$(echo "$sorted" | head -n 1)
echo "headless: four channels x 25 soundings, $runs runs: median $median, worst $worst simulated hours per wall second"
echo "RESULT|headless speed (4 channels x 25 soundings)|$median h/s|$worst h/s|$runs runs"
. "$here/../stats.sh"
report "headless simulated day (4 channels x 25 snoozes), wall time" ms "${walls[@]}"
