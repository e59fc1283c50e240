# Sourced by the benchmarks of the way to the X server. SEND_LIMIT=default runs the programs
# measured as on a system with the kernel's default cap on socket send buffers
# (net.core.wmem_max 212992 bytes), whatever this machine allows; SEND_LIMIT=BYTES gives
# another cap. The machine's own setting is left alone (others measure at the same time):
# the cap is preloaded into each program measured. Sets SEND_LIMIT_PRELOAD (empty when
# SEND_LIMIT is unset) for a command's LD_PRELOAD.
#   send_limit_preload BUILD_DIR
send_limit_preload() {
  SEND_LIMIT_PRELOAD=
  case "${SEND_LIMIT:-}" in
    '') return ;;
    default) export SEND_BUFFER_LIMIT=212992 ;;
    *[!0-9]*) echo "SEND_LIMIT is 'default' or a number of bytes, not '$SEND_LIMIT'" >&2; exit 1 ;;
    *) export SEND_BUFFER_LIMIT=$SEND_LIMIT ;;
  esac
  SEND_LIMIT_PRELOAD="$1/bench/send_buffer_limit/libsend_buffer_limit.so"
  [ -f "$SEND_LIMIT_PRELOAD" ] || { echo "missing $SEND_LIMIT_PRELOAD: build the bench target" >&2; exit 1; }
  echo "socket send buffers capped at $SEND_BUFFER_LIMIT bytes in the programs measured"
}
