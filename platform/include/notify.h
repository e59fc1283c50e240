// The run-at-time service: start a program at a wall-clock time.
#pragma once

#include "windef.h"

// Asks the service to start `appName` with the command line "AppRunAtTime" at the local
// time `time`; a null time removes the program's entry. Non-zero when done.
BOOL CeRunAppAtTime(LPCWSTR appName, const SYSTEMTIME* time);
