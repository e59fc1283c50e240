#!/bin/sh
# A store that cannot be kept, one case a line: the program reads what it can (the stored
# volume choice 40 shows as "35" when the store is readable), says once on standard error
# and once in a message box why settings cannot be kept, and leaves the file, link or folder
# it did not write as it was.
# Root reads and writes anything, so as root (CI) each case runs as a plain user.
# Usage: unkept_settings.sh PROGRAM
set -u
program=$1
case $(basename "$program") in
  ticora) word=Ticora shown='expect 1065 "5,Fa\nwa"' start='click 1030' ;;
  belvan) word=Belvan shown='expect 1010 07:00 (5,Fa,wa)' start='click 1012' ;;
  *) echo "unknown program $program" >&2; exit 2 ;;
esac
base=$(mktemp -d "${TMPDIR:-/tmp}/unkept-settings.XXXXXX")
chmod 755 "$base"
trap 'chmod -R u+rwx "$base" 2>/dev/null; rm -rf "$base"' EXIT INT TERM
user=
if [ "$(id -u)" -eq 0 ]; then
  user=quorlane-test
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user" 2>/dev/null
  id "$user" >/dev/null 2>&1 || { echo "cannot create the plain user $user" >&2; exit 1; }
fi
# The user must reach the program: a copy in the open folder, not the build tree, which
# may lie in root's home.
if [ -n "$user" ]; then
  mkdir "$base/bin"
  cp "$program" "$base/bin/"
  chmod 755 "$base/bin" "$base/bin/$(basename "$program")"
  program=$base/bin/$(basename "$program")
fi
as_user() { if [ -n "$user" ]; then setpriv --reuid="$user" --regid="$user" --clear-groups -- "$@"; else "$@"; fi; }
failed=0

# What the case put in the store's place (type, mode, owner, size, time, content), and
# what a link there points to.
store_state() {
  ls -ld --time-style=full-iso "$reg/HKEY_CURRENT_USER.reg" 2>&1
  cat "$reg/HKEY_CURRENT_USER.reg" "$t/elsewhere.reg" 2>/dev/null | md5sum
}

# CASE READABLE SETUP: SETUP runs in $t with $reg the registry folder; READABLE is yes when
# the stored values must still be read.
try() {
  name=$1 readable=$2 setup=$3
  t=$base/$name
  reg=$t/config/quorlane/registry
  mkdir -p "$reg" "$t/state" "$t/runtime" "$t/data" "$t/root" "$t/home"
  chmod 700 "$t/runtime"
  printf '[HKEY_CURRENT_USER\\Software\\Quorlane\\%s\\Option]\n"AlarmVolume0"=dword:00000003\n' "$word" \
    >"$t/seed.reg"
  cp "$t/seed.reg" "$reg/HKEY_CURRENT_USER.reg"
  chmod 600 "$reg/HKEY_CURRENT_USER.reg"
  [ -n "$user" ] && chown -R "$user:$user" "$t"
  chmod 755 "$t"
  (cd "$t" && eval "$setup")
  config=$t/config
  [ "$name" = home-unwritable ] && config=
  want=
  [ "$readable" = yes ] && want=$shown
  printf 'clock 2026-12-22 07:00:00\nstart\n%s\n%s\nwait 2s\n%s\nshow log\n' "$want" "$start" "$start" \
    >"$t/case.script"
  before=$(store_state)
  as_user env -i PATH="$PATH" HOME="$t/home" CE_DRIVER=headless CE_SCRIPT="$t/case.script" \
    ${config:+XDG_CONFIG_HOME="$config"} XDG_STATE_HOME="$t/state" XDG_RUNTIME_DIR="$t/runtime" \
    XDG_DATA_HOME="$t/data" CE_ROOT="$t/root" "$program" >"$t/out" 2>"$t/err" </dev/null
  status=$?
  after=$(store_state)
  problem=
  [ "$status" -eq 0 ] || problem="exit code $status"
  [ "$(grep -c 'settings cannot be kept' "$t/err")" -eq 1 ] || problem="$problem; stderr does not say it once"
  [ "$(grep -c 'MessageBoxW "Settings cannot be kept' "$t/out")" -eq 1 ] || problem="$problem; no single message box"
  [ "$before" = "$after" ] || problem="$problem; the store's files changed"
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem" >&2
    sed 's/^/  err: /' "$t/err" >&2
    grep MessageBoxW "$t/out" | sed 's/^/  out: /' >&2
    failed=1
  else
    echo "ok $name: $(grep -m1 'settings cannot be kept' "$t/err")"
  fi
}

try store-folder no 'rm "$reg/HKEY_CURRENT_USER.reg"; mkdir "$reg/HKEY_CURRENT_USER.reg"'
try store-symlink no 'mv "$reg/HKEY_CURRENT_USER.reg" "$t/elsewhere.reg"; ln -s "$t/elsewhere.reg" "$reg/HKEY_CURRENT_USER.reg"'
try store-mode-000 no 'chmod 000 "$reg/HKEY_CURRENT_USER.reg"'
[ -n "$user" ] && try store-of-another-user no 'chown root:root "$reg/HKEY_CURRENT_USER.reg"'
try lock-folder yes 'mkdir "$reg/HKEY_CURRENT_USER.reg.lock"'
try lock-symlink yes 'ln -s "$t/seed.reg" "$reg/HKEY_CURRENT_USER.reg.lock"'
try home-unwritable no 'rm -rf "$t/config"; chmod 555 "$t/home"'
try folder-read-only yes 'chmod 500 "$reg"'
exit "$failed"
