// Everything the headless run keeps between script lines. A cold start runs in a forked
// child; when its program ends, the child hands this state back to the supervisor.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "script.h"
#include "service_log.h"
#include "virtual_clock.h"

namespace ce::headless {

// The virtual run-at-time service: at most one entry per program path.
struct RunAtEntry {
  std::u16string app;
  int64_t wallMs = 0;
};

struct RunAtTable {
  std::vector<RunAtEntry> entries;

  void Set(const std::u16string& app, int64_t wallMs);  // replaces the app's entry
  void Remove(const std::u16string& app);
  // The entry due first (ties: the one asked for first).
  std::optional<RunAtEntry> Earliest() const;
};

struct FileAnswer {
  bool cancel = false;
  std::string path;  // UTF-8
};

struct ColorAnswer {
  bool cancel = false;
  COLORREF color = 0;
};

struct Session {
  std::vector<ScriptCommand> commands;
  size_t next = 0;  // index of the next command to run

  VirtualClock clock;
  bool waiting = false;  // a `wait` is running until `waitEndMs` (monotonic)
  int64_t waitEndMs = 0;

  RunAtTable runAt;
  bool runAtStopped = false;  // the virtual service fires nothing, as a frozen one
  std::deque<int> answers;
  std::deque<FileAnswer> files;
  std::deque<ColorAnswer> colors;
  ServiceLog log;
  DWORD volume = 0xFFFFFFFF;

  void Record(const std::string& call) { log.Record(clock.Wall(), call); }
};

Session& TheSession();

// A person chooses the action with command `id` of the program's notification that is up:
// its WM_COMMAND is posted to the notification's window. False when no notification up
// offers it.
bool ChooseNoticeAction(int id);

// The part of the session that changes while a program runs (not the commands), as bytes
// for the pipe from a cold-start child to its supervisor.
std::string EncodeSessionState(const Session& session);
bool DecodeSessionState(const std::string& bytes, Session* session);

}  // namespace ce::headless
