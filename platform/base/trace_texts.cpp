// Texts and times as trace lines show them.
#include <time.h>

#include <cstdio>

#include "ce_trace.h"

namespace ce {

// Makes quoted texts and UTC instants readable on one trace line, each function working from its
// argument alone.
std::string TraceQuoted(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and wrongly count as
    // control characters.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string TraceInstant(int64_t utcMs) {
  int64_t seconds = utcMs / 1000, ms = utcMs % 1000;
  // Division rounds toward zero: -1 ms gives second 0 and -1, corrected to second -1 and 999 ms.
  if (ms < 0) {
    ms += 1000;
    --seconds;
  }
  const time_t t = static_cast<time_t>(seconds);
  tm parts{};
  if (!gmtime_r(&t, &parts)) return std::to_string(utcMs) + " ms";
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms));
  return text;
}

}  // namespace ce
