// Running the script: the supervisor that cold-starts the program in a forked child per
// start, and the child's event wait that runs script lines and passes virtual time.
#pragma once

#include <cstdint>
#include <string>

namespace ce::headless {

// Reads and parses CE_SCRIPT (a file, or "-" for standard input). Problems are kept and
// reported by RunScript, which then ends with the script-error code.
void LoadScript();

// The driver's run entry, in the original process: runs the script to its end.
int RunScript(int (*run_program)(const std::u16string& commandLine));

// The driver's wait_events, inside a running program: runs script lines until input
// reached the program, a timer is due (`deadline`, monotonic ms) or the script ended.
void WaitForScript(int64_t deadline);

}  // namespace ce::headless
