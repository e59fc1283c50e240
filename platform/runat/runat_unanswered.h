// Wake-ups that a running instance did not take or answer in time, kept for --status in
// the folder's ".unanswered" file: the service's own standard error is usually nowhere.
// The latest per program; forgotten when a later wake-up reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::runat {

struct UnansweredWakeUp {
  std::string app;
  std::string instance;  // the socket it did not answer on
  std::string what;      // what happened, for a person
  int64_t atMs = 0;      // when the service gave up (ms since the epoch, UTC)
};

std::vector<UnansweredWakeUp> ReadUnansweredWakeUps(const std::string& folder);
void NoteUnansweredWakeUp(const std::string& folder, const UnansweredWakeUp& note);
void ForgetUnansweredWakeUp(const std::string& folder, const std::string& app);

}  // namespace ce::runat
