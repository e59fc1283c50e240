#!/usr/bin/env bash
# Save timings: SaveStatus and SaveOptions written and flushed on the calling thread (as
# under the headless driver), then written behind it (as with a window), and one save with
# the flush that waits until it is on disk.
#   bench/saves/run.sh BUILD_DIR [COUNT]      (default 1000)
set -eu
build=${1:?usage: $0 BUILD_DIR [COUNT]}
out=$("$build/bench/saves/bench_saves" "${2:-1000}")
echo "$out"
echo "$out" | sed -n 's/^\(.*\) over \([0-9]*\) saves: median \([0-9.]*\) ms, worst \([0-9.]*\) ms.*/RESULT|\1|\3 ms|\4 ms|\2 saves/p'
