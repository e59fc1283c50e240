// The run-at-time service: start a program at a wall-clock time.
#pragma once

#include "windef.h"

// Asks the service to start `appName` with the command line "AppRunAtTime" at the local
// time `time`; a null time removes the program's entry. Non-zero when done.
BOOL CeRunAppAtTime(LPCWSTR appName, const SYSTEMTIME* time);

// The same for a real instant: `utcTime` is UTC and the entry keeps that instant whatever
// the zone or its daylight-saving rules do meanwhile. CeRunAppAtTime's local time is
// a wall-clock time, read again by the zone in effect when the zone changes.
BOOL CeRunAppAtUtcTime(LPCWSTR appName, const SYSTEMTIME* utcTime);

// This layer's own call, for a program whose wake-up did not come at its entry's time:
// starts the service when none runs, and when one runs but left `appName`'s entry unfired,
// says so on standard error. Non-zero when a service runs and keeps up with its entries.
BOOL CeCheckRunAtService(LPCWSTR appName);

// A desktop notification while an alarm sounds (this layer's own call): it names the
// program (`pszTitle`) and the channel (`pszText`), offers one action labelled `pszAction`
// that clicks control `idAction` of `hwndSink`, and choosing the notification itself brings
// the sink's window up. The window asks for attention while the notification is up.
typedef struct CE_ALARM_NOTICE {
  HWND hwndSink;
  LPCWSTR pszTitle;
  LPCWSTR pszText;
  int idAction;
  LPCWSTR pszAction;
} CE_ALARM_NOTICE;

// Shows the sink's notification, replacing the one it had. Non-zero when it was handed to
// the desktop (a desktop without a notification server shows nothing, and says so once).
// From the first notice up to the withdrawal of the last, the system is kept from sleeping
// and from going idle (also when no notification could be shown).
BOOL CeShowAlarmNotice(const CE_ALARM_NOTICE* notice);
// Withdraws the sink's notification and its request for attention; nothing when none is up.
BOOL CeWithdrawAlarmNotice(HWND hwndSink);
