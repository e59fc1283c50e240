// The dialog item text trace: "MS ID TEXT" a line, MS the wall clock in milliseconds since
// the epoch (the real clock, also under the virtual-clock driver).
#include "text_trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ce {
namespace {

FILE* TraceFile() {
  static FILE* file = [] {
    const char* path = std::getenv("CE_TRACE_TEXT");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

}  // namespace

void TraceDlgItemText(int id, LPCWSTR text) {
  FILE* file = TraceFile();
  if (!file) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // Line breaks and non-ASCII characters would only confuse the line reader.
  std::string line;
  for (const WCHAR* p = text; p && *p; ++p) line += (*p >= 0x20 && *p < 0x7F) ? static_cast<char>(*p) : '?';
  std::fprintf(file, "%lld %d %s\n", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000, id,
               line.c_str());
  std::fflush(file);
}

}  // namespace ce
