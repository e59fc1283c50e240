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

# The menu bar's buttons at scale 2, the same in both programs (x on the bottom row), and
# the Cancel of a dialog's Ok/Cancel bar.
FILE_BUTTON=32
ALARM_BUTTON=200
DIALOG_CANCEL=103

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
  [ -n "${DESKTOP_PIDS:-}" ] && kill $DESKTOP_PIDS 2>/dev/null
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
  xwininfo -root -tree 2>/dev/null | awk -v t=" \"$1\": (\"" 'index($0, t) { print $1; exit }'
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
  wait_window "$title" 30 || fail "no window titled $title appeared: $(tail -n 5 "$RUN/program.log")"
  wait_settled || fail "the window titled $title was never shown at rest: $(xwininfo -id "$WINDOW" 2>&1 | tail -n 20)"
  # The panel's first refresh comes with the next second.
  sleep 1.2
}

# The window's map state and place on the root (empty when it is gone).
window_place() {
  xwininfo -id "$WINDOW" 2>/dev/null | awk '/Absolute upper-left|Map State/ { printf "%s ", $NF }'
}

# wait_settled: WINDOW is viewable and has kept its place for half a second, so a click at
# root coordinates lands where it is meant to (a window manager may still frame and move it).
# At most 30 s, well inside every real run's time limit, so a failure still prints its report.
wait_settled() {
  local i last="" now
  for ((i = 0; i < 60; i++)); do
    now=$(window_place)
    if [ -n "$now" ] && [ "$now" = "$last" ] && [[ $now == *IsViewable* ]]; then return 0; fi
    last=$now
    sleep 0.5
  done
  return 1
}

click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }

# click_until X Y CONDITION: clicks at X,Y until CONDITION holds, up to three clicks 10 s
# apart; a loaded machine may deliver the first click before the panel takes input.
click_until() {
  local try
  for try in 1 2 3; do
    click "$1" "$2"
    wait_for 10 "$3" && return 0
    echo "click at $1,$2 had no effect after 10 s (try $try)"
  done
  return 1
}

# An item of a menu-bar menu: the bar button at X (bottom row), then item N (1 = top)
# chosen from the keyboard, whichever way the menu opens.
menu_pick() {
  local keys=() i
  for ((i = 0; i < $2; i++)); do keys+=(Down); done
  click "$1" 510
  sleep 0.3
  xdotool key "${keys[@]}" Return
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

# expect_alarm NAME ZERO_MS LIMIT_MS: waits for the alarm of the instant ZERO_MS and checks
# it was heard before LIMIT_MS after it; sets ON (its first sound) and LATE.
expect_alarm() {
  local name=$1 zero=$2 limit=$3 left
  left=$(((zero - $(now_ms)) / 1000 + 10))
  wait_for $left '[ -n "$(sound_on_after $((zero - 3000)))" ]' || fail "no alarm heard by 10 s after its instant"
  ON=$(sound_on_after $((zero - 3000)))
  LATE=$((ON - zero))
  echo "$name: alarm heard $LATE ms after its instant"
  [ "$LATE" -ge -100 ] && [ "$LATE" -lt "$limit" ] || fail "lateness $LATE ms outside [-100, $limit) ms"
}

# expect_silenced_by X Y: the alarm sounding since $ON stops after a click at X,Y and
# stays silent.
expect_silenced_by() {
  local clicked off
  [ -z "$(sound_off_after "$ON")" ] || fail "the alarm stopped by itself"
  clicked=$(now_ms)
  click "$1" "$2"
  wait_for 3 '[ -n "$(sound_off_after "$ON")" ]' || fail "the click did not silence the alarm"
  off=$(sound_off_after "$ON")
  echo "silent $((off - clicked)) ms after the click"
  sleep 1.5
  [ -z "$(sound_on_after $((off + 1)))" ] || fail "the alarm sounded again after the click"
}

# expect_next_snooze PROGRAM ZERO_MS: repeat 1 was used; the next sounding of channel 0
# lies after ZERO_MS and its entry (3 s before it) waits with the service.
expect_next_snooze() {
  local next
  [ "$(registry_value AlarmRepeat0)" = dword:00000001 ] || fail "AlarmRepeat0 is $(registry_value AlarmRepeat0)"
  next=$(datetime_ms AlarmNextDt0)
  [ "$next" -gt "$2" ] || fail "AlarmNextDt0 did not move past the alarm's instant"
  [ "$(entry_due_ms "$1")" = $((next - 3000)) ] ||
    fail "service entry due at $(entry_due_ms "$1"), expected 3 s before the next snooze $next"
  echo "next snooze $(((next - $2) / 1000)) s after the instant, entry with the service"
}

# close_by_exit TITLE FILE_X: File, then its third item ("Exit"); the service entry of
# the program must outlive it.
close_by_exit() {
  local title=$1 program=${1,,} due
  due=$(entry_due_ms "$program")
  menu_pick "$2" 3
  WANTED_TITLE=$title
  wait_for 20 '[ -z "$(window_of "$WANTED_TITLE")" ]' || fail "Exit did not close the program"
  [ -n "$due" ] && [ "$(entry_due_ms "$program")" = "$due" ] || fail "the service entry did not outlive the program"
}

# expect_cold_start TITLE: the service started the program with "AppRunAtTime".
expect_cold_start() {
  wait_window "$1" 30 || fail "the service's cold start shows no window"
  tr '\0' ' ' </proc/"$WINDOW_PID"/cmdline | grep -q AppRunAtTime || fail "the started program lacks AppRunAtTime"
}

# A notification server on the session bus (dunst, drawing on the X display) and a record
# of the bus's notification calls in $RUN/bus.log. The server's context menu is a dmenu-like
# program: this one picks the line of the action named in $RUN/pick-label ("Snooze" unless
# a run writes another), as a person would.
start_notification_server() {
  local tool
  for tool in dunst dunstctl dbus-monitor; do command -v $tool >/dev/null || missing "$tool is not installed"; done
  cat >"$RUN/pick-stop" <<'PICK'
#!/bin/sh
grep -m 1 -F "$(cat "${0%/*}/pick-label")"
PICK
  chmod +x "$RUN/pick-stop"
  echo Snooze >"$RUN/pick-label"
  mkdir -p "$RUN/dunst"
  printf '[global]\n    dmenu = %s\n    follow = none\n' "$RUN/pick-stop" >"$RUN/dunst/dunstrc"
  dbus-monitor "interface='org.freedesktop.Notifications'" >"$RUN/bus.log" 2>&1 &
  DESKTOP_PIDS="${DESKTOP_PIDS:-} $!"
  dunst -config "$RUN/dunst/dunstrc" >"$RUN/dunst.log" 2>&1 &
  NOTIFY_PID=$!
  DESKTOP_PIDS="$DESKTOP_PIDS $NOTIFY_PID"
  # Only a question that starts nothing: a call to the name before this dunst holds it
  # (dunstctl's) makes the bus start another dunst of its own, without this run's menu.
  wait_for 10 '[ "$(notification_server_pid)" = "$NOTIFY_PID" ]' ||
    fail "dunst did not take the notification name (held by pid $(notification_server_pid)): $(cat "$RUN/dunst.log")"
}

# The pid of the notification name's owner on the session bus (empty when it has none).
notification_server_pid() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.Notifications 2>/dev/null |
    awk '{ print $NF }'
}

# A private system bus with a stand-in for the login manager (tests/fixtures/login_manager.py)
# that records the locks programs take in $RUN/logind.log; DBUS_SYSTEM_BUS_ADDRESS points
# at it. `logind_sleep true|false` has it send PrepareForSleep. `start_login_manager MODE`:
# one that refuses the locks of MODE (delay or block).
start_login_manager() {
  /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || missing "python3-dbus or python3-gi is not installed"
  dbus-daemon --config-file="$here/bus-without-services.conf" --fork --print-address=3 --print-pid=4 \
    3>"$RUN/system-bus-address" 4>"$RUN/system-bus-pid" || missing "dbus-daemon did not start"
  DESKTOP_PIDS="${DESKTOP_PIDS:-} $(tr -d '[:space:]' <"$RUN/system-bus-pid")"
  DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$RUN/system-bus-address")
  export DBUS_SYSTEM_BUS_ADDRESS
  /usr/bin/python3 "$FIXTURES/login_manager.py" "$RUN/logind.log" "$@" 2>"$RUN/logind.err" &
  LOGIND_PID=$!
  DESKTOP_PIDS="$DESKTOP_PIDS $LOGIND_PID"
  wait_for 10 'grep -q " ready$" "$RUN/logind.log" 2>/dev/null' ||
    fail "the login manager's stand-in did not start: $(cat "$RUN/logind.err")"
}

# The stand-in's first log line with EVENT at or after MS: its MS.
logind_event_after() { awk -v t="$2" -v e="$1" '$1 >= t && substr($0, index($0, " ") + 1) == e { print $1; exit }' "$RUN/logind.log"; }

# expect_event EVENT AFTER_MS WITHIN_S WHAT: the stand-in logs EVENT within WITHIN_S s; sets AT.
expect_event() {
  EVENT=$1 AFTER=$2
  wait_for "$3" '[ -n "$(logind_event_after "$EVENT" "$AFTER")" ]' ||
    fail "$4: no \"$1\" after $2: $(cat "$RUN/logind.log")"
  AT=$(logind_event_after "$1" "$2")
}

logind_sleep() {
  dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
    org.quorlane.Test.LoginManager.Sleep "boolean:$1" >/dev/null || fail "the stand-in did not take Sleep $1"
}

# weston's headless backend in the run's runtime folder; Qt programs then start on it.
start_weston() {
  local tool
  for tool in weston weston-screenshooter; do command -v $tool >/dev/null || missing "$tool is not installed"; done
  ls /usr/lib/*/qt6/plugins/platforms/libqwayland* >/dev/null 2>&1 || missing "qt6-wayland is not installed"
  weston --backend=headless-backend.so --socket=wl-alarm --width=480 --height=700 --use-pixman --debug \
    --idle-time=0 >"$RUN/weston.log" 2>&1 &
  DESKTOP_PIDS="${DESKTOP_PIDS:-} $!"
  wait_for 10 '[ -S "$XDG_RUNTIME_DIR/wl-alarm" ]' || missing "weston did not start: $(tail -n 5 "$RUN/weston.log")"
  export WAYLAND_DISPLAY=wl-alarm QT_QPA_PLATFORM=wayland
}

# wayland_shot NAME: weston's whole output as SHOTS/NAME.png (or a scratch file).
wayland_shot() {
  local dir=$RUN/shots before
  mkdir -p "$dir"
  before=$(ls "$dir" | wc -l)
  (cd "$dir" && weston-screenshooter >/dev/null 2>&1)
  wait_for 5 '[ "$(ls "$dir" | wc -l)" -gt "$before" ]' || fail "weston-screenshooter wrote no picture"
  local png
  png=$(ls -t "$dir"/*.png | head -n 1)
  # A shown window is more than the one colour of an empty output.
  [ "$(convert "$png" -format '%k' info:)" -gt 20 ] || fail "$1: the output shows no window"
  if [ -n "$SHOTS" ]; then
    cp "$png" "$SHOTS/$1.png"
    echo "screenshot $SHOTS/$1.png"
  fi
}


# A session bus of this run's own, whose daemon (BUS_PID) can be stopped; it activates
# nothing. A stopped process takes no SIGTERM: the run's end lets it go on first.
start_own_session_bus() {
  dbus-daemon --config-file="$here/bus-without-services.conf" --fork --print-address=3 --print-pid=4 \
    3>"$RUN/bus-address" 4>"$RUN/bus-pid" || missing "dbus-daemon did not start"
  BUS_PID=$(tr -d '[:space:]' <"$RUN/bus-pid")
  DESKTOP_PIDS="${DESKTOP_PIDS:-} $BUS_PID"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$RUN/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
}

# A window manager pings a window and calls its program "not responding" when the answer
# is late. expect_ping WHAT SECONDS (WINDOW_PING: the probe, window_ping.cpp)
expect_ping() {
  local pinged longest
  pinged=$("$WINDOW_PING" "$WINDOW" "$2") || fail "the window cannot be pinged"
  echo "$1: $pinged"
  longest=$(echo "$pinged" | awk '{ print $2 }')
  [ "$longest" -lt 400 ] || fail "the window did not answer for $longest ms $1"
}
