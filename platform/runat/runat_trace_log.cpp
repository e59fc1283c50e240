// The service's trace file, bounded in size.
#include "runat_trace_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ce_trace.h"
#include "private_files.h"

namespace ce::runat {
namespace {

// The log this process has open, or -1 for none; OpenTraceLog sets it and KeepTraceLogBounded
// swaps it.
int g_logFd = -1;

// Opens the file to append to, moving a full one aside first.
int OpenLogFile(const std::string& folder) {
  const std::string path = TraceLogPath(folder);
  struct stat st {};
  // The rename replaces an earlier ".old", so at most two files remain. If it fails, the open
  // below goes on appending to the full file.
  if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kTraceLogMaxBytes)
    rename(path.c_str(), (path + ".old").c_str());
  const int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
  if (fd < 0) std::fprintf(stderr, "quorlane-runat: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
  return fd;
}

}  // namespace

std::string TraceLogPath(const std::string& folder) { return folder + "/trace.log"; }

void OpenTraceLog(const std::string& folder) {
  // Without the channel no file is opened, and KeepTraceLogBounded then does nothing either; a
  // second call keeps the open log.
  if (!Tracing(TraceChannel::RunAt) || g_logFd >= 0) return;
  g_logFd = OpenLogFile(folder);
  if (g_logFd >= 0) SendTraceTo(g_logFd, true);
}

void KeepTraceLogBounded(const std::string& folder) {
  struct stat st {};
  if (g_logFd < 0 || fstat(g_logFd, &st) != 0 || st.st_size < kTraceLogMaxBytes) return;
  const int fd = OpenLogFile(folder);
  if (fd < 0) return;  // the full file goes on growing rather than losing the lines
  // The trace moves to the new descriptor before the old one is closed, so it never writes to a
  // closed or reused number.
  SendTraceTo(fd, true);
  close(g_logFd);
  g_logFd = fd;
}

void PrintTraceLog(std::FILE* out, const std::string& folder) {
  const std::string path = TraceLogPath(folder);
  struct stat st {};
  // Looks at the path, not at g_logFd, because the status report runs in a process that has not
  // opened the log.
  if (lstat(path.c_str(), &st) == 0)
    std::fprintf(out, "trace: %s (%lld bytes; written while CE_TRACE names runat)\n", path.c_str(),
                 static_cast<long long>(st.st_size));
  else
    std::fprintf(out, "trace: %s (none yet; written while CE_TRACE names runat)\n", path.c_str());
}

}  // namespace ce::runat
