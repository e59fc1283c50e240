#!/bin/sh
# Unmet expectations end a run with 1, script errors with 2, each naming the line and what
# differed, in the supervisor as well as inside a running program.
# Usage: script_errors.sh PROGRAM CHECK_SCRIPT
set -u
program=$1 check=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/headless-errors.XXXXXX")
trap 'rm -rf "$dir"' EXIT INT TERM
failed=0
n=0
try() {  # WANT_EXIT WANT_STDERR SCRIPT
  n=$((n + 1))
  printf '%s\n' "$3" >"$dir/case$n.script"
  "$check" "$program" "$dir/case$n.script" "$1" - "$2" || failed=1
}

try 1 'script line 2: expect 1004: expected "Clicks 9", actual "Clicks 0"' 'start
expect 1004 Clicks 9
show'
try 1 'script line 5: expect log: no service call containing "sndPlaySoundW"' 'start
command 40001
wait 1s
# no program runs now: the log is the supervisor'"'"'s
expect log sndPlaySoundW'
try 1 'script line 4: expect log: no service call containing "MessageBoxW"' 'start
click 1019
show log
expect log MessageBoxW'
# A program that crashes fails the run, even with no expect left.
try 1 'the program was killed by signal 6' 'start
click 1026'
try 2 'script line 3: unknown command "clik"' 'start
show
clik 1003'
try 2 'script line 2: bad duration "5x"' 'start
wait 5x'
try 2 'script line 2: no control 4242 in the active window' 'start
click 4242'
try 2 'script line 1: no program is running' 'show'
try 2 'script line 2: control 1004 is a static' 'start
click 1004'
try 2 'script line 2: control 1012 is a droplist, not an edit field (use pick)' 'start
type 1012 Huge'
try 2 'script line 2: combo box 1012 has 2 items, no item 2' 'start
pick 1012 2'
try 2 'script line 2: no menu command 40099' 'start
command 40099'
# Inside a modal dialog, the panel's controls are out of reach.
try 2 'script line 3: no control 1003 in the active window' 'start
click 1015
click 1003'
# A script path that names a folder is no script at all, not an empty one.
n=$((n + 1))
mkdir "$dir/folder.script"
"$check" "$program" "$dir/folder.script" 2 - "cannot read the script $dir/folder.script: it is a folder" || failed=1
# A script that cannot be opened says why.
n=$((n + 1))
"$check" "$program" "$dir/missing.script" 2 - \
  "cannot read the script $dir/missing.script: No such file or directory" || failed=1
# A script on standard input (CE_SCRIPT=-) is read whole: its second line's error is found.
n=$((n + 1))
mkdir -p "$dir/stdin/config" "$dir/stdin/state" "$dir/stdin/runtime" "$dir/stdin/data" "$dir/stdin/root"
chmod 700 "$dir/stdin/runtime"
status=0
printf 'start\nclik 1003\n' | CE_DRIVER=headless CE_SCRIPT=- XDG_CONFIG_HOME="$dir/stdin/config" \
  XDG_STATE_HOME="$dir/stdin/state" XDG_RUNTIME_DIR="$dir/stdin/runtime" XDG_DATA_HOME="$dir/stdin/data" \
  CE_ROOT="$dir/stdin/root" "$program" >"$dir/stdin/out" 2>"$dir/stdin/err" || status=$?
if [ "$status" -ne 2 ] || ! grep -qF 'script line 2: unknown command "clik"' "$dir/stdin/err"; then
  echo "FAIL (script on standard input): exit code $status"; cat "$dir/stdin/err"; failed=1
fi

[ "$failed" -eq 0 ] && echo "all $n cases passed"
exit "$failed"
