// The service's trace file: a program that starts the service sends its standard error
// nowhere, so the lines of CE_TRACE=runat go to a file in the entry folder instead.
#pragma once

#include <cstdio>
#include <string>

namespace ce::runat {

// A file that grows past this is kept as trace.log.old and started again: the service may
// run for weeks.
constexpr long kTraceLogMaxBytes = 1 << 20;

// <folder>/trace.log
std::string TraceLogPath(const std::string& folder);
// Sends the service's trace lines to its file when the runat channel is on.
void OpenTraceLog(const std::string& folder);
// Moves a full file aside and goes on in a new one; nothing when no file is open.
void KeepTraceLogBounded(const std::string& folder);
// The --status line: where the file is and how large.
void PrintTraceLog(std::FILE* out, const std::string& folder);

}  // namespace ce::runat
