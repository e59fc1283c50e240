// The run-at-time entries as files: where they live, their text form, and writing one
// whole. Shared by the client (the programs) and the service; no window-manager parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ce::runat {

// One program's request: start `app` with "AppRunAtTime" at `dueMs` (milliseconds since
// the epoch, UTC) in the environment `env` (NAME, value) it was asked from. `serial`
// tells a replaced entry from the one the service read earlier. `instance` is the socket
// the asking program answers on while it runs (empty when it named none): the service
// delivers the wake-up there instead of starting the program again. A wall-clock entry also
// has `wallMs`, the local time asked for (ms since 1970-01-01 00:00 local): it is due when
// the clock shows that time in the zone in effect, and `dueMs` is only what it was when
// written.
struct Entry {
  std::string app;
  int64_t dueMs = 0;
  std::optional<int64_t> wallMs;
  std::string serial;
  std::string instance;
  std::vector<std::pair<std::string, std::string>> env;
};

// The real time now, in ms since the epoch (UTC).
int64_t WallClockNowMs();

// When the entry is due by the zone in effect now.
int64_t CurrentDueMs(const Entry& entry);

// $XDG_STATE_HOME/quorlane/runat (~/.local/state/quorlane/runat when unset).
std::string EntryFolder();
// Creates the folder chain as needed (the last part 0700) and checks it is ours and not
// open to others. False (with errno set) when it cannot be used safely.
bool PrepareEntryFolder(const std::string& folder);
// The file that holds `app`'s entry: one name per program path.
std::string EntryFileName(const std::string& app);
bool IsEntryFileName(const std::string& name);
// Held by the one service of this user for its whole life; holds its pid as text.
std::string ServiceLockPath(const std::string& folder);
// Held briefly around every change of an entry file, so the service's "remove unless
// replaced" cannot lose a request written at the same moment.
std::string EntriesLockPath(const std::string& folder);
// How long a program's request waits for the entries lock before it fails: far longer
// than any writer holds it, short enough that a stopped holder cannot freeze the program.
constexpr int kEntriesLockPatienceMs = 2000;

std::string FormatEntry(const Entry& entry);
// A value on one line: a backslash written "\\", a line break "\n"; and back.
std::string EscapeValue(const std::string& value);
std::string UnescapeValue(const std::string& value);
std::optional<Entry> ParseEntry(const std::string& text);

// Writes the entry whole (temporary file, fsync, rename, fsync of the folder).
bool WriteEntryFile(const std::string& folder, const Entry& entry);
// Reads an entry file; nothing when missing, unreadable, not ours or malformed.
std::optional<Entry> ReadEntryFile(const std::string& path);
bool RemoveEntryFile(const std::string& folder, const std::string& app);
// Removes the temporaries that writers killed before their rename left behind; how many.
int RemoveStaleTemporaries(const std::string& folder);

// An exclusive flock on a file, released when the object goes.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits up to `patienceMs` for the lock; not held after an error or when the wait was
  // in vain (errno EWOULDBLOCK).
  static FileLock Acquire(const std::string& path, int patienceMs);
  // Takes the lock only when free.
  static FileLock TryAcquire(const std::string& path);
  bool held() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void Release();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace ce::runat
