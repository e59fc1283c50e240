#!/bin/sh
# Runs one headless script against the program in private, throw-away folders, so tests
# never touch the person's own settings and may run in parallel.
# Usage: run_script.sh PROGRAM   (CE_DRIVER and CE_SCRIPT come from the test)
# Besides its own expects, a script may name output lines in comments:
#   "# shown: LINE"    the program's output holds exactly this line (a `show` line, say);
#   "# absent: REGEX"  no output line matches this extended regular expression.
set -eu
program=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/belvan-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/config" "$tmp/state" "$tmp/runtime" "$tmp/data" "$tmp/root/My Documents"
chmod 700 "$tmp/runtime"
# Alarm files the scripts pick; their content does not matter to the recorded services.
: > "$tmp/root/My Documents/wake.mp3"
: > "$tmp/root/My Documents/chime.m"
# A script may start from a stored registry: NAME.reg beside NAME.script.
seed="${CE_SCRIPT%.script}.reg"
if [ -f "$seed" ]; then
  mkdir -p "$tmp/config/quorlane/registry"
  cp "$seed" "$tmp/config/quorlane/registry/HKEY_CURRENT_USER.reg"
  chmod 600 "$tmp/config/quorlane/registry/HKEY_CURRENT_USER.reg"
fi
status=0
XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_RUNTIME_DIR="$tmp/runtime" \
  XDG_DATA_HOME="$tmp/data" CE_ROOT="$tmp/root" "$program" >"$tmp/out" 2>&1 || status=$?
cat "$tmp/out"
[ "$status" -eq 0 ] || exit "$status"

sed -n 's/^# shown: //p' "$CE_SCRIPT" >"$tmp/shown"
sed -n 's/^# absent: //p' "$CE_SCRIPT" >"$tmp/absent"
while IFS= read -r line; do
  if ! grep -qxF -- "$line" "$tmp/out"; then
    echo "not shown: $line" >&2
    status=1
  fi
done <"$tmp/shown"
while IFS= read -r pattern; do
  if grep -E -- "$pattern" "$tmp/out" >&2; then
    echo "shown although absent: $pattern" >&2
    status=1
  fi
done <"$tmp/absent"
exit "$status"
