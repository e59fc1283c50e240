#!/usr/bin/env bash
# An install into a prefix of one's own: every installed path follows the prefix and
# DESTDIR; the install, moved elsewhere as a whole, still finds its system folder; its
# Ticora rings headless with that folder's alarm1.wav, and its Test button sounds on a
# private sound server (recorded on the monitor); with the system folder gone, Test still
# sounds (the built-in tone) and says once on stderr which file is missing.
#
#   installed_prefix.sh BUILD_DIR VERSION SOUND_WATCH
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=/dev/null
. "$HERE/../fixtures/in_x_session.sh"
BUILD=$1 VERSION=$2 SOUND_WATCH=$3
# shellcheck source=../realrun/session.sh
. "$HERE/../realrun/session.sh"
# shellcheck source=installed.sh
. "$HERE/installed.sh"
command -v xdotool >/dev/null || missing "xdotool is not installed"

make_tree
# Channel 1's Test button in the Alarm dialog at scale 2 (95,20 20x12 dialog units).
TEST1="357 80"

# --prefix at install time: the autostart entry lies in the prefix and names its service.
prefix="$RUN/prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$RUN/install.log" 2>&1 || fail "install: $(tail -n 5 "$RUN/install.log")"
entry="$prefix/etc/xdg/autostart/quorlane-runat.desktop"
grep -qx "Exec=$prefix/bin/quorlane-runat" "$entry" || fail "autostart entry: $(grep Exec "$entry" 2>&1)"
[ -x "$prefix/bin/quorlane-runat" ] || fail "the autostart entry's service is not installed"
echo "autostart: $(grep Exec "$entry")"

# DESTDIR and a prefix: nothing may land outside DESTDIR/prefix.
DESTDIR="$RUN/dest" cmake --install "$BUILD" --prefix /opt/quorlane >"$RUN/install.log" 2>&1 ||
  fail "install with DESTDIR: $(tail -n 5 "$RUN/install.log")"
outside=$(cd "$RUN/dest" && find . -mindepth 1 -not -path ./opt -not -path './opt/quorlane' -not -path './opt/quorlane/*')
[ -z "$outside" ] || fail "installed outside the prefix: $outside"
echo "DESTDIR install: $(cd "$RUN/dest" && find . -type f | wc -l) files, all under /opt/quorlane"

# The install moved as a whole to another folder.
moved="$RUN/moved"
mv "$RUN/dest/opt/quorlane" "$moved"
expect_alarm_from_folder "$moved/bin" "$moved/libexec/quorlane/windows"
expect_information_requests "$moved/bin"

# The real window and sound server: Test in the Alarm dialog.
start_sound
start_program "$moved/bin/ticora"
click $ALARM_BUTTON 510
# A loaded machine may take a while to open and place the dialog: wait for it at rest.
wait_for 30 '[ -n "$(window_of Alarm)" ]' || fail "the Alarm dialog did not open"
WINDOW=$(window_of Alarm)
wait_settled || fail "the Alarm dialog was never shown at rest"
sleep 0.8
test_sounds() {
  local clicked
  clicked=$(now_ms)
  click $TEST1
  wait_for 15 '[ -n "$(sound_on_after "$clicked")" ]' || fail "$1: Test was not heard"
  echo "$1: heard $(($(sound_on_after "$clicked") - clicked)) ms after the click"
  # The test play is synchronous: wait for its end before the next one.
  wait_for 20 '[ -n "$(sound_off_after "$(sound_on_after "$clicked")")" ]' || fail "$1: Test did not end"
}
test_sounds "alarm1.wav of the moved install"
rm -rf "$moved/libexec/quorlane"
test_sounds "no system folder"
test_sounds "no system folder, again"
said=$(grep -c 'missing from the system folder' "$RUN/program.log")
grep 'missing from the system folder' "$RUN/program.log"
[ "$said" = 1 ] || fail "the missing file was reported $said times: $(cat "$RUN/program.log")"
grep -qF '\windows\default.wav' "$RUN/program.log" || fail "the report does not name \\windows\\default.wav"
echo "PASS installed prefix"
