// The session record, its run-at-time table and its transfer form.
#include "session.h"

#include <cstring>

namespace ce::headless {

// Keeps the run-at table, holds the one session of the process, and turns the changing part of a
// session into bytes and back. The transfer has no field tags: EncodeSessionState and
// DecodeSessionState walk the same fields in the same order, so a change to one needs the same
// change in the other. Lists go as a count followed by their elements.
void RunAtTable::Set(const std::u16string& app, int64_t wallMs) {
  // Removing first keeps one entry per app and moves an app that is set again to the end, where it
  // loses ties.
  Remove(app);
  entries.push_back({app, wallMs});
}

void RunAtTable::Remove(const std::u16string& app) {
  std::erase_if(entries, [&](const RunAtEntry& e) { return e.app == app; });
}

std::optional<RunAtEntry> RunAtTable::Earliest() const {
  // The strict comparison keeps the earlier entry on a tie: with A at 500, B at 300 and C at 300,
  // B is returned.
  const RunAtEntry* best = nullptr;
  for (const RunAtEntry& e : entries)
    if (!best || e.wallMs < best->wallMs) best = &e;
  if (!best) return std::nullopt;
  return *best;
}

Session& TheSession() {
  static Session session;
  return session;
}

namespace {

// Integers take 8 bytes in the machine's own byte order, and strings follow their byte length, so
// "ab" takes 10 bytes.
struct Writer {
  std::string out;
  void Int(int64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void Bytes(const void* p, size_t n) {
    Int(static_cast<int64_t>(n));
    out.append(static_cast<const char*>(p), n);
  }
  void Str(const std::string& s) { Bytes(s.data(), s.size()); }
  void Str16(const std::u16string& s) { Bytes(s.data(), s.size() * sizeof(char16_t)); }
};

// A failed read clears `ok` for good, and `pos` never passes the end, so callers may read on and
// test `ok` later.
struct Reader {
  const std::string& in;
  size_t pos = 0;
  bool ok = true;

  int64_t Int() {
    int64_t v = 0;
    if (in.size() - pos < sizeof v) {
      ok = false;
      return 0;
    }
    std::memcpy(&v, in.data() + pos, sizeof v);
    pos += sizeof v;
    return v;
  }
  // A count that must fit in what is left, so a short transfer cannot ask for gigabytes.
  size_t Count(size_t unit) {
    const int64_t n = Int();
    if (!ok || n < 0 || static_cast<uint64_t>(n) * unit > in.size() - pos) {
      ok = false;
      return 0;
    }
    return static_cast<size_t>(n);
  }
  std::string Str() {
    const size_t n = Count(1);
    std::string s = in.substr(pos, n);
    pos += n;
    return s;
  }
  std::u16string Str16() {
    const size_t bytes = Count(1);
    if (bytes % sizeof(char16_t)) ok = false;
    std::u16string s(bytes / sizeof(char16_t), u'\0');
    if (ok) std::memcpy(s.data(), in.data() + pos, bytes - bytes % sizeof(char16_t));
    pos += bytes;
    return s;
  }
};

constexpr int64_t kStateMagic = 0x48444c5353544154;  // marks a whole, current-format transfer

}  // namespace

std::string EncodeSessionState(const Session& s) {
  Writer w;
  w.Int(kStateMagic);
  w.Int(static_cast<int64_t>(s.next));
  w.Int(s.clock.monotonicMs);
  w.Int(s.clock.wallOffsetMs);
  w.Int(s.waiting);
  w.Int(s.waitEndMs);
  w.Int(static_cast<int64_t>(s.runAt.entries.size()));
  for (const RunAtEntry& e : s.runAt.entries) {
    w.Str16(e.app);
    w.Int(e.wallMs);
  }
  w.Int(static_cast<int64_t>(s.answers.size()));
  for (int a : s.answers) w.Int(a);
  w.Int(static_cast<int64_t>(s.files.size()));
  for (const FileAnswer& f : s.files) {
    w.Int(f.cancel);
    w.Str(f.path);
  }
  w.Int(static_cast<int64_t>(s.colors.size()));
  for (const ColorAnswer& c : s.colors) {
    w.Int(c.cancel);
    w.Int(c.color);
  }
  w.Int(static_cast<int64_t>(s.log.lines.size()));
  for (const std::string& line : s.log.lines) w.Str(line);
  w.Int(static_cast<int64_t>(s.log.shown));
  w.Int(static_cast<int64_t>(s.log.searched));
  w.Int(s.volume);
  w.Int(s.runAtStopped);
  w.Int(kStateMagic);
  return w.out;
}

bool DecodeSessionState(const std::string& bytes, Session* out) {
  Reader r{bytes};
  Session s;
  // The transfer lacks the commands, so `out` must already hold them; `next` is checked against
  // their number below.
  s.commands = out->commands;
  if (r.Int() != kStateMagic) return false;
  s.next = static_cast<size_t>(r.Int());
  s.clock.monotonicMs = r.Int();
  s.clock.wallOffsetMs = r.Int();
  s.waiting = r.Int() != 0;
  s.waitEndMs = r.Int();
  // The unit is the least an element can take, here a length and a time: with 40 bytes left, a
  // count of 3 needs 48 and is refused.
  for (size_t n = r.Count(2 * sizeof(int64_t)); r.ok && n > 0; --n) {
    RunAtEntry e;
    e.app = r.Str16();
    e.wallMs = r.Int();
    s.runAt.entries.push_back(std::move(e));
  }
  for (size_t n = r.Count(sizeof(int64_t)); r.ok && n > 0; --n)
    s.answers.push_back(static_cast<int>(r.Int()));
  for (size_t n = r.Count(2 * sizeof(int64_t)); r.ok && n > 0; --n) {
    FileAnswer f;
    f.cancel = r.Int() != 0;
    f.path = r.Str();
    s.files.push_back(std::move(f));
  }
  for (size_t n = r.Count(2 * sizeof(int64_t)); r.ok && n > 0; --n) {
    ColorAnswer c;
    c.cancel = r.Int() != 0;
    c.color = static_cast<COLORREF>(r.Int());
    s.colors.push_back(c);
  }
  for (size_t n = r.Count(sizeof(int64_t)); r.ok && n > 0; --n) s.log.lines.push_back(r.Str());
  s.log.shown = static_cast<size_t>(r.Int());
  s.log.searched = static_cast<size_t>(r.Int());
  s.volume = static_cast<DWORD>(r.Int());
  s.runAtStopped = r.Int() != 0;
  // Bytes left over after the closing marker also refuse the transfer.
  if (!r.ok || r.Int() != kStateMagic || r.pos != bytes.size()) return false;
  // Positions may equal the size, meaning nothing is left; a negative one became huge in the cast
  // and fails here.
  if (s.next > s.commands.size() || s.log.shown > s.log.lines.size() ||
      s.log.searched > s.log.lines.size())
    return false;
  *out = std::move(s);
  return true;
}

}  // namespace ce::headless
