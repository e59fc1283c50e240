#!/usr/bin/env bash
# Kills the real program at random moments while channels are started and stopped (each
# change withdraws the wake-up entry and asks for a new one, then saves), restarts it, and
# checks after every restart that the real run-at-time service holds exactly the entry
# the records call for: 3 s before the earliest running channel's instant, or none.
# Usage: wakeup_kills.sh PROGRAM [KILLS]   (ticora or belvan; KILLS defaults to 1000)
# The program runs on the headless driver with CE_RUNAT=service; the virtual clock stands
# in 2030, so no entry falls due while the real service holds it.
set -u
program=$1 kills=${2:-1000}
base=$(mktemp -d "${TMPDIR:-/tmp}/wakeup-kills.XXXXXX")
export TZ=UTC CE_DRIVER=headless CE_RUNAT=service
export XDG_CONFIG_HOME=$base/config XDG_STATE_HOME=$base/state XDG_RUNTIME_DIR=$base/runtime
export XDG_DATA_HOME=$base/data CE_ROOT=$base/root
mkdir -p "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$CE_ROOT"
chmod 700 "$XDG_RUNTIME_DIR"
folder=$XDG_STATE_HOME/quorlane/runat
stop_service() {
  [ -s "$folder/.lock" ] || return 0
  local pid
  pid=$(head -n 1 "$folder/.lock")
  # Ours only: the service of this private state folder holds its lock.
  [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "" ] && kill "$pid" 2>/dev/null
  return 0
}
trap 'stop_service; rm -rf "$base"' EXIT INT TERM

# Each program's channel check boxes and its all-on / all-off commands.
case $(basename "$program") in
  ticora) set -- 1030 1032 1034 1036 40020 40021 ;;
  belvan) set -- 1010 1012 1016 1020 40013 40014 ;;
  *) echo "unknown program $program"; exit 2 ;;
esac
# An order that keeps entries coming and going.
{
  echo "clock 2030-01-01 00:00:00"
  echo "start"
  for round in 1 2; do
    for id in "$1" "$2" "$3" "$4" "$2" "$1"; do echo "click $id"; done
    echo "command $5"
    echo "click $3"
    echo "command $6"
    echo "click $4"
  done
} >"$base/changes.script"
printf 'clock 2030-01-01 00:00:00\nstart\n' >"$base/restart.script"
store=$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg

# The entry ScheduleWakeUp's choice gives for the stored records: "<due ms>" or "none".
expected_entry() {
  local enabled=0 max=25 key= c best= name value
  local -A next repeat
  [ -f "$store" ] || { echo none; return; }
  while IFS= read -r line; do
    case $line in
      '['*']') key=${line##*\\}; key=${key%]}; continue ;;
      '"'*'"='*) ;;
      *) continue ;;
    esac
    name=${line#\"}; name=${name%%\"=*}; value=${line#*\"=}
    case $key/$name in
      Status/AlarmEnabled) enabled=$((16#${value#dword:})) ;;
      Option/AlarmMaxRepeat) max=$((16#${value#dword:})) ;;
      Status/AlarmRepeat[0-3]) repeat[${name: -1}]=$((16#${value#dword:})) ;;
      Status/AlarmNextDt[0-3]) value=${value#\"}; next[${name: -1}]=${value%\"} ;;
    esac
  done <"$store"
  for c in 0 1 2 3; do
    (( enabled & (1 << c) )) || continue
    (( ${repeat[$c]:-0} < max )) || continue
    [ -n "${next[$c]:-}" ] || continue
    local at
    at=$(date -u -d "${next[$c]}" +%s 2>/dev/null) || continue
    if [ -z "$best" ] || (( at < best )); then best=$at; fi
  done
  if [ -z "$best" ]; then echo none; else echo $(( (best - 3) * 1000 )); fi
}

held_entry() {
  local file
  for file in "$folder"/*.entry; do
    [ -f "$file" ] || continue
    sed -n 's/^due_ms=//p' "$file"
    return
  done
  echo none
}

# How long one run of the changes takes here: kills fall anywhere inside it.
start_ns=$(date +%s%N)
CE_SCRIPT="$base/changes.script" "$program" >/dev/null 2>"$base/first.err" || {
  echo "FAIL: the changes script does not run:"; cat "$base/first.err"; exit 1; }
span_us=$(( ($(date +%s%N) - start_ns) / 2000 ))
(( span_us > 1000 )) || span_us=1000

failed=0 mismatches=0 mid_change=0
for ((i = 1; i <= kills; i++)); do
  CE_SCRIPT="$base/changes.script" setsid "$program" >/dev/null 2>&1 &
  pid=$!
  delay_us=$(( (RANDOM * 32768 + RANDOM) % span_us ))
  sleep "$(printf '0.%06d' "$delay_us")"
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # What the kill left, before the restart puts it right.
  [ "$(held_entry)" = "$(expected_entry)" ] || mid_change=$((mid_change + 1))
  CE_SCRIPT="$base/restart.script" "$program" >/dev/null 2>"$base/restart.err" </dev/null || {
    echo "FAIL: restart $i failed:"; cat "$base/restart.err"; failed=1; break; }
  want=$(expected_entry)
  held=$(held_entry)
  if [ "$held" != "$want" ]; then
    mismatches=$((mismatches + 1))
    [ "$mismatches" -le 5 ] && echo "kill $i: the service holds $held, the records call for $want"
    failed=1
  fi
done
echo "$kills kills; $mid_change left the entry out of step with the records before the restart;" \
  "$mismatches disagreed after it"
exit "$failed"
