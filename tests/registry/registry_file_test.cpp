// The store file: what is written, what is accepted when read, and damage kept aside.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "ce_registry.h"
#include "registry_test_env.h"
#include "windows.h"

namespace {

using RegistryFile = PrivateFolders;

// Drives the registry functions against a real store file in a folder private to the test. A test
// plants text with WriteStoreFile or saves through WriteDword, then checks query results, the
// file's own bytes and the ".damaged-" files beside it. That file is the state the steps share, so
// their order within a test matters. QueryDword gives 0 when the key cannot be opened, so tests of
// failure look at the code passed out through `result`.
DWORD QueryDword(const WCHAR* path, const WCHAR* name, LONG* result = nullptr) {
  HKEY key = nullptr;
  LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, 0, &key);
  DWORD value = 0;
  if (rc == ERROR_SUCCESS) {
    DWORD size = 4;
    rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
  }
  if (result) *result = rc;
  return value;
}

void WriteDword(const WCHAR* path, const WCHAR* name, DWORD value) {
  HKEY key = nullptr;
  // A failed ASSERT_EQ returns from this helper only; the calling test records the failure and
  // goes on.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

std::vector<std::string> SetAsideFiles(const std::string& folder) {
  std::vector<std::string> names;
  // Throws when the folder does not exist, so it has to be created first. Full paths are returned
  // so that callers can open or remove the files.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos) names.push_back(entry.path().string());
  }
  return names;
}

TEST_F(RegistryFile, WrittenFileIsPrivateAndNamesItsFormat) {
  WriteDword(u"Software\\Quorlane\\Ticora\\Option", u"AlarmLengthSec", 50);
  EXPECT_EQ(ce::registry::StoreFilePath(), StoreFile());
  // The number is written as eight hex digits: 50 is 3 * 16 + 2, hence 00000032. Lines end in a
  // bare \n.
  EXPECT_EQ(ReadStoreFile(),
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Quorlane\\Ticora\\Option]\n"
            "\"AlarmLengthSec\"=dword:00000032\n");
  struct stat st;
  ASSERT_EQ(stat(StoreFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const std::string& folder : {StoreFolder(), root_ + "/XDG_CONFIG_HOME/quorlane"}) {
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
}

TEST_F(RegistryFile, HandWrittenFilesAreRead) {
  // Mixes what an editor may leave: no version line, a comment, both line endings, a hex value
  // continued after a backslash, a one-digit dword, and the same key again in lower case.
  WriteStoreFile(
      "; written by hand\r\n"
      "[HKEY_CURRENT_USER\\Software\\X]\r\n"
      "\"A\"=dword:0000000a\r\n"
      "\"B\"=hex:01,02,\\\r\n"
      "  03\r\n"
      "@=\"default\"\r\n"
      "\r\n"
      "[hkey_current_user\\software\\x]\n"
      "\"C\"=dword:7\n");
  LONG rc;
  EXPECT_EQ(QueryDword(u"Software\\X", u"A", &rc), 10u);
  EXPECT_EQ(rc, ERROR_SUCCESS);
  // C stands under the lower-case heading, so finding it here shows that both sections merge into
  // one key.
  EXPECT_EQ(QueryDword(u"Software\\X", u"C", &rc), 7u);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\X", 0, 0, &key), ERROR_SUCCESS);
  BYTE data[8];
  DWORD type = 0, size = sizeof data;
  ASSERT_EQ(RegQueryValueExW(key, u"B", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(std::vector<BYTE>(data, data + size), (std::vector<BYTE>{1, 2, 3}));
  // The previous query left 3 in `size`, so the full room is stated again.
  size = sizeof data;
  EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  // "default" is 7 characters plus the terminator, at 2 bytes each: 16.
  EXPECT_EQ(size, 16u);
  RegCloseKey(key);
  EXPECT_TRUE(SetAsideFiles(StoreFolder()).empty());
}

TEST_F(RegistryFile, DamagedFileIsKeptAsideAndDefaultsFollow) {
  // Each text breaks the format in its own way, and one bad line condemns the whole file. The last
  // literal is split because E is a hex digit and would otherwise be taken into the \x7f escape.
  const char* damaged[] = {
      "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=dword:000000zz\n",
      "\"A\"=dword:00000001\n",                                  // value outside a key
      "[HKEY_LOCAL_MACHINE\\Software\\X]\n",                      // another hive
      "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"unterminated\n",
      "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"bad \\q escape\"\n",
      "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=hex(1):6\n",
      "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"\xff\xfe\"\n",   // not UTF-8
      "\x7f" "ELF binary junk",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    std::filesystem::create_directories(StoreFolder());
    // Clears what the previous case left, so the count of one below belongs to this case.
    for (const std::string& old : SetAsideFiles(StoreFolder())) std::filesystem::remove(old);
    WriteStoreFile(text);
    testing::internal::CaptureStderr();
    LONG rc;
    // The value is ignored; the query is made to have the file read.
    QueryDword(u"Software\\X", u"A", &rc);
    testing::internal::GetCapturedStderr();
    // To a caller, damage looks like a key that was never stored, even where the heading itself
    // was well formed.
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    const auto aside = SetAsideFiles(StoreFolder());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), text);
    // The file was moved aside, not copied.
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));
    // Saving again starts a clean store.
    WriteDword(u"Software\\X", u"A", 4);
    EXPECT_EQ(QueryDword(u"Software\\X", u"A"), 4u);
    EXPECT_EQ(SetAsideFiles(StoreFolder()).size(), 1u);
  }
}

TEST_F(RegistryFile, DamageIsReportedOnceOnStandardError) {
  WriteStoreFile("garbage\n");
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) QueryDword(u"Software\\X", u"A");
  WriteDword(u"Software\\X", u"A", 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("HKEY_CURRENT_USER.reg could not be read"), std::string::npos) << err;
  // Both searches agree when the prefix occurs once, but also when it is absent; the check above
  // rules out silence.
  EXPECT_EQ(err.find("registry:"), err.rfind("registry:")) << err;
  EXPECT_EQ(SetAsideFiles(StoreFolder()).size(), 1u);
}

// Runs `body` in a child process; false when it was still running after five seconds.
bool EndsInTime(const std::function<void()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // The body runs in a forked copy, so a hang can be killed without losing the test run. _exit
    // skips the exit handlers inherited from the parent.
    body();
    _exit(0);
  }
  for (int waited = 0; waited < 5000; waited += 10) {
    // The exit status is not collected: a crash counts as ending in time too.
    if (waitpid(child, nullptr, WNOHANG) == child) return true;
    usleep(10000);
  }
  kill(child, SIGKILL);
  // Reaps the killed child so that no zombie stays behind.
  waitpid(child, nullptr, 0);
  return false;
}

TEST_F(RegistryFile, SpecialFilesInTheStoresPlaceNeverHangAReadOrASave) {
  // A FIFO blocks an open for reading (the store) or for writing (the temporary) until
  // someone opens its other end; as the lock it would be a lock nobody else sees.
  for (const char* name : {"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.tmp", "HKEY_CURRENT_USER.reg.lock"}) {
    SCOPED_TRACE(name);
    // Removes the FIFO of the previous name, so each is tried alone.
    std::filesystem::remove_all(StoreFolder());
    std::filesystem::create_directories(StoreFolder());
    ASSERT_EQ(mkfifo((StoreFolder() + "/" + name).c_str(), 0600), 0);
    EXPECT_TRUE(EndsInTime([] {
      LONG rc;
      QueryDword(u"Software\\X", u"A", &rc);
      HKEY key = nullptr;
      // Either outcome is accepted here; only returning in time matters.
      if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\X", 0, nullptr, 0, 0, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        DWORD value = 1;
        RegSetValueExW(key, u"A", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
        RegCloseKey(key);
      }
    }));
    struct stat st;
    ASSERT_EQ(lstat((StoreFolder() + "/" + name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "a file we did not write is left as it is";
  }
}

// Bytes this process has read through read(2) so far.
long long BytesRead() {
  // Holds "name: value" pairs; rchar also counts reads served from the page cache, so a repeated
  // read of a cached file still shows.
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return -1;
}

std::string StoreOfValues(int count) {
  std::string text = "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=dword:00000005\n";
  // A line with a five-digit index is 57 bytes, so 20000 of them make about 1.1 million.
  for (int i = 0; i < count; ++i) text += "\"Filler" + std::to_string(i) + "\"=\"" + std::string(40, 'x') + "\"\n";
  return text;
}

TEST_F(RegistryFile, UnchangedFileIsParsedOnceAndAChangedOneAgain) {
  WriteStoreFile(StoreOfValues(20000));  // about a megabyte, all in one key
  EXPECT_EQ(QueryDword(u"Software\\X", u"A"), 5u);
  // Taken after the first query, which has already paid for reading the file.
  const long long before = BytesRead();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(QueryDword(u"Software\\X", u"A"), 5u);
  // One more full read would exceed this limit about eleven times over.
  EXPECT_LT(BytesRead() - before, 100000) << "the unchanged file was read again";

  // Our own save is kept too; a change from outside (another program, a person) is read.
  WriteDword(u"Software\\X", u"A", 6);
  EXPECT_EQ(QueryDword(u"Software\\X", u"A"), 6u);
  std::string outside = StoreOfValues(20000);
  // A is the first value in the text, so the first match is its number.
  outside.replace(outside.find("00000005"), 8, "00000007");
  const std::string temp = StoreFile() + ".by-hand";
  std::ofstream(temp, std::ios::binary) << outside;
  // The rename puts the complete new file in place in one step, so no query can meet it half
  // written.
  std::filesystem::rename(temp, StoreFile());
  EXPECT_EQ(QueryDword(u"Software\\X", u"A"), 7u);
}

TEST_F(RegistryFile, StoreOverTheSizeLimitIsSetAsideAsDamaged) {
  // About 11.5 million bytes against a limit of 8388608. Being well formed, it can be refused for
  // its size alone.
  WriteStoreFile(StoreOfValues(200000));  // about 9 MiB, well formed
  testing::internal::CaptureStderr();
  LONG rc;
  QueryDword(u"Software\\X", u"A", &rc);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
  EXPECT_NE(err.find("larger than the 8 MiB a store may hold"), std::string::npos) << err;
  EXPECT_EQ(SetAsideFiles(StoreFolder()).size(), 1u);
  WriteDword(u"Software\\X", u"A", 4);
  EXPECT_EQ(QueryDword(u"Software\\X", u"A"), 4u);
}

}  // namespace
