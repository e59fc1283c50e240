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

// A desktop notification of an alarm (this layer's own call): it names the program
// (`pszTitle`) and says what rings and what comes next (`pszText`, lines apart), and offers
// up to two actions; choosing one posts WM_COMMAND with its `idCommand` (code 0, lParam 0)
// to `hwndSink`. Choosing the notification itself brings the sink's window up, and so does
// the notice when the desktop's server offers no actions. A ringing notice is urgent, stays
// until withdrawn and has the window ask for attention; a quiet one (CE_NOTICE_QUIET, a
// channel that only waits for its next ring) has low urgency, no sound and no attention.
typedef struct CE_NOTICE_ACTION {
  int idCommand;
  LPCWSTR pszLabel;  // null or empty: no such action
} CE_NOTICE_ACTION;

#define CE_NOTICE_ACTIONS 2
#define CE_NOTICE_QUIET 0x0001
// An alarm that ended unheard: the notification offers no action and asks for no
// attention, stays until the person closes it, and stands beside the sink's other
// notifications (it neither replaces nor is withdrawn with them).
#define CE_NOTICE_MISSED 0x0002

typedef struct CE_ALARM_NOTICE {
  HWND hwndSink;
  LPCWSTR pszTitle;
  LPCWSTR pszText;
  DWORD dwFlags;
  CE_NOTICE_ACTION actions[CE_NOTICE_ACTIONS];
} CE_ALARM_NOTICE;

// Shows the sink's notification, replacing the one it had. Non-zero when it was handed to
// the desktop (a desktop without a notification server shows nothing, and says so once).
// From the first ringing notice up to the withdrawal or quieting of the last, the system is
// kept from sleeping and from going idle (also when no notification could be shown); quiet
// and missed notices hold nothing.
BOOL CeShowAlarmNotice(const CE_ALARM_NOTICE* notice);
// Withdraws the sink's notification and its request for attention; nothing when none is up.
BOOL CeWithdrawAlarmNotice(HWND hwndSink);
