// The system's sleep under the headless driver: the locks a program takes are recorded,
// and the script's `suspend` and `resume` deliver the system's signals.
#pragma once

#include "ce_driver.h"
#include "command_outcome.h"

namespace ce::headless {

void FillRecordedSleep(ServiceOps& services);  // keep_system_awake, watch_system_sleep

// `suspend` / `resume`: the signals logind sends, to a running program as the real service
// hands them on; with no program running only the signal is recorded.
Outcome RunSleepCommand(const ScriptCommand& cmd, bool running);

// A cold start's process ends: its locks close with it, as the system closes a process's
// descriptors.
void CloseLocksAtProcessEnd();

}  // namespace ce::headless
