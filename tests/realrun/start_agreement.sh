#!/usr/bin/env bash
# A plain start of Ticora with a channel counting puts its run-at-time entry back in one
# request: the service is started once for it (a withdrawal first would start it for a
# far-future entry, let it end, and start it again). A second start, after the first was
# closed, finds that entry with the service as it would store it: the entry file is not
# written again and no service is started. Either way the entry is 3 s before the zero.
# These starts have no system bus and nothing rings: nothing is said about the system's
# sleep (the locks matter only while an alarm rings).
#
#   start_agreement.sh TICORA SOUND_WATCH
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$here/../fixtures/in_x_session.sh"
PROGRAM=$1 SOUND_WATCH=$2
# shellcheck source=session.sh
. "$here/session.sh"

FOLDER=""
# How many times a service started for the run's entries folder (its own trace).
service_starts() { grep -c 'runat: service started on' "$FOLDER/trace.log" 2>/dev/null; }
# The entry file as written: a rewrite is a new file (its number may be reused) and time.
entry_file() { stat -c '%i %y' "$FOLDER"/*ticora* 2>/dev/null; }

# start_and_close WHAT: a person starts the program, which settles, then ends it.
start_and_close() {
  PROGRAM_PIDS=""
  start_program "$PROGRAM"
  # The entry is asked for once the first frame is out; let the service take it.
  sleep 1
  kill $PROGRAM_PIDS
  wait_for 5 "! kill -0 $PROGRAM_PIDS 2>/dev/null" || fail "$1: the program did not end"
  [ "$(entry_due_ms ticora)" = $((zero - 3000)) ] ||
    fail "$1: service entry due at $(entry_due_ms ticora), expected 3 s before $zero"
}

make_tree
start_sound
export CE_TRACE=runat
FOLDER=$XDG_STATE_HOME/quorlane/runat
zero=$((($(date +%s) + 600) * 1000))
seed_registry "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Status]" '"AlarmEnabled"=dword:00000001' \
  '"AlarmTime0"=dword:00000258' "\"AlarmNextDt0\"=\"$(date -d "@$((zero / 1000))" '+%Y-%m-%d %H:%M:%S')\""

start_and_close "the first start"
[ "$(service_starts)" = 1 ] || fail "the first start started the service $(service_starts) times: $(cat "$FOLDER/trace.log")"
written=$(entry_file)
echo "first start: the service started once, entry due 3 s before the zero"

start_and_close "the second start"
[ "$(service_starts)" = 1 ] || fail "the second start started the service again: $(cat "$FOLDER/trace.log")"
[ "$(entry_file)" = "$written" ] || fail "the second start wrote the entry it found again"
echo "second start: entry left as it was, no service started"
said=$(grep -v ' runat: ' "$RUN/program.log")
[ -z "$said" ] || fail "a start with nothing ringing said: $said"
echo "PASS start agreement"
