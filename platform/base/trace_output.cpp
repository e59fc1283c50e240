// Where trace lines go and their form.
#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "ce_trace.h"
#include "trace_state.h"

namespace ce {
namespace {

// A text longer than this (a large binary value, say) is cut: a line is for reading.
constexpr size_t kMaxTextBytes = 2000;

int g_traceFd = STDERR_FILENO;
bool g_traceStamped = false;

int64_t RealTimeMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteWhole(int fd, const std::string& line) {
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a trace that cannot be written is left out, the run goes on
    done += static_cast<size_t>(n);
  }
}

}  // namespace

std::string& TraceProgramName() {
  static std::string name = program_invocation_short_name;
  return name;
}

void SendTraceTo(int fd, bool stamped) {
  g_traceFd = fd;
  g_traceStamped = stamped;
}

std::string FormatTraceLine(std::string_view program, long pid, TraceChannel channel, std::string_view text,
                            int64_t stampMs) {
  std::string line;
  if (stampMs >= 0) line = TraceInstant(stampMs) + " ";
  line += program;
  line += "[" + std::to_string(pid) + "] ";
  line += TraceChannelName(channel);
  line += ": ";
  if (text.size() > kMaxTextBytes) {
    line += text.substr(0, kMaxTextBytes);
    line += "... (" + std::to_string(text.size() - kMaxTextBytes) + " bytes more)";
  } else {
    line += text;
  }
  // One event, one line: a line break inside the text would look like a second event.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '\n' || line[i] == '\r') line[i] = ' ';
  line += '\n';
  return line;
}

void TraceLine(TraceChannel channel, const char* format, ...) {
  const int saved = errno;  // a trace point must not change what its caller reports
  char small[512];
  std::string text;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n >= static_cast<int>(sizeof small)) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
  } else if (n > 0) {
    text.assign(small, static_cast<size_t>(n));
  }
  va_end(again);
  WriteWhole(g_traceFd, FormatTraceLine(TraceProgramName(), static_cast<long>(getpid()), channel, text,
                                        g_traceStamped ? RealTimeMs() : -1));
  errno = saved;
}

}  // namespace ce
