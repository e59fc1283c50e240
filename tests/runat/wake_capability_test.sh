#!/usr/bin/env bash
# The service installed with cap_wake_alarm, run by a plain user made for this test: it
# sleeps on the alarm clock, holds that one capability and nothing else, and the program
# it starts holds none. Skips (exit 77) only where setcap is refused, and says so.
#   wake_capability_test.sh QUORLANE-RUNAT SET-WAKE-CAPABILITY-SCRIPT
set -euo pipefail
built=$1
set_capability=$2

root=$(mktemp -d /tmp/wake-capability-XXXXXX)
user=qwake$$
cleanup() {
  if [ -n "${service_pid:-}" ]; then kill "$service_pid" 2>/dev/null || true; fi
  userdel "$user" >/dev/null 2>&1 || true
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The user must reach the executables: the whole folder chain open for reading.
chmod 755 "$root"
mkdir -p "$root/bin" "$root/home"
install -m 755 "$built" "$root/bin/quorlane-runat"
sh "$set_capability" "$root/bin/quorlane-runat" 2>"$root/setcap.err" || true
caps=$(getcap "$root/bin/quorlane-runat" 2>/dev/null || true)
if ! echo "$caps" | grep -q 'cap_wake_alarm=ep'; then
  echo "SKIP: setcap is refused here ($(cat "$root/setcap.err")); the capability cannot be tested"
  exit 77
fi
[ -s "$root/setcap.err" ] && fail "the install step spoke although setcap worked: $(cat "$root/setcap.err")"
[ "$(echo "$caps" | sed 's/.* //')" = "cap_wake_alarm=ep" ] || fail "more than cap_wake_alarm: $caps"

useradd -M -d "$root/home" -s /bin/sh "$user" || fail "cannot create the test user"
chown "$user" "$root/home"
# The program the service starts: reports its own capability sets.
cat > "$root/bin/report-caps" <<'SCRIPT'
#!/bin/sh
grep '^Cap' /proc/$$/status > "$CE_TEST_MARKER.part" && mv "$CE_TEST_MARKER.part" "$CE_TEST_MARKER"
SCRIPT
chmod 755 "$root/bin/report-caps"

as_user() { su "$user" -s /bin/sh -c "XDG_STATE_HOME=$root/home/state $*"; }
folder=$root/home/state/quorlane/runat
now_ms=$(( $(date +%s%N) / 1000000 ))
as_user "mkdir -p $folder && chmod 700 $folder
  printf 'app=$root/bin/report-caps\ndue_ms=$((now_ms + 1500))\nenv=CE_TEST_MARKER=$root/home/marker\n' > $folder/report-caps-1.entry
  printf 'app=/bin/true\ndue_ms=$((now_ms + 600000))\n' > $folder/keeps-running-2.entry"

status=$(as_user "$root/bin/quorlane-runat --status")
echo "$status"
echo "$status" | grep -q '^clock: CLOCK_REALTIME_ALARM' || fail "a plain user's service would not use the alarm clock"

as_user "$root/bin/quorlane-runat --detach" || fail "the service did not start"
service_pid=$(head -n 1 "$folder/.lock")
[ -n "$service_pid" ] && [ -d "/proc/$service_pid" ] || fail "no running service"
echo "service $service_pid:"; grep -E '^(Uid|Cap)' "/proc/$service_pid/status"
[ "$(awk '/^Uid:/ {print $2}' "/proc/$service_pid/status")" = "$(id -u "$user")" ] || fail "not the test user's"
for set in CapPrm CapEff; do
  [ "$(awk "/^$set:/ {print \$2}" "/proc/$service_pid/status")" = 0000000800000000 ] ||
    fail "the service's $set is not cap_wake_alarm alone"
done
for set in CapInh CapAmb; do
  [ "$(awk "/^$set:/ {print \$2}" "/proc/$service_pid/status")" = 0000000000000000 ] ||
    fail "the service's $set is not empty"
done
status=$(as_user "$root/bin/quorlane-runat --status")
echo "$status"
echo "$status" | grep -q '^service: running' || fail "--status does not see the service"
echo "$status" | grep -q '^clock: CLOCK_REALTIME_ALARM (wakes a suspended machine)' || fail "--status names no alarm clock"

for _ in $(seq 100); do [ -s "$root/home/marker" ] && break; sleep 0.1; done
[ -s "$root/home/marker" ] || fail "the entry's program was not started"
echo "started program:"; cat "$root/home/marker"
for set in CapInh CapPrm CapEff CapAmb; do
  [ "$(awk "/^$set:/ {print \$2}" "$root/home/marker")" = 0000000000000000 ] ||
    fail "the started program holds capabilities in $set"
done

# Without the capability the same user's service falls back to the plain wall clock.
kill "$service_pid"
for _ in $(seq 100); do [ -d "/proc/$service_pid" ] || break; sleep 0.05; done
service_pid=
setcap -r "$root/bin/quorlane-runat"
status=$(as_user "$root/bin/quorlane-runat --status")
echo "$status" | grep -q '^clock: CLOCK_REALTIME (a service started now; no cap_wake_alarm' ||
  fail "without the capability: $status"
echo "PASS"
