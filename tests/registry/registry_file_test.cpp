// The store file: what is written, what is accepted when read, and damage kept aside.
#include <sys/stat.h>

#include <filesystem>

#include "ce_registry.h"
#include "registry_test_env.h"
#include "windows.h"

namespace {

using RegistryFile = PrivateFolders;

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
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

std::vector<std::string> SetAsideFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos) names.push_back(entry.path().string());
  }
  return names;
}

TEST_F(RegistryFile, WrittenFileIsPrivateAndNamesItsFormat) {
  WriteDword(u"Software\\Quorlane\\Ticora\\Option", u"AlarmLengthSec", 50);
  EXPECT_EQ(ce::registry::StoreFilePath(), StoreFile());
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
  EXPECT_EQ(QueryDword(u"Software\\X", u"C", &rc), 7u);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\X", 0, 0, &key), ERROR_SUCCESS);
  BYTE data[8];
  DWORD type = 0, size = sizeof data;
  ASSERT_EQ(RegQueryValueExW(key, u"B", nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(std::vector<BYTE>(data, data + size), (std::vector<BYTE>{1, 2, 3}));
  size = sizeof data;
  EXPECT_EQ(RegQueryValueExW(key, u"", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 16u);
  RegCloseKey(key);
  EXPECT_TRUE(SetAsideFiles(StoreFolder()).empty());
}

TEST_F(RegistryFile, DamagedFileIsKeptAsideAndDefaultsFollow) {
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
    for (const std::string& old : SetAsideFiles(StoreFolder())) std::filesystem::remove(old);
    WriteStoreFile(text);
    testing::internal::CaptureStderr();
    LONG rc;
    QueryDword(u"Software\\X", u"A", &rc);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    const auto aside = SetAsideFiles(StoreFolder());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), text);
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
  EXPECT_EQ(err.find("registry:"), err.rfind("registry:")) << err;
  EXPECT_EQ(SetAsideFiles(StoreFolder()).size(), 1u);
}

}  // namespace
