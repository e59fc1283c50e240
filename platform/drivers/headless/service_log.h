// The record of outside-service calls that `show log` prints and `expect log` searches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::headless {

struct ServiceLog {
  std::vector<std::string> lines;  // "HH:MM:SS.mmm CALL ARGS"
  size_t shown = 0;                // `show log` printed everything before this
  size_t searched = 0;             // `expect log` looks from here on

  void Record(int64_t wallMs, const std::string& call);
  // The lines since the last `show log`; later `expect log` looks only after them.
  std::vector<std::string> TakeForShow();
  // Whether a line since the last `show log` or matched `expect log` contains `text`.
  // A match moves the search past that line only, so consecutive expects check order.
  bool Expect(const std::string& text);
};

}  // namespace ce::headless
