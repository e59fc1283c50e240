#!/usr/bin/env bash
# Save timings: SaveStatus and SaveOptions with the store's flush.
#   bench/saves/run.sh BUILD_DIR [COUNT]      (default 1000)
set -eu
build=${1:?usage: $0 BUILD_DIR [COUNT]}
out=$("$build/bench/saves/bench_saves" "${2:-1000}")
echo "$out"
echo "$out" | awk '{ gsub(",", ""); print "RESULT|" $1 " (flushed)|" $6 " ms|" $9 " ms|" $3 " saves" }'
