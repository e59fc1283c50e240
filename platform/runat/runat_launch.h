// Starting a program for its entry: directly, no shell, in the entry's environment.
#pragma once

#include "runat_store.h"

namespace ce::runat {

// Starts entry.app with the single argument "AppRunAtTime". True when it was started.
bool StartEntryProgram(const Entry& entry);

}  // namespace ce::runat
