#!/usr/bin/env bash
# A second start that only hands its command line to the running instance needs no
# display: with none at all it still finds the running one, forwards and ends with 0,
# where bringing Qt up would have ended it with "no display available" and status 1.
#   second_start.sh PROGRAM
set -u
program=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qt-second.XXXXXX") || exit 1
mkdir -p "$tmp/config" "$tmp/state" "$tmp/data" "$tmp/root" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data"
export XDG_RUNTIME_DIR="$tmp/runtime" CE_ROOT="$tmp/root" CE_DRIVER=qt
first=
finish() {
  [ -n "$first" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$tmp"
}
trap finish EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$tmp"/*.log >&2 2>/dev/null
  exit 1
}

QT_QPA_PLATFORM=offscreen "$program" >"$tmp/first.log" 2>&1 &
first=$!
for _ in $(seq 1 200); do
  compgen -G "$tmp/runtime/*.sock" >/dev/null && break
  kill -0 "$first" 2>/dev/null || fail "the first instance ended"
  sleep 0.05
done
compgen -G "$tmp/runtime/*.sock" >/dev/null || fail "the first instance never listened"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" AppRunAtTime \
  >"$tmp/second.log" 2>&1
rc=$?
[ "$rc" = 0 ] || fail "the second start ended with $rc"
[ -s "$tmp/second.log" ] && fail "the second start said something"
kill -0 "$first" 2>/dev/null || fail "the first instance did not outlive the second start"
echo "forwarded without a display"
