// Private folders plus helpers to put raw values into the store and load the records.
#pragma once

#include <string>
#include <vector>

#include "both_programs.h"
#include "platform_stubs.h"
#include "registry_test_env.h"
#include "settings.h"

// Whether the description run under is the clock's: its status and its own fields.
inline bool IsClock() { return Program().channels == ChannelKind::dailyAlarm; }

// Runs under the description Described() gives (the records' keys, defaults and fields
// differ per program): each suite below runs under both.
class SettingsTest : public PrivateFolders {
 protected:
  virtual const ProgramDescription& Described() const { return kTicoraProgram; }

  void SetUp() override {
    DescribeProgram(Described());
    PrivateFolders::SetUp();
    gStubs = StubCalls{};
    ClearSettings(gAppSettings);
  }
  void TearDown() override {
    FreeSettings();
    PrivateFolders::TearDown();
  }

  static void PutBytes(LPCWSTR keyPath, LPCWSTR name, DWORD type, const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  }
  static void PutDword(LPCWSTR keyPath, LPCWSTR name, DWORD v) {
    // Lowest byte first: 0x105 is stored as 05 01 00 00.
    PutBytes(keyPath, name, REG_DWORD,
             {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
              static_cast<BYTE>(v >> 24)});
  }
  static void PutText(LPCWSTR keyPath, LPCWSTR name, const std::u16string& text) {
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
      bytes.push_back(static_cast<BYTE>(c));
      bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    // The terminator counts in the stored size, so an empty text is two zero bytes.
    bytes.insert(bytes.end(), {0, 0});
    PutBytes(keyPath, name, REG_SZ, bytes);
  }
  // What the panel does at start-up.
  static void LoadAll() {
    ClearSettings(gAppSettings);
    LoadOptions(gAppSettings);
    LoadStatus(gAppSettings);
  }
};

inline std::u16string Str(const WCHAR* s) { return s ? std::u16string(s) : u"(null)"; }
