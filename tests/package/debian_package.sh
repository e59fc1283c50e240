#!/usr/bin/env bash
# The Debian package, built by cpack from this build tree, checked as Debian checks a
# package (lintian, desktop-file-validate, appstreamcli, man), installed on this machine
# with apt-get, its installed programs run, then purged: no file of it may be left.
# Installing needs root (CI runs as root); elsewhere the test skips (77).
#
#   debian_package.sh BUILD_DIR VERSION
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$1 VERSION=$2
# shellcheck source=installed.sh
. "$HERE/installed.sh"

missing() {
  echo "missing: $*" >&2
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}

[ "$(id -u)" = 0 ] || missing "root, to install the package"
for tool in cpack lintian desktop-file-validate appstreamcli man apt-get dpkg-deb getcap flock; do
  command -v "$tool" >/dev/null || missing "$tool"
done

# The package goes into the system: one such test at a time on this machine.
exec 9>/var/lock/quorlane-package-test.lock
flock -w 900 9 || fail "another package test holds the lock"

out=$(mktemp -d "${TMPDIR:-/tmp}/debian-package.XXXXXX") || fail "no temporary folder"
installed=0
cleanup() {
  [ "$installed" = 1 ] && apt-get purge -y -q quorlane-alarms >/dev/null 2>&1
  rm -rf "$out"
}
trap cleanup EXIT

cpack -G DEB -B "$out" --config "$BUILD/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 20 "$out/cpack.log")"
deb=$(ls "$out"/quorlane-alarms_"$VERSION"_*.deb 2>/dev/null) || fail "no package: $(tail -n 5 "$out/cpack.log")"
echo "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"
dpkg-deb -f "$deb" Depends Recommends

# Debian's own checks of the package's files.
lintian --tag-display-limit 0 "$deb" >"$out/lintian" 2>&1
cat "$out/lintian"
! grep -E '^[EW]: ' "$out/lintian" >/dev/null || fail "lintian reports errors or warnings"
tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
for entry in "$tree"/usr/share/applications/*.desktop "$tree"/etc/xdg/autostart/*.desktop; do
  desktop-file-validate "$entry" || fail "desktop-file-validate $(basename "$entry")"
  echo "desktop-file-validate $(basename "$entry"): clean"
done
for metainfo in "$tree"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $(basename "$metainfo")"
done
[ "$(ls "$tree"/usr/share/metainfo/*.metainfo.xml | wc -l)" = 2 ] || fail "expected two metainfo files"
for page in ticora belvan quorlane-runat; do
  file="$tree/usr/share/man/man1/$page.1.gz"
  [ -f "$file" ] || fail "no manual page $page.1"
  text=$(MANWIDTH=80 man --warnings -l "$file" 2>"$out/man.err") || fail "man -l $page.1"
  [ ! -s "$out/man.err" ] || fail "man -l $page.1 warns: $(cat "$out/man.err")"
  echo "$text" | grep -q "^NAME" || fail "man -l $page.1 shows no NAME section"
  echo "man -l $page.1: $(echo "$text" | sed -n '/^NAME/{n;p;q}' | sed 's/^ *//')"
done

# Installed as a person installs it.
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "$deb" >"$out/apt.log" 2>&1 || fail "apt-get install: $(tail -n 20 "$out/apt.log")"
grep -i 'capability' "$out/apt.log"
echo "getcap: $(getcap /usr/bin/quorlane-runat)"
getcap /usr/bin/quorlane-runat | grep -q 'cap_wake_alarm[=+]ep' || fail "the service lacks cap_wake_alarm"
grep -qx 'Exec=/usr/bin/quorlane-runat' /etc/xdg/autostart/quorlane-runat.desktop ||
  fail "the autostart entry does not start /usr/bin/quorlane-runat"
expect_information_requests /usr/bin
expect_alarm_from_folder /usr/bin /usr/libexec/quorlane/windows

# Removed but not purged: the autostart entry stays (a conffile) and the session must
# skip it, since the service it names is gone.
apt-get remove -y -q -o DPkg::Lock::Timeout=300 quorlane-alarms >"$out/apt.log" 2>&1 ||
  fail "apt-get remove: $(tail -n 20 "$out/apt.log")"
kept=/etc/xdg/autostart/quorlane-runat.desktop
if [ -e "$kept" ]; then
  try=$(sed -n 's/^TryExec=//p' "$kept")
  [ -n "$try" ] && [ ! -e "$try" ] || fail "after removal the autostart entry would still run: $(grep "^Exec=" "$kept")"
  echo "removed, not purged: the autostart entry is skipped (TryExec=$try is gone)"
fi

# Purged: every file and folder the package brought is gone (shared folders such as
# /usr/bin stay, they belong to the system).
apt-get purge -y -q -o DPkg::Lock::Timeout=300 quorlane-alarms >"$out/apt.log" 2>&1 ||
  fail "apt-get purge: $(tail -n 20 "$out/apt.log")"
installed=0
left=()
while read -r path; do
  path=${path#.}
  [ -z "$path" ] && continue
  [ -d "$tree$path" ] && continue
  [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
for folder in /usr/libexec/quorlane /usr/share/doc/quorlane-alarms; do
  [ -e "$folder" ] && left+=("$folder")
done
[ ${#left[@]} -eq 0 ] || fail "left after removal: ${left[*]}"
dpkg-query -W quorlane-alarms >/dev/null 2>&1 && fail "dpkg still knows the package"
echo "PASS: purged, nothing of the package left"
