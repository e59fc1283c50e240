#!/usr/bin/env bash
# The notification's actions chosen with the program's window minimised (openbox, a
# stand-in notification server on the session bus that records the calls and invokes
# actions on demand). With actions: channel 1 rings, "Snooze" silences it on the sink's
# monitor, keeps its repeats and leaves a quiet notice (low urgency, no sound) of its next
# ring; channel 2 rings, "Turn off" silences it and clears its bit in
# the store alone; "Turn off" in channel 1's quiet notice clears its bit and withdraws the
# notice. The panel is locked throughout: the lock guards the panel, not the notice.
# Without actions (GetCapabilities lacks "actions"): the ring brings the window up.
#
#   notice_actions.sh PROGRAM SOUND_WATCH actions|no-actions
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2 MODE=$3
# shellcheck source=session.sh
. "$here/session.sh"
for tool in xdotool xprop openbox; do command -v $tool >/dev/null || missing "$tool is not installed"; done
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || missing "python3-dbus or python3-gi is not installed"
WORD=$(basename "$PROGRAM")
WORD=${WORD^}
case $WORD in
  Ticora) UNIT=Channel LOCK=40023 ;;
  *) UNIT=Alarm LOCK=40016 ;;
esac

make_tree
start_sound
openbox --sm-disable >"$RUN/openbox.log" 2>&1 &
DESKTOP_PIDS="$!"
# A login manager, so the sleep lock is taken and nothing is said about the system bus.
start_login_manager
server_args=()
[ "$MODE" = no-actions ] && server_args=(--no-actions)
/usr/bin/python3 "$here/notification_server.py" "$RUN/notices" "${server_args[@]}" >"$RUN/server.out" 2>&1 &
DESKTOP_PIDS="$DESKTOP_PIDS $!"
wait_for 10 'grep -q ready "$RUN/server.out"' || fail "the notification server did not start: $(cat "$RUN/server.out")"

stamp() { date -d "@$(($1 / 1000))" '+%Y-%m-%d %H:%M:%S'; }
zero1=$((($(date +%s) + 12) * 1000)) zero2=$((($(date +%s) + 24) * 1000))
key="[HKEY_CURRENT_USER\\Software\\Quorlane\\$WORD\\Status]"
if [ "$WORD" = Ticora ]; then
  seed_registry "$key" '"AlarmEnabled"=dword:00000003' '"LockAlarmEnable"=dword:00000001' '"AlarmTime0"=dword:00000014' \
    '"AlarmTime1"=dword:00000014' "\"AlarmNextDt0\"=\"$(stamp $zero1)\"" "\"AlarmNextDt1\"=\"$(stamp $zero2)\""
else
  seed_registry "$key" '"AlarmEnabled"=dword:00000003' '"LockAlarmEnable"=dword:00000001' \
    "\"AlarmTime0\"=\"$(stamp $zero1)\"" "\"AlarmTime1\"=\"$(stamp $zero2)\"" \
    "\"AlarmNextDt0\"=\"$(stamp $zero1)\"" "\"AlarmNextDt1\"=\"$(stamp $zero2)\""
fi
start_program "$PROGRAM"
xdotool windowminimize "$WINDOW"
minimised() { xprop -id "$WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
wait_for 5 minimised || fail "the window did not minimise"

# noticed TEXT...: one recorded call holds every TEXT (fixed strings of its JSON line);
# last_noticed TEXT...: the last one does.
holds_all() {
  local s
  for s in "${@:2}"; do [[ $1 == *"$s"* ]] || return 1; done
}
noticed() {
  local line
  while IFS= read -r line; do holds_all "$line" "$@" && return 0; done <"$RUN/notices"
  return 1
}
last_noticed() { holds_all "$(tail -n 1 "$RUN/notices")" "$@"; }
invoke() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.Notifications /test \
    test.NoticeServer.Invoke string:"$1" | tr -d ' '
}
# The run-at-time service wakes the running program 3 s before the instant and brings its
# window forward, as a second start does; the window is minimised after that, before the
# ring, so that what the notice does to it shows.
ring() {  # ZERO NAME
  MINIMISE_AT=$(($1 - 1500))
  wait_for 25 '[ "$(now_ms)" -ge $MINIMISE_AT ]'
  xdotool windowminimize "$WINDOW"
  wait_for 2 minimised || fail "the window did not minimise before the ring of $2"
  expect_alarm "$2" "$1" 1000
}
choose() {  # LABEL WHAT
  local chosen off
  chosen=$(now_ms)
  [ -n "$(invoke "$1")" ] || fail "no notification offers \"$1\": $(tail -n 3 "$RUN/notices")"
  wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "\"$1\" did not silence $2"
  off=$(sound_off_after "$ON")
  echo "$2: silent $((off - chosen)) ms after \"$1\""
  minimised || fail "\"$1\" brought the window up"
}

if [ "$MODE" = no-actions ]; then
  ring $zero1 "$UNIT 1 without actions"
  wait_for 5 '! minimised' || fail "a server without actions left the window minimised"
  wait_for 5 'xprop -id "$WINDOW" WM_STATE | grep -q "window state: Normal"' || fail "the window is not shown"
  echo "no actions offered: the window came up while it rings"
  [ -z "$(sound_off_after "$ON")" ] || fail "bringing the window up stopped the alarm"
  echo "PASS notice without actions"
  exit 0
fi

ring $zero1 "$UNIT 1"
sleep 0.5
minimised || fail "the ring of $UNIT 1 brought the window up although the server offers actions"
wait_for 3 'noticed "\"body\": \"$UNIT 1 is ringing\\nRings again at " ", 2 of 25" "\"actions\": [\"Show\", \"Snooze\", \"Turn off\"], \"urgency\": 2"' ||
  fail "no ringing notice with Snooze and Turn off: $(cat "$RUN/notices")"
choose Snooze "$UNIT 1"
sleep 1.5
[ -z "$(sound_on_after $((ON + 1000)))" ] || fail "$UNIT 1 sounded again after Snooze"
[ "$(registry_value AlarmRepeat0)" = dword:00000001 ] || fail "Snooze lost the repeats: AlarmRepeat0 $(registry_value AlarmRepeat0)"
[ "$(registry_value AlarmEnabled)" = dword:00000003 ] || fail "Snooze changed the channels: $(registry_value AlarmEnabled)"
wait_for 3 'last_noticed "\"body\": \"$UNIT 1 is snoozing\\nRings again at " "\"actions\": [\"Show\", \"Turn off\"], \"urgency\": 0, \"suppress_sound\": true"' ||
  fail "no quiet notice after Snooze: $(tail -n 2 "$RUN/notices")"
echo "Snooze: repeats kept, quiet notice of the next ring"

ring $zero2 "$UNIT 2"
wait_for 3 'last_noticed "\"body\": \"$UNIT 2 is ringing" "\"Snooze\", \"Turn off\"]"' || fail "no ringing notice for $UNIT 2"
choose "Turn off" "$UNIT 2"
wait_for 3 '[ "$(registry_value AlarmEnabled)" = dword:00000001 ]' ||
  fail "Turn off did not clear $UNIT 2 alone: AlarmEnabled $(registry_value AlarmEnabled)"
echo "Turn off: $UNIT 2 off in the store, $UNIT 1 kept"
wait_for 3 'last_noticed "\"body\": \"$UNIT 1 is snoozing" "\"urgency\": 0"' ||
  fail "the quiet notice of $UNIT 1 did not come back: $(tail -n 2 "$RUN/notices")"

[ -n "$(invoke "Turn off")" ] || fail "the quiet notice offers no Turn off"
wait_for 3 '[ "$(registry_value AlarmEnabled)" = dword:00000000 ]' ||
  fail "Turn off in the quiet notice did not clear $UNIT 1: AlarmEnabled $(registry_value AlarmEnabled)"
wait_for 3 'tail -n 1 "$RUN/notices" | grep -q CloseNotification' || fail "the quiet notice was not withdrawn"
minimised || fail "the actions brought the window up"
echo "Turn off in the quiet notice: $UNIT 1 off, notice withdrawn, window still minimised"
grep -v 'no desktop notification' "$RUN/program.log" | grep -q . && fail "$WORD wrote on stderr: $(cat "$RUN/program.log")"
echo "PASS notice actions"
