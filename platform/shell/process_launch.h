// Starting a program that outlives us, never through a shell.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace ce::shell {

// Starts `program` (a path, or a name looked up on PATH when `searchPath`) with `arguments`
// (argv[1..]) in a session of its own, with standard input from /dev/null and none of our
// other descriptors. False when it could not be started. With `process`, the start is
// kept as a handle there (launched_processes.h) that the caller closes.
bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments, bool searchPath,
                   HANDLE* process = nullptr);

}  // namespace ce::shell
