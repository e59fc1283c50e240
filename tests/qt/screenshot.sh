#!/usr/bin/env bash
# Starts a program on a private X server (its own, even when DISPLAY is set) with the Qt
# driver, checks the icon its window gives the window manager and saves the screen as PNG.
#   screenshot.sh PROGRAM OUT.png [SCALE]
# The program runs with private XDG folders and CE_ROOT; it is ended after the picture.
set -u
program=$1
out=$2
scale=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures"

shoot() {
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/qt-shot.XXXXXX") || exit 1
  mkdir -p "$tmp/config" "$tmp/state" "$tmp/data" "$tmp/root" "$tmp/runtime"
  chmod 700 "$tmp/runtime"
  XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data" \
    XDG_RUNTIME_DIR="$tmp/runtime" CE_ROOT="$tmp/root" CE_SCALE="$scale" CE_DRIVER=qt \
    "$program" >"$tmp/out.log" 2>&1 &
  pid=$!
  title=$(basename "$program")
  found=0
  for _ in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -qi "\"$title\""; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  # Let the first ticks and paints settle before the picture.
  [ "$found" = 1 ] && sleep 1.5 && import -window root "$out"
  # The sizes a window manager shows (title bar, task list, switcher), each from its own
  # file; nothing larger.
  if [ "$found" = 1 ]; then
    window=$(xwininfo -root -tree 2>/dev/null | grep -i "\"$title\": (" | awk '{ print $1; exit }')
    icons=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -ao 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    wanted='Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) '
    [ "$icons" = "$wanted" ] || { echo "screenshot.sh: the window's icons are '$icons', not '$wanted'" >&2; found=2; }
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ "$found" = 2 ]; then
    rm -rf "$tmp"
    exit 1
  fi
  if [ "$found" != 1 ]; then
    echo "screenshot.sh: no window titled $title appeared" >&2
    cat "$tmp/out.log" >&2
    rm -rf "$tmp"
    exit 1
  fi
  rm -rf "$tmp"
  [ -s "$out" ] || { echo "screenshot.sh: no picture written" >&2; exit 1; }
  echo "saved $out"
}

# Always on an X server of its own, never on the display of whoever runs the tests.
if [ "${SCREENSHOT_PRIVATE_X:-}" != 1 ]; then
  SCREENSHOT_PRIVATE_X=1 exec "$fixtures/x-session.sh" run --no-dbus "$0" "$@"
fi
shoot
