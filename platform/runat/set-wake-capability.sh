#!/bin/sh
# Gives the run-at-time service the one capability it needs to wake a suspended machine
# at an entry's time: cap_wake_alarm, effective and permitted, nothing else. Used by the
# install step and by a package's post-install. Without it the service works as before
# on the plain wall clock; this says so once and still succeeds.
#   set-wake-capability.sh /usr/bin/quorlane-runat
set -u
file=${1:?usage: set-wake-capability.sh PATH-OF-quorlane-runat}
if command -v setcap >/dev/null 2>&1 && setcap cap_wake_alarm+ep "$file" 2>/dev/null; then
  exit 0
fi
echo "quorlane-runat: could not give $file the cap_wake_alarm capability" \
     "(setcap missing or refused here); alarms will not wake a suspended machine." \
     "As root: setcap cap_wake_alarm+ep $file" >&2
exit 0
