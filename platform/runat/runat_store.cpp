// Entry files of the run-at-time service.
//
// An entry is small UTF-8 text, one key=value a line, written whole (temporary file,
// fsync, rename), so a reader sees the old entry or the new one, never a mix:
//
//   # quorlane run-at-time entry
//   app=/usr/bin/ticora            absolute path of the program to start
//   due_ms=1798000000000           when, in milliseconds since 1970-01-01 00:00 UTC
//   wall_ms=1798003600000          only for a wall-clock time: the local time asked for, in
//                                  ms since 1970-01-01 00:00 local; it decides, due_ms is
//                                  what it meant when written (for older readers)
//   serial=9f0c27d41e5ab033        new for every request: tells a replaced entry apart
//   instance=/run/user/1000/quorlane-Ticora-Ticora.sock   where the running program answers
//   env=DISPLAY=:0                 one line per variable the program is started with
//
// In values a backslash is written "\\" and a line break "\n". Lines starting with '#'
// and unknown keys are skipped, so later versions may add keys. The file is named after
// the program path, so a program has at most one entry.
#include "runat_store.h"

#include "private_files.h"
#include "zone_rules.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace ce::runat {
namespace {

constexpr size_t kMaxEntryBytes = 64 * 1024;
// Times beyond about 126,000 years either side of 1970: no calendar asks for them, and
// nearer the ends of 64 bits the zone arithmetic (seconds times 1000, a day either side,
// an offset) would overflow.
constexpr int64_t kEntryMsLimit = 4'000'000'000'000'000;
constexpr const char kEntrySuffix[] = ".entry";
// A whole entry is first written as ".tmp-<entry file name>-<16 hex digits>".
constexpr const char kTemporaryPrefix[] = ".tmp-";

bool IsTemporaryEntryName(const std::string& name) {
  const size_t prefix = sizeof kTemporaryPrefix - 1;
  const size_t random = 17;  // "-" and 16 hex digits
  if (name.size() <= prefix + random || name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
  const std::string entry = name.substr(prefix, name.size() - prefix - random);
  if (!IsEntryFileName(entry) || name[name.size() - random] != '-') return false;
  for (size_t i = name.size() - 16; i < name.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

bool MakeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
  return false;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string RandomHex() {
  uint64_t value = 0;
  if (getrandom(&value, sizeof value, 0) != sizeof value) {
    // No entropy source: the time and pid still tell two requests apart.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    value = (static_cast<uint64_t>(now.tv_sec) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
            (static_cast<uint64_t>(getpid()) << 16);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string EscapeValue(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string UnescapeValue(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      ++i;
      out += value[i] == 'n' ? '\n' : value[i];
    } else {
      out += value[i];
    }
  }
  return out;
}

std::string EntryFolder() { return LayerStateFolder() + "/runat"; }

bool PrepareEntryFolder(const std::string& folder) {
  // Parents first; missing ones are made private as the base directory rules ask.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    if (!MakeFolder(folder.substr(0, slash))) return false;
  }
  // Entries name programs to start: a folder others can write to would let them choose
  // what runs.
  return EnsurePrivateFolder(folder);
}

std::string EntryFileName(const std::string& app) {
  // A readable stem for people looking at the folder, the hash for uniqueness.
  std::string base = app.substr(app.rfind('/') + 1);
  std::string stem;
  for (char c : base) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_';
    if (stem.size() < 48) stem += plain ? c : '_';
  }
  return (stem.empty() ? std::string("app") : stem) + "-" + StableHashHex(app) + kEntrySuffix;
}

bool IsEntryFileName(const std::string& name) {
  size_t n = sizeof kEntrySuffix - 1;
  return !name.empty() && name[0] != '.' && name.size() > n &&
         name.compare(name.size() - n, n, kEntrySuffix) == 0;
}

std::string ServiceLockPath(const std::string& folder) { return folder + "/.lock"; }
std::string EntriesLockPath(const std::string& folder) { return folder + "/.entries.lock"; }

std::string FormatEntry(const Entry& entry) {
  std::string text = "# quorlane run-at-time entry\n";
  text += "app=" + EscapeValue(entry.app) + "\n";
  text += "due_ms=" + std::to_string(entry.dueMs) + "\n";
  if (entry.wallMs) text += "wall_ms=" + std::to_string(*entry.wallMs) + "\n";
  text += "serial=" + EscapeValue(entry.serial) + "\n";
  if (!entry.instance.empty()) text += "instance=" + EscapeValue(entry.instance) + "\n";
  for (const auto& [name, value] : entry.env) text += "env=" + name + "=" + EscapeValue(value) + "\n";
  return text;
}

std::optional<Entry> ParseEntry(const std::string& text) {
  Entry entry;
  bool haveDue = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    if (key == "app") {
      entry.app = UnescapeValue(value);
    } else if (key == "due_ms" || key == "wall_ms") {
      char* stop = nullptr;
      errno = 0;
      long long ms = std::strtoll(value.c_str(), &stop, 10);
      if (value.empty() || *stop != '\0' || errno == ERANGE) return std::nullopt;
      if (ms < -kEntryMsLimit || ms > kEntryMsLimit) return std::nullopt;
      if (key == "wall_ms") {
        entry.wallMs = ms;
      } else {
        entry.dueMs = ms;
        haveDue = true;
      }
    } else if (key == "serial") {
      entry.serial = UnescapeValue(value);
    } else if (key == "instance") {
      entry.instance = UnescapeValue(value);
    } else if (key == "env") {
      size_t nameEnd = value.find('=');
      if (nameEnd == std::string::npos || nameEnd == 0) return std::nullopt;
      entry.env.emplace_back(value.substr(0, nameEnd), UnescapeValue(value.substr(nameEnd + 1)));
    }
  }
  if (entry.app.empty() || entry.app[0] != '/' || !haveDue) return std::nullopt;
  return entry;
}

int64_t WallClockNowMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int64_t CurrentDueMs(const Entry& entry) {
  return entry.wallMs ? UtcMsFromLocalWallMs(*entry.wallMs) : entry.dueMs;
}

bool WriteEntryFile(const std::string& folder, const Entry& given) {
  Entry entry = given;
  if (entry.serial.empty()) entry.serial = RandomHex();
  std::string name = EntryFileName(entry.app);
  std::string temp = folder + "/" + kTemporaryPrefix + name + "-" + RandomHex();
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, FormatEntry(entry)) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), (folder + "/" + name).c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::optional<Entry> ReadEntryFile(const std::string& path) {
  int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::string text;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      static_cast<size_t>(st.st_size) <= kMaxEntryBytes) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxEntryBytes)
      text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (text.empty() || text.size() > kMaxEntryBytes) return std::nullopt;
  return ParseEntry(text);
}

bool RemoveEntryFile(const std::string& folder, const std::string& app) {
  std::string path = folder + "/" + EntryFileName(app);
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  SyncFolder(folder);
  return true;
}

int RemoveStaleTemporaries(const std::string& folder) {
  // Every writer holds the entries lock while its temporary exists: under it, any
  // temporary left is one a killed writer never renamed.
  // Only a tidying: not worth more than a moment's wait for a writer that may be stopped.
  FileLock entries = FileLock::Acquire(EntriesLockPath(folder), 100);
  if (!entries.held()) return 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (IsTemporaryEntryName(name) && unlink((folder + "/" + name).c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

FileLock::~FileLock() { Release(); }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

namespace {
int OpenLockFile(const std::string& path) {
  return OpenRegularFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
}
}  // namespace

FileLock FileLock::Acquire(const std::string& path, int patienceMs) {
  int fd = OpenLockFile(path);
  if (fd < 0) return FileLock();
  // Asked again and again rather than waited for: a holder that was stopped would hold
  // a blocking wait for ever.
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return FileLock(fd);
    const int error = errno;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if ((error != EWOULDBLOCK && error != EINTR) || waited >= patienceMs) {
      close(fd);
      errno = error;
      return FileLock();
    }
    timespec pause{0, 5 * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

FileLock FileLock::TryAcquire(const std::string& path) { return Acquire(path, 0); }

void FileLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace ce::runat
