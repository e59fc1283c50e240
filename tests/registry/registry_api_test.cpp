// The registry calls: values keep type and bytes through the file, the query rules, names
// without regard to case, and when writes reach the file.
#include <vector>

#include "ce_registry.h"
#include "registry_test_env.h"
#include "registry_writer.h"
#include "windows.h"

namespace {

// Runs the registry calls against a store file and compares both the returned codes and bytes and
// the text written to that file. A test opens a key with Create, writes with Set, and closes or
// flushes the key, which is the moment its values are committed; reading the file earlier would
// miss them. Reopening the key and querying it then shows what survived. Names are looked up in a
// different case in many places, so the case rule is tested along the way. The last tests cover
// delayed writing and the text listing of stored values.
constexpr const WCHAR* kKey = u"Software\\Quorlane\\Ticora\\Option";

// Gives the bytes of a string as the registry stores them, two per UTF-16 unit with the low byte
// first. "abc" becomes 61 00 62 00 63 00 and a closing 00 00, 8 bytes in all; passing false leaves
// the last two off.
std::vector<BYTE> Text(const std::u16string& s, bool terminated = true) {
  std::vector<BYTE> bytes;
  for (char16_t c : s) {
    bytes.push_back(static_cast<BYTE>(c));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  if (terminated) bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Opens the key if it exists and creates it otherwise, so tests also use it to reopen a key. It
// uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failure
// the handle may be null. The caller closes the key.
HKEY Create(const WCHAR* path = kKey, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, 0,
                            nullptr, &key, disposition),
            ERROR_SUCCESS);
  return key;
}

// A failed ASSERT here leaves this helper but not the calling test. For empty data the pointer may
// be null with size 0, which the call has to accept.
void Set(HKEY key, const WCHAR* name, DWORD type, const std::vector<BYTE>& data) {
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
}

struct StoredCase {
  const char* what;
  DWORD type;
  std::vector<BYTE> data;
  const char* line;  // as it must appear in the file
};

using RegistryApi = PrivateFolders;

TEST_F(RegistryApi, EveryValueKeepsItsTypeAndBytesThroughTheFile) {
  // Text is written in quotes only if that form can restore the exact bytes: valid UTF-16, one
  // terminator at the very end and no line break. A dword needs exactly 4 bytes, low byte first,
  // so 2a 00 00 00 reads 0000002a. Anything else becomes hex with the type's number in brackets,
  // as in hex(4) for a REG_DWORD of 2 bytes.
  const StoredCase cases[] = {
      {"dword", REG_DWORD, {0x2a, 0, 0, 0}, "\"V\"=dword:0000002a"},
      {"dword high bit", REG_DWORD, {0xff, 0xff, 0xff, 0xff}, "\"V\"=dword:ffffffff"},
      {"escaped text", REG_SZ, Text(u"\\windows\\wmplayer.exe \"%1\""),
       "\"V\"=\"\\\\windows\\\\wmplayer.exe \\\"%1\\\"\""},
      {"non-ASCII text", REG_SZ, Text(u"R\u00e9veil \U0001F514"), "\"V\"=\"R\xc3\xa9veil \xf0\x9f\x94\x94\""},
      {"empty text", REG_SZ, Text(u""), "\"V\"=\"\""},
      {"text with newline", REG_SZ, Text(u"a\nb"), "\"V\"=hex(1):61,00,0a,00,62,00,00,00"},
      {"text without terminator", REG_SZ, Text(u"ab", false), "\"V\"=hex(1):61,00,62,00"},
      {"text with inner terminator", REG_SZ, {0x61, 0, 0, 0, 0x62, 0, 0, 0}, "\"V\"=hex(1):61,00,00,00,62,00,00,00"},
      {"odd byte count", REG_SZ, {0x61, 0, 0}, "\"V\"=hex(1):61,00,00"},
      {"lone surrogate", REG_SZ, {0x00, 0xd8, 0, 0}, "\"V\"=hex(1):00,d8,00,00"},
      {"short dword", REG_DWORD, {1, 2}, "\"V\"=hex(4):01,02"},
      {"binary", REG_BINARY, {0xde, 0xad}, "\"V\"=hex(3):de,ad"},
      {"empty binary", REG_BINARY, {}, "\"V\"=hex(3):"},
      {"multi text", REG_MULTI_SZ, Text(u"a"), "\"V\"=hex(7):61,00,00,00"},
  };
  // Each pass overwrites the same value V in the same key, so a case also replaces data of another
  // type or length.
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    HKEY key = Create();
    Set(key, u"V", c.type, c.data);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The line breaks on both sides demand a whole line; without them hex(1):61,00 would also be
    // found at the start of a longer value.
    EXPECT_NE(ReadStoreFile().find(std::string("\n") + c.line + "\n"), std::string::npos) << ReadStoreFile();

    key = Create();
    DWORD type = 0;
    BYTE data[64] = {};
    // Holds the buffer's capacity going in and the value's true length coming out, which is why
    // the comparison below takes data up to size.
    DWORD size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(key, u"v", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::vector<BYTE>(data, data + size), c.data);
    RegCloseKey(key);
  }
}

TEST_F(RegistryApi, QueryRules) {
  HKEY key = Create();
  Set(key, u"Player", REG_SZ, Text(u"abc"));  // 8 bytes
  BYTE data[8];
  DWORD type = 0;

  // Too small: nothing copied, the needed size reported.
  std::fill(std::begin(data), std::end(data), 0xEE);
  // One byte less than the value needs, the closest possible miss.
  DWORD size = 7;
  EXPECT_EQ(RegQueryValueExW(key, u"Player", nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(data[0], 0xEE);

  // No buffer: a size query.
  size = 0;
  // With no buffer, a size of 0 is not an error: the call succeeds and reports 8, unlike the short
  // buffer above.
  EXPECT_EQ(RegQueryValueExW(key, u"PLAYER", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));

  // Exact fit; the stored bytes whatever the type asked for later.
  size = 8;
  // The type pointer may be null when the caller does not need it.
  EXPECT_EQ(RegQueryValueExW(key, u"player", nullptr, nullptr, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::vector<BYTE>(data, data + 8), Text(u"abc"));

  // Set again because each query may overwrite it.
  size = 8;
  EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
  // A buffer without a size is refused, since the call could not know how much it may write.
  EXPECT_EQ(RegQueryValueExW(key, u"Player", nullptr, &type, data, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExW(reinterpret_cast<HKEY>(0x7000), u"Player", nullptr, &type, data, &size),
            ERROR_INVALID_HANDLE);

  // Deletion ignores case too. The second attempt and the query after it show that the value is
  // really gone, whatever spelling is used.
  EXPECT_EQ(RegDeleteValueW(key, u"PLAYER"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"Player"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(key, u"Player", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryApi, KeysOpenWithoutRegardToCaseAndReportCreation) {
  HKEY key = nullptr;
  // Opening never creates: the missing key is reported, and the Create that follows still finds it
  // new.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, 0, &key), ERROR_FILE_NOT_FOUND);
  DWORD disposition = 0;
  key = Create(kKey, &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  Set(key, u"AlarmLengthSec", REG_DWORD, {50, 0, 0, 0});
  RegCloseKey(key);

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\QUORLANE\\ticora\\option", 0, 0, &key),
            ERROR_SUCCESS);
  DWORD size = 0;
  // With neither buffer nor type this serves as a plain test that the value exists under another
  // spelling.
  EXPECT_EQ(RegQueryValueExW(key, u"alarmlengthsec", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  key = Create(u"SOFTWARE\\Quorlane\\Ticora\\Option", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
  // One section, spelled as first written.
  const std::string file = ReadStoreFile();
  // The first match of the full header must also be the last match of any header under this root.
  // A section added later for the upper-case or lower-case path would give rfind a larger offset.
  EXPECT_EQ(file.find("[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]"),
            file.rfind("[HKEY_CURRENT_USER"));
}

TEST_F(RegistryApi, NamesThatWouldBreakTheFileAreRefused) {
  HKEY key = nullptr;
  // A line break in a key path would split the section header across two lines of the file.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\A\nB", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  key = Create();
  const BYTE one[4] = {1, 0, 0, 0};
  EXPECT_EQ(RegSetValueExW(key, u"A\r\nB", 0, REG_DWORD, one, 4), ERROR_INVALID_PARAMETER);
  // Half of a surrogate pair is not valid UTF-16 and has no UTF-8 form, so such a name could not
  // be written to the file and read back.
  const WCHAR lone[] = {0xDC00, 0};
  EXPECT_EQ(RegSetValueExW(key, lone, 0, REG_DWORD, one, 4), ERROR_INVALID_PARAMETER);
  // Quotes and backslashes in names are escaped, not refused.
  EXPECT_EQ(RegSetValueExW(key, u"a\"b\\c", 0, REG_DWORD, one, 4), ERROR_SUCCESS);
  RegCloseKey(key);
  // Closing and reopening sends the name through its escaped form. The lookup must then match the
  // original characters, again in another case; a backslash in a value name is not a path
  // separator.
  key = Create();
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"A\"B\\C", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(key);
}

// Two keys hold a value of the same name with different numbers, 5 and 3, so the file shows which
// key's write has arrived.
TEST_F(RegistryApi, WritesReachTheFileOnFlushOrCloseAndKeepOtherKeys) {
  HKEY timer = Create(u"Software\\Quorlane\\Ticora\\Status");
  HKEY clock = Create(u"Software\\Quorlane\\Belvan\\Status");
  Set(timer, u"AlarmEnabled", REG_DWORD, {5, 0, 0, 0});
  Set(clock, u"AlarmEnabled", REG_DWORD, {3, 0, 0, 0});
  // Setting a value changes nothing on disk yet; both writes are still held for their open keys.
  EXPECT_EQ(ReadStoreFile().find("AlarmEnabled"), std::string::npos);

  ASSERT_EQ(RegFlushKey(clock), ERROR_SUCCESS);
  EXPECT_NE(ReadStoreFile().find("\"AlarmEnabled\"=dword:00000003"), std::string::npos);
  // The other program's commit is read again before this one is written.
  ASSERT_EQ(RegCloseKey(timer), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(clock), ERROR_SUCCESS);
  const std::string file = ReadStoreFile();
  // Both numbers must be there at the end: saving one key may not drop what was saved for the
  // other.
  EXPECT_NE(file.find("\"AlarmEnabled\"=dword:00000005"), std::string::npos) << file;
  EXPECT_NE(file.find("\"AlarmEnabled\"=dword:00000003"), std::string::npos) << file;
  // The handle died with the first close, so closing it again is reported as an error.
  EXPECT_EQ(RegCloseKey(timer), ERROR_INVALID_HANDLE);
}

// With write-behind on, closing a key may return before the file is written. Fifty quick saves of
// one value give the writer the chance to lag, and each must still be read back at once.
TEST_F(RegistryApi, SavesWrittenBehindAreReadBackAtOnceAndOnDiskOnceFlushed) {
  ce::registry::SetWriteBehind(true);
  for (BYTE n = 1; n <= 50; ++n) {
    HKEY key = Create();
    Set(key, u"AlarmLengthSec", REG_DWORD, {n, 0, 0, 0});
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // This process reads its own save, whether or not the writer has landed it.
    key = Create();
    DWORD value = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueExW(key, u"AlarmLengthSec", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    // A stale read would show the number of an earlier round, since every round stores a different
    // one.
    EXPECT_EQ(value, n);
    RegCloseKey(key);
  }
  // Flushing the root key waits for the pending saves, so the file can be read straight after. The
  // last value, 50, appears there as hex 32.
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_NE(ReadStoreFile().find("\"AlarmLengthSec\"=dword:00000032"), std::string::npos) << ReadStoreFile();
  // The mode belongs to the process, not to a key, so it is switched off again for the tests that
  // follow.
  ce::registry::SetWriteBehind(false);
}

TEST_F(RegistryApi, ListingForTheScriptDriver) {
  HKEY key = Create();
  Set(key, u"AlarmLengthSec", REG_DWORD, {0x1e, 0, 0, 0});
  Set(key, u"AlarmFile0", REG_SZ, Text(u"\\windows\\alarm1.wav"));
  // A refused value must leave no trace: the expected list below has no entry for it.
  EXPECT_EQ(RegSetValueExW(key, u"Two\nLines", 0, REG_BINARY, nullptr, 0), ERROR_INVALID_PARAMETER);
  // In the store file this text would be written as hex because of its line break. The listing
  // shows it in quotes, with the break as a backslash and an n, so each entry stays on one line.
  Set(key, u"Note", REG_SZ, Text(u"say \"hi\"\n"));
  Set(key, u"Blob", REG_BINARY, {1, 0xab});
  RegCloseKey(key);
  std::vector<std::string> lines;
  for (const auto& entry : ce::registry::ListRegistryValues()) {
    lines.push_back(ce::registry::FormatRegistryEntry(entry));
  }
  const std::string k = "HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option\\";
  // Entries come in the order they were set, not by name: AlarmLengthSec stands before AlarmFile0.
  // Numbers have eight hex digits, so 0x1e is listed as 0x0000001e, and quotes and backslashes in
  // text are escaped.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       k + "AlarmLengthSec REG_DWORD 0x0000001e",
                       k + "AlarmFile0 REG_SZ \"\\\\windows\\\\alarm1.wav\"",
                       k + "Note REG_SZ \"say \\\"hi\\\"\\n\"",
                       k + "Blob REG_BINARY hex:01,ab",
                   }));
}

}  // namespace
