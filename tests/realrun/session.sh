# Helpers for the whole-program runs on the real parts, sourced by the run scripts.
# A run has one private tree ($RUN): XDG folders, CE_ROOT, a private sound server, a
# recorder of its monitor, and (from x-session.sh) a private X server and session bus.
# Every wait is bounded; a missing part fails in CI and skips (77) elsewhere.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

missing() {
  echo "missing: $*" >&2
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}

now_ms() { date +%s%3N; }

# Creates the private tree and points every XDG folder and CE_ROOT into it.
make_tree() {
  RUN=$(mktemp -d "${TMPDIR:-/tmp}/realrun.XXXXXX") || missing "no temporary folder"
  mkdir -p "$RUN/config" "$RUN/state" "$RUN/data" "$RUN/root" "$RUN/runtime" "$RUN/home"
  chmod 700 "$RUN/runtime"
  export XDG_CONFIG_HOME="$RUN/config" XDG_STATE_HOME="$RUN/state" XDG_DATA_HOME="$RUN/data"
  export XDG_RUNTIME_DIR="$RUN/runtime" CE_ROOT="$RUN/root" HOME="$RUN/home"
  export CE_DRIVER=qt CE_SCALE=2
  unset QT_QPA_PLATFORM
  trap end_run EXIT
}

# Ends what this run started: the programs found by their windows, the run-at-time
# service by the pid in its lock file, the recorder and the sound server.
end_run() {
  local pid
  for pid in ${PROGRAM_PIDS:-}; do kill "$pid" 2>/dev/null; done
  pid=$(cat "$XDG_STATE_HOME/quorlane/runat/.lock" 2>/dev/null)
  case "$pid" in '' | *[!0-9]*) ;; *) kill "$pid" 2>/dev/null ;; esac
  [ -n "${WATCH_PID:-}" ] && kill "$WATCH_PID" 2>/dev/null
  [ -n "${PULSE_DIR:-}" ] && "$FIXTURES/pulse-server.sh" stop "$PULSE_DIR" >/dev/null
  sleep 0.2
  rm -rf "$RUN"
}

# Starts the private sound server and the recorder of its monitor (events in $RUN/sound).
start_sound() {
  PULSE_DIR="$RUN/pulse"
  "$FIXTURES/pulse-server.sh" start "$PULSE_DIR" >/dev/null || exit $?
  # shellcheck disable=SC1091
  . "$PULSE_DIR/env"
  "$SOUND_WATCH" >"$RUN/sound" 2>"$RUN/sound.err" &
  WATCH_PID=$!
  wait_for 5 "grep -q ^ready '$RUN/sound'" || fail "the monitor cannot be recorded: $(cat "$RUN/sound.err")"
  # An idle null sink works in 2-s blocks: let the recording wake it before timing anything.
  sleep 2
}

# wait_for SECONDS COMMAND: polls COMMAND every 50 ms; false when it never succeeds.
wait_for() {
  local limit=$(($1 * 20)) i
  for ((i = 0; i < limit; i++)); do
    eval "$2" && return 0
    sleep 0.05
  done
  return 1
}

# The X window id of the top-level window titled TITLE (empty when there is none).
window_of() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\":" '$2 == t && $3 != "()" { print $1; exit }'
}

# wait_window TITLE: waits for the window and sets WINDOW and its program's WINDOW_PID.
wait_window() {
  WANTED_TITLE=$1
  wait_for "${2:-10}" '[ -n "$(window_of "$WANTED_TITLE")" ]' || return 1
  WINDOW=$(window_of "$WANTED_TITLE")
  WINDOW_PID=$(xdotool getwindowpid "$WINDOW" 2>/dev/null)
  PROGRAM_PIDS="${PROGRAM_PIDS:-} $WINDOW_PID"
  return 0
}

# start_program BINARY [ARGS]: a person starts the program; waits for its frame.
start_program() {
  local title
  title=$(basename "$1")
  title=${title^}
  "$@" >>"$RUN/program.log" 2>&1 &
  PROGRAM_PIDS="${PROGRAM_PIDS:-} $!"
  wait_window "$title" || fail "no window titled $title appeared: $(tail -n 5 "$RUN/program.log")"
  # The panel waits for a second boundary before its refresh starts.
  sleep 1.2
}

click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }

# A key of the running program's menu: the bar button at X (bottom row), then keys.
menu_keys() {
  local x=$1
  shift
  click "$x" 510
  xdotool key "$@"
  sleep 0.5
}

# registry_value NAME: the value NAME of the store file, as written there.
registry_value() {
  sed -n "s/^\"$1\"=//p" "$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg" 2>/dev/null | head -n 1
}

# A stored date-time ("YYYY-MM-DD hh:mm:ss", local) in milliseconds since the epoch.
datetime_ms() {
  local text
  text=$(registry_value "$1" | tr -d '"')
  [ -n "$text" ] || return 1
  echo $(($(date -d "$text" +%s) * 1000))
}

# The due time of the service's entry for PROGRAM (empty when there is none).
entry_due_ms() {
  grep -h '^due_ms=' "$XDG_STATE_HOME"/quorlane/runat/*"$1"* 2>/dev/null | head -n 1 | cut -d= -f2
}

# The first sound start at or after MS (empty when none has been heard).
sound_on_after() { awk -v t="$1" '$1 == "on" && $2 >= t { print $2; exit }' "$RUN/sound"; }
sound_off_after() { awk -v t="$1" '$1 == "off" && $2 >= t { print $2; exit }' "$RUN/sound"; }

# Writes the store file before the first start: lines "[KEY]" and "NAME"=VALUE.
seed_registry() {
  mkdir -p "$XDG_CONFIG_HOME/quorlane/registry"
  chmod 700 "$XDG_CONFIG_HOME/quorlane" "$XDG_CONFIG_HOME/quorlane/registry"
  printf '%s\n' "$@" >"$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg"
  chmod 600 "$XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg"
}

shot() {
  import -window root "$SHOTS/$1.png" || fail "no screenshot $1"
  echo "screenshot $SHOTS/$1.png"
}
