// The service-call record with its two reading positions.
#include "service_log.h"

#include "virtual_clock.h"

namespace ce::headless {

void ServiceLog::Record(int64_t wallMs, const std::string& call) {
  lines.push_back(FormatLogTime(wallMs) + " " + call);
}

std::vector<std::string> ServiceLog::TakeForShow() {
  std::vector<std::string> out(lines.begin() + static_cast<std::ptrdiff_t>(shown), lines.end());
  shown = searched = lines.size();
  return out;
}

bool ServiceLog::Expect(const std::string& text) {
  for (size_t i = searched; i < lines.size(); ++i) {
    // The whole line counts, so "07:29:43.000 sndPlaySoundW" checks when a call came.
    if (lines[i].find(text) != std::string::npos) {
      searched = i + 1;
      return true;
    }
  }
  return false;
}

}  // namespace ce::headless
