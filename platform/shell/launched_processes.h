// Handles of programs the layer started (ShellExecuteEx with SEE_MASK_NOCLOSEPROCESS):
// TerminateProcess ends the process group the start leads, CloseHandle lets it go.
#pragma once

#include <sys/types.h>

#include "ce_driver.h"

namespace ce::shell {

// A handle for the started `pid`, the leader of its own session and process group. Until
// the handle is closed the leader is not reaped (it waits as a zombie once it ends), so its
// pid, and the group's id, can never be taken by an unrelated process meanwhile.
HANDLE KeepLaunched(pid_t pid);

void FillLaunchedProcesses(ServiceOps& services);  // terminate_process, close_handle

}  // namespace ce::shell
