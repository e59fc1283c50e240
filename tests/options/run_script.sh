#!/bin/sh
# Runs one headless script of the settings dialogs in private, throw-away folders and
# checks its exit code and what it printed: every "# prints: TEXT" line of the script names
# a text that some later line of standard output must end with, in the order given (what
# `show` and `show registry` print, so "1055 button \"Max.\"" is not met by a disabled one).
# Usage: run_script.sh PROGRAM SCRIPT
set -u
program=$1 script=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/options-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/config" "$tmp/state" "$tmp/runtime" "$tmp/data" "$tmp/root/Program Files/Player"
chmod 700 "$tmp/runtime"
# A player for the template checks; the recorded shell never starts it.
: > "$tmp/root/Program Files/Player/Play.exe"
# A script may start from a stored registry: NAME.reg beside NAME.script.
seed="${script%.script}.reg"
if [ -f "$seed" ]; then
  mkdir -p "$tmp/config/quorlane/registry"
  cp "$seed" "$tmp/config/quorlane/registry/HKEY_CURRENT_USER.reg"
  chmod 600 "$tmp/config/quorlane/registry/HKEY_CURRENT_USER.reg"
fi
status=0
CE_DRIVER=headless CE_SCRIPT="$script" XDG_CONFIG_HOME="$tmp/config" \
  XDG_STATE_HOME="$tmp/state" XDG_RUNTIME_DIR="$tmp/runtime" XDG_DATA_HOME="$tmp/data" \
  CE_ROOT="$tmp/root" "$program" >"$tmp/out" 2>"$tmp/err" </dev/null || status=$?
fail() {
  printf 'FAIL (%s): %s\n' "$script" "$1"
  echo "--- stdout"; cat "$tmp/out"
  echo "--- stderr"; cat "$tmp/err"
  exit 1
}
[ "$status" -eq 0 ] || fail "exit code $status"
sed -n 's/^# prints: //p' "$script" >"$tmp/wanted"
missing=$(awk 'function ends_with(s, t) { return length(s) >= length(t) && substr(s, length(s) - length(t) + 1) == t }
               NR == FNR { want[++n] = $0; next }
               i < n && ends_with($0, want[i + 1]) { ++i }
               END { if (i < n) print want[i + 1] }' "$tmp/wanted" "$tmp/out")
[ -z "$missing" ] || fail "standard output lacks, in order: $missing"
cat "$tmp/err" >&2
exit 0
