// The store as the headless driver's `show registry` prints it.
#include <cstdio>

#include "ce_registry.h"
#include "registry_model.h"
#include "winreg.h"

namespace ce::registry {

namespace {

// A type not listed here gives null, and FormatRegistryEntry then prints its number instead: type
// 11 comes out as REG_TYPE_11.
const char* TypeName(DWORD type) {
  switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    default: return nullptr;
  }
}

// The text of a terminated UTF-16 REG_SZ (up to its first terminator), if it has one.
bool TerminatedText(const std::vector<BYTE>& data, std::u16string& text) {
  text.clear();
  // Units are little-endian byte pairs, so 41 00 gives U+0041. The i + 1 bound skips an odd last
  // byte, and without a zero unit the result is false even though `text` has been filled.
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) return true;
    text.push_back(c);
  }
  return false;
}

std::string QuoteForScript(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // A raw newline would break the one-line form of an entry, so it is written as the two
    // characters \n.
    if (c == '\n') {
      out += "\\n";
    } else {
      if (c == '\\' || c == '"') out.push_back('\\');
      out.push_back(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::vector<RegistryEntry> ListRegistryValues() {
  std::vector<RegistryEntry> entries;
  // Binding the loop to a member of the returned Store keeps the whole temporary alive until the
  // loop ends. A key without values adds no entry.
  for (const StoredKey& key : ReadStore().keys) {
    for (const StoredValue& value : key.values) {
      entries.push_back(RegistryEntry{key.path, value.name, value.type, value.data});
    }
  }
  return entries;
}

std::string FormatRegistryEntry(const RegistryEntry& entry) {
  std::string key, name;
  Utf16ToUtf8(entry.key, key);
  Utf16ToUtf8(entry.name, name);
  std::string line = key + "\\" + name + " ";
  const char* type = TypeName(entry.type);
  char buffer[32];
  std::u16string text;
  std::string utf8;
  if (entry.type == REG_DWORD && entry.data.size() == 4) {
    // The top byte is cast before its shift because a BYTE promotes to int, where 0x80 << 24 would
    // not fit. Bytes 32 00 00 00 print as 0x00000032.
    const DWORD v = entry.data[0] | (entry.data[1] << 8) | (entry.data[2] << 16) |
                    (static_cast<DWORD>(entry.data[3]) << 24);
    std::snprintf(buffer, sizeof buffer, "REG_DWORD 0x%08x", v);
    return line + buffer;
  }
  // An unterminated or malformed text fails one of these tests and falls through to the hex form,
  // which shows its bytes unchanged.
  if (entry.type == REG_SZ && TerminatedText(entry.data, text) && Utf16ToUtf8(text, utf8)) {
    return line + "REG_SZ " + QuoteForScript(utf8);
  }
  if (type) {
    line += type;
  } else {
    std::snprintf(buffer, sizeof buffer, "REG_TYPE_%u", entry.type);
    line += buffer;
  }
  line += " hex:";
  for (size_t i = 0; i < entry.data.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", entry.data[i]);
    line += buffer;
  }
  return line;
}

}  // namespace ce::registry
