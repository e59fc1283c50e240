#!/bin/sh
# Runs one headless script in private, throw-away folders and checks its exit code, and
# optionally its standard output (against a file) and a text its standard error must hold.
# Usage: check_script.sh PROGRAM SCRIPT WANT_EXIT [WANT_STDOUT_FILE|-] [WANT_STDERR_TEXT]
set -u
program=$1 script=$2 want=$3 want_out=${4:--} want_err=${5:-}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/headless-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/config" "$tmp/state" "$tmp/runtime" "$tmp/data" "$tmp/root"
chmod 700 "$tmp/runtime"
ulimit -c 0  # the crash case must not leave a core file behind
status=0
CE_DRIVER=headless CE_SCRIPT="$script" XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" \
  XDG_RUNTIME_DIR="$tmp/runtime" XDG_DATA_HOME="$tmp/data" CE_ROOT="$tmp/root" \
  "$program" >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
fail() {
  echo "FAIL ($script): $1"
  echo "--- stdout"; cat "$tmp/out"
  echo "--- stderr"; cat "$tmp/err"
  exit 1
}
[ "$status" -eq "$want" ] || fail "exit code $status, want $want"
if [ "$want_out" != "-" ]; then
  diff -u "$want_out" "$tmp/out" || fail "standard output differs"
fi
if [ -n "$want_err" ]; then
  grep -qF -- "$want_err" "$tmp/err" || fail "standard error lacks: $want_err"
fi
exit 0
