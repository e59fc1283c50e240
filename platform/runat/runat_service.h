// The run-at-time service: sleeps until the earliest entry, starts its program, and
// leaves when no entry is left.
#pragma once

namespace ce::runat {

// Runs the service for this user's entry folder. `readyFd`, when not -1, gets one byte
// once the service holds its lock (or found another service holding it) and is closed.
// Returns the process exit code.
int RunService(int readyFd);

}  // namespace ce::runat
