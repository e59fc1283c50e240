#!/bin/sh
# Runs one headless script against the program in private, throw-away folders, so tests
# never touch the person's own settings and may run in parallel.
# Usage: run_script.sh PROGRAM SCRIPT   (CE_DRIVER and CE_SCRIPT come from the test)
set -eu
program=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ticora-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/config" "$tmp/state" "$tmp/runtime" "$tmp/data" "$tmp/root/My Documents"
chmod 700 "$tmp/runtime"
# Alarm files the scripts pick; their content does not matter to the recorded services.
: > "$tmp/root/My Documents/wake.mp3"
: > "$tmp/root/My Documents/list.m3u"
: > "$tmp/root/My Documents/noext"
# A script may start from a stored registry: NAME.reg beside NAME.script.
seed="${CE_SCRIPT%.script}.reg"
if [ -f "$seed" ]; then
  mkdir -p "$tmp/config/quorlane/registry"
  cp "$seed" "$tmp/config/quorlane/registry/HKEY_CURRENT_USER.reg"
  chmod 600 "$tmp/config/quorlane/registry/HKEY_CURRENT_USER.reg"
fi
status=0
XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_RUNTIME_DIR="$tmp/runtime" \
  XDG_DATA_HOME="$tmp/data" CE_ROOT="$tmp/root" "$program" || status=$?
exit "$status"
