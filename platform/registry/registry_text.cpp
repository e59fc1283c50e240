// The store's text form: registry export style, UTF-8.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Quorlane\Ticora\Option]
//   "AlarmLengthSec"=dword:00000032
//   "ExternalPlayer"="\\windows\\wmplayer.exe %1"
//   "Odd"=hex(1):41,00
//
// A REG_SZ is written as quoted text only when its bytes are exactly a clean, terminated
// UTF-16 text (no control characters); anything else is written byte for byte as hex(N),
// so every stored value reads back with the same type and bytes.
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "registry_model.h"
#include "winreg.h"

namespace ce::registry {

namespace {

// SerializeStore writes this line and ParseStore accepts it only as the first content line. With a
// changed text, stores already on disk would fail to parse, since the old header would be taken
// for a value line before any key.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
constexpr const char16_t* kRootName = u"HKEY_CURRENT_USER";

// ---- UTF conversions ----

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

// On failure `out` keeps what was converted before the bad byte, so callers must test the result
// before using it.
bool Utf8ToUtf16(const std::string& in, std::u16string& out) {
  out.clear();
  size_t i = 0;
  while (i < in.size()) {
    const unsigned char lead = static_cast<unsigned char>(in[i]);
    char32_t cp;
    size_t extra;
    // The lead byte gives the number of continuation bytes. C0 and C1 could only start overlong
    // forms and F5 upwards would pass U+10FFFF, so they are refused along with stray continuation
    // bytes.
    if (lead < 0x80) { cp = lead; extra = 0; }
    else if (lead >= 0xC2 && lead <= 0xDF) { cp = lead & 0x1F; extra = 1; }
    else if (lead >= 0xE0 && lead <= 0xEF) { cp = lead & 0x0F; extra = 2; }
    else if (lead >= 0xF0 && lead <= 0xF4) { cp = lead & 0x07; extra = 3; }
    else return false;
    // i + extra is the index of the last byte of this character, so a sequence cut off by the end
    // of the input fails before it is read.
    if (i + extra >= in.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char c = static_cast<unsigned char>(in[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    static constexpr char32_t kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length catches overlong forms: E0 80 80 decodes to 0, below the 0x800
    // that three bytes must reach.
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      // Past U+FFFF a surrogate pair is needed. U+1F600 leaves 0xF600, whose upper ten bits give
      // D83D and lower ten bits DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return true;
}

bool Utf16ToUtf8(const std::u16string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return false;
      // The low half is consumed here by ++i, so the loop does not meet it again as a lone
      // surrogate. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[++i] - 0xDC00);
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // Each continuation byte carries six bits and the lead byte the rest: U+00E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return true;
}

namespace {

// ---- writing ----

std::string Quote(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // These are the two escapes ReadQuoted accepts; escaping another character here would make the
    // line unreadable there.
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// The text of a REG_SZ whose bytes are a clean terminated UTF-16 text, else false.
bool CleanText(const std::vector<BYTE>& data, std::string& utf8) {
  // At least one whole unit is required, which also makes the call to back() below valid.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  std::u16string text;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  if (text.back() != 0) return false;
  text.pop_back();
  for (char16_t c : text) {
    // A second zero unit is refused because ReadValueLine adds exactly one terminator back. A
    // control character such as a newline would split the value line.
    if (c == 0 || IsControl(c)) return false;
  }
  return Utf16ToUtf8(text, utf8);
}

std::string HexBytes(const std::vector<BYTE>& data) {
  std::string out;
  char byte[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
    out += byte;
  }
  return out;
}

std::string ValueLine(const StoredValue& value, const std::string& name) {
  // The empty name is the key's default value, written as a bare @ and read back as an empty name.
  std::string line = name.empty() ? "@" : Quote(name);
  line += '=';
  std::string text;
  // A REG_DWORD of another length goes to the hex form, since dword: always reads back as four
  // bytes. Bytes 32 00 00 00 become dword:00000032.
  if (value.type == REG_DWORD && value.data.size() == 4) {
    char word[16];
    const DWORD v = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                    (static_cast<DWORD>(value.data[3]) << 24);
    std::snprintf(word, sizeof word, "dword:%08x", v);
    line += word;
  } else if (value.type == REG_SZ && CleanText(value.data, text)) {
    line += Quote(text);
  } else {
    char prefix[24];
    // The type number is in hexadecimal, as ReadValueLine expects. REG_BINARY is written as
    // hex(3): here, although the reader also takes the plain hex: form. Empty data leaves nothing
    // after the colon.
    std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
    line += prefix + HexBytes(value.data);
  }
  return line;
}

// ---- reading ----

struct Cursor {
  // Only a reference is held, so the line must outlive the cursor.
  const std::string& line;
  size_t pos = 0;
  bool AtEnd() const { return pos >= line.size(); }
  bool Take(char c) {
    if (pos < line.size() && line[pos] == c) { ++pos; return true; }
    return false;
  }
  bool TakeWord(const char* word) {
    const std::string w(word);
    // `pos` moves only on a full match, so the caller can try one prefix after another from the
    // same place. It never passes the end of the line, where compare would throw.
    if (line.compare(pos, w.size(), w) != 0) return false;
    pos += w.size();
    return true;
  }
};

// A quoted text with \\ and \" escapes; false on any other escape or no closing quote.
bool ReadQuoted(Cursor& cur, std::string& out) {
  out.clear();
  if (!cur.Take('"')) return false;
  while (!cur.AtEnd()) {
    // Working by bytes is enough for UTF-8, because no byte of a multi-byte character equals a
    // quote or a backslash.
    const char c = cur.line[cur.pos++];
    if (c == '"') return true;
    if (c == '\\') {
      if (cur.AtEnd()) return false;
      const char e = cur.line[cur.pos++];
      if (e != '\\' && e != '"') return false;
      out.push_back(e);
    } else {
      out.push_back(c);
    }
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexNumber(Cursor& cur, size_t max_digits, DWORD& value) {
  value = 0;
  size_t digits = 0;
  while (!cur.AtEnd() && HexDigit(cur.line[cur.pos]) >= 0) {
    // Callers allow eight digits, which fill the 32 bits of a DWORD, so the shift below never
    // loses a digit.
    if (++digits > max_digits) return false;
    value = (value << 4) | static_cast<DWORD>(HexDigit(cur.line[cur.pos++]));
  }
  return digits > 0;
}

bool ReadHexBytes(Cursor& cur, std::vector<BYTE>& data) {
  data.clear();
  // An empty list is a value with no data. Once the loop starts, a byte must follow each comma, so
  // "41," is refused while "41, 00" is accepted.
  if (cur.AtEnd()) return true;
  for (;;) {
    while (cur.Take(' ')) {}
    // Both digits must be there before they are read; a single digit does not count as a byte.
    if (cur.pos + 2 > cur.line.size()) return false;
    const int hi = HexDigit(cur.line[cur.pos]);
    const int lo = HexDigit(cur.line[cur.pos + 1]);
    if (hi < 0 || lo < 0) return false;
    data.push_back(static_cast<BYTE>(hi << 4 | lo));
    cur.pos += 2;
    while (cur.Take(' ')) {}
    if (cur.AtEnd()) return true;
    if (!cur.Take(',')) return false;
  }
}

bool ReadValueLine(const std::string& line, StoredValue& value) {
  Cursor cur{line};
  std::string name;
  if (cur.Take('@')) {
    name.clear();
  } else if (!ReadQuoted(cur, name)) {
    return false;
  }
  // No space is allowed around the equals sign. The name is converted here, so malformed UTF-8 in
  // it makes the line fail.
  if (!Utf8ToUtf16(name, value.name) || !cur.Take('=')) return false;
  if (cur.TakeWord("dword:")) {
    DWORD v;
    if (!ReadHexNumber(cur, 8, v) || !cur.AtEnd()) return false;
    value.type = REG_DWORD;
    // Lowest byte first, the reverse of ValueLine: dword:00000032 gives 32 00 00 00.
    value.data = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                  static_cast<BYTE>(v >> 24)};
    return true;
  }
  // This only looks at the quote without taking it, because ReadQuoted has to consume the opening
  // quote itself.
  if (cur.line.compare(cur.pos, 1, "\"") == 0) {
    std::string utf8;
    std::u16string text;
    if (!ReadQuoted(cur, utf8) || !cur.AtEnd() || !Utf8ToUtf16(utf8, text)) return false;
    value.type = REG_SZ;
    value.data.clear();
    for (char16_t c : text) {
      value.data.push_back(static_cast<BYTE>(c));
      value.data.push_back(static_cast<BYTE>(c >> 8));
    }
    // The terminator is not in the text form, so it is added here; an empty quoted text becomes
    // two zero bytes.
    value.data.push_back(0);
    value.data.push_back(0);
    return true;
  }
  if (cur.TakeWord("hex:")) {
    value.type = REG_BINARY;
    return ReadHexBytes(cur, value.data);
  }
  if (cur.TakeWord("hex(")) {
    DWORD type;
    // Any type number is taken as it stands, so types without a name survive being read and
    // written again.
    if (!ReadHexNumber(cur, 8, type) || !cur.TakeWord("):")) return false;
    value.type = type;
    return ReadHexBytes(cur, value.data);
  }
  return false;
}

// Splits into logical lines: CR LF accepted, a hex list may go on after a trailing '\'.
std::vector<std::string> LogicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool continued = false;
  size_t start = 0;
  // The bound includes text.size(), so text ending in a newline yields one more empty line, which
  // ParseStore skips. The last round sets `start` to size + 1 and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (continued) {
      const size_t first = line.find_first_not_of(' ');
      line = first == std::string::npos ? std::string() : line.substr(first);
      current += line;
    } else {
      current = line;
    }
    // The test runs on the joined text, so a list can span many lines. Without =hex in it, a
    // trailing backslash stays part of the line.
    continued = !current.empty() && current.back() == '\\' &&
                current.find("=hex") != std::string::npos;
    if (continued) {
      current.pop_back();
    } else {
      lines.push_back(current);
    }
    start = end + 1;
  }
  // Reached when the text ends right after a continuing backslash; the part collected so far is
  // still handed on for ParseStore to judge.
  if (continued) lines.push_back(current);
  return lines;
}

bool IsRootPath(const std::u16string& path) {
  const std::u16string root(kRootName);
  if (path.size() < root.size() || !SameName(path.substr(0, root.size()), root)) return false;
  // The name must end here or go on with a backslash, so HKEY_CURRENT_USERS is not taken for the
  // root.
  return path.size() == root.size() || path[root.size()] == u'\\';
}

}  // namespace

bool ParseStore(const std::string& raw, Store& store, std::string& error) {
  // On failure the store keeps the keys read before the bad line. LoadStore therefore parses into
  // a fresh Store and publishes it only on success.
  store.keys.clear();
  std::string text = raw;
  // A UTF-8 byte order mark would otherwise stick to the header and keep it from matching.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // Keys and values found by their folded names: a long file is read in one pass, not
  // one search of everything read so far per line.
  std::unordered_map<std::u16string, size_t> keyIndex;
  // Runs parallel to store.keys, so both must grow together; one index serves both.
  std::vector<std::unordered_map<std::u16string, size_t>> valueIndex;
  // SIZE_MAX means that no key line has been seen yet, and a value line in that state is an error.
  size_t key = SIZE_MAX;
  bool seen_content = false;
  int number = 0;
  for (const std::string& line : LogicalLines(text)) {
    ++number;
    if (line.empty() || line[0] == ';') continue;
    const bool first = !seen_content;
    seen_content = true;
    // The header may be missing, but it is accepted only before any other content; comments and
    // empty lines do not count.
    if (first && (line == kHeader || line == "REGEDIT4")) continue;
    if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
      std::u16string path;
      if (!Utf8ToUtf16(line.substr(1, line.size() - 2), path) || !IsRootPath(path)) {
        error = "line " + std::to_string(number) + ": not a key of HKEY_CURRENT_USER";
        return false;
      }
      // emplace leaves an existing entry alone, so a key that appears again, even in other case,
      // continues the first one and keeps its spelling.
      const auto [found, added] = keyIndex.emplace(FoldedName(path), store.keys.size());
      if (added) {
        store.keys.push_back(StoredKey{path, {}});
        valueIndex.emplace_back();
      }
      // An index stays valid when store.keys grows, while a pointer to the key might not.
      key = found->second;
      continue;
    }
    StoredValue value;
    if (key == SIZE_MAX || !ReadValueLine(line, value)) {
      error = "line " + std::to_string(number) + ": not a value line";
      return false;
    }
    std::vector<StoredValue>& values = store.keys[key].values;
    // The index is the size before the push, the place the new value will take. For a repeated
    // name the last type and data win, in the position of the first.
    const auto [found, added] = valueIndex[key].emplace(FoldedName(value.name), values.size());
    if (added) {
      values.push_back(std::move(value));
    } else {
      // The first spelling of a name stays, as a case-blind store keeps it.
      values[found->second].type = value.type;
      values[found->second].data = std::move(value.data);
    }
  }
  return true;
}

std::string ValueText(const StoredValue& value) {
  std::string name;
  Utf16ToUtf8(value.name, name);
  return ValueLine(value, name);
}

std::string SerializeStore(const Store& store) {
  std::string out = kHeader;
  // An empty store gives just this header line, which parses back to an empty store.
  out += "\n";
  for (const StoredKey& key : store.keys) {
    std::string path;
    if (!Utf16ToUtf8(key.path, path)) continue;  // names are checked when they come in
    out += "\n[" + path + "]\n";
    for (const StoredValue& value : key.values) {
      std::string name;
      // Only this value is left out, whereas a path that cannot be converted drops its key with
      // all its values.
      if (!Utf16ToUtf8(value.name, name)) continue;
      out += ValueLine(value, name) + "\n";
    }
  }
  return out;
}

}  // namespace ce::registry
