// The ".unanswered" file: records of key=value lines, each starting with its app= line,
// in the entries' escaping. Written whole by the service alone (temporary file, rename).
#include "runat_unanswered.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "private_files.h"
#include "runat_store.h"

namespace ce::runat {
namespace {

// Keeps a small list of notes on disk, with no copy in memory between calls. Noting or forgetting
// a wake-up reads the whole file into a vector, changes that vector and hands it to WriteNotes,
// which replaces the file or removes it when no note is left.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::string NotesPath(const std::string& folder) { return folder + "/.unanswered"; }

void WriteNotes(const std::string& folder, const std::vector<UnansweredWakeUp>& notes) {
  const std::string path = NotesPath(folder);
  if (notes.empty()) {
    unlink(path.c_str());
    return;
  }
  std::string text;
  for (const UnansweredWakeUp& n : notes) {
    // The app line must come first, because the reader opens a new record on it.
    text += "app=" + EscapeValue(n.app) + "\ninstance=" + EscapeValue(n.instance) + "\nwhat=" +
            EscapeValue(n.what) + "\nat_ms=" + std::to_string(n.atMs) + "\n";
  }
  const std::string temp = path + ".new";
  // A temporary file left by an interrupted write would make the O_EXCL open below fail.
  unlink(temp.c_str());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The rename comes only after a full write and a clean close, so a failure leaves the previous
  // notes in place.
  if (close(fd) == 0 && ok && rename(temp.c_str(), path.c_str()) == 0) return;
  unlink(temp.c_str());
}

}  // namespace

std::vector<UnansweredWakeUp> ReadUnansweredWakeUps(const std::string& folder) {
  std::vector<UnansweredWakeUp> notes;
  int fd = OpenRegularFile(NotesPath(folder), O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return notes;
  std::string text;
  char buffer[4096];
  ssize_t n;
  while (text.size() <= kMaxFileBytes && (n = read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(n));
  close(fd);
  size_t pos = 0;
  // A file over the limit gives no notes at all rather than a cut-off list.
  while (pos < text.size() && text.size() <= kMaxFileBytes) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Splits at the first '=' only: "what=a=b" gives the key "what" and the value "a=b".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = UnescapeValue(line.substr(eq + 1));
    if (key == "app") notes.push_back({value, {}, {}, 0});
    // Fields ahead of the first app line belong to no record and are dropped.
    if (notes.empty()) continue;
    if (key == "instance") notes.back().instance = value;
    if (key == "what") notes.back().what = value;
    if (key == "at_ms") notes.back().atMs = std::strtoll(value.c_str(), nullptr, 10);
  }
  return notes;
}

void NoteUnansweredWakeUp(const std::string& folder, const UnansweredWakeUp& note) {
  std::vector<UnansweredWakeUp> notes = ReadUnansweredWakeUps(folder);
  // Removing the program's earlier note first keeps one per app, with the newest at the end.
  std::erase_if(notes, [&](const UnansweredWakeUp& n) { return n.app == note.app; });
  notes.push_back(note);
  WriteNotes(folder, notes);
}

void ForgetUnansweredWakeUp(const std::string& folder, const std::string& app) {
  std::vector<UnansweredWakeUp> notes = ReadUnansweredWakeUps(folder);
  // The file is rewritten only when a note was removed.
  if (std::erase_if(notes, [&](const UnansweredWakeUp& n) { return n.app == app; }) > 0) WriteNotes(folder, notes);
}

}  // namespace ce::runat
