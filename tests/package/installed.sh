# Checks shared by the install tests, sourced by them: what an installed program does.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect_alarm_from_folder BINDIR SYSTEM_FOLDER: the installed Ticora, headless in
# private folders, rings channel 1 with the alarm1.wav of SYSTEM_FOLDER.
expect_alarm_from_folder() {
  local bin=$1 folder=$2 tmp out
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/installed-run.XXXXXX") || fail "no temporary folder"
  mkdir -p "$tmp/config" "$tmp/state" "$tmp/runtime" "$tmp/data" "$tmp/root"
  chmod 700 "$tmp/runtime"
  out=$(env -u CE_SYSTEM_DIR CE_DRIVER=headless CE_SCRIPT="$HERE/sounds_channel.script" \
    XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_RUNTIME_DIR="$tmp/runtime" \
    XDG_DATA_HOME="$tmp/data" CE_ROOT="$tmp/root" "$bin/ticora" 2>&1) || fail "headless run: $out"
  rm -rf "$tmp"
  echo "$out" | grep 'sndPlaySoundW "' | grep -v null
  echo "$out" | grep -qF "sndPlaySoundW \"\\\\windows\\\\alarm1.wav\" 9 host=\"$folder/alarm1.wav\"" ||
    fail "the alarm did not sound $folder/alarm1.wav"
}

# expect_information_requests BINDIR: --help and --version of each program print and exit
# 0 at once, with no display to open a window on.
expect_information_requests() {
  local bin=$1 program out
  for program in ticora belvan quorlane-runat; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$bin/$program" --help) || fail "$program --help failed"
    echo "$out" | grep -q "^Usage: $program " || fail "$program --help printed: $out"
    echo "$program --help: $(echo "$out" | head -n 1)"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$bin/$program" --version) || fail "$program --version failed"
    [ "$out" = "$program $VERSION" ] || fail "$program --version printed: $out"
    echo "$program --version: $out"
  done
}
