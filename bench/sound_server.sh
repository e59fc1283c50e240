# Sourced by a benchmark after make_tree: a private sound server beside the session bus, as
# on a desktop, so a start-up that connects to it pays for that as a person's does. Stopped
# by end_run.
start_sound_server() {
  PULSE_DIR="$RUN/pulse"
  "$FIXTURES/pulse-server.sh" start "$PULSE_DIR" >/dev/null || exit $?
  # shellcheck disable=SC1091
  . "$PULSE_DIR/env"
}
