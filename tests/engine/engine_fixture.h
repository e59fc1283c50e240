// One engine window, fresh recording services and engine state for every test.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ce_wm.h"
#include "engine_test_env.h"
#include "program_config.h"
#include "volume_fade.h"

namespace engine_test {

// A parameter's test name from its case's `what`: letters and digits kept, the rest '_'.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
      name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
  }
};

class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    ce::ResetWindowManager();
    ResetRecorder();
    FadePos = 0;
    SavedVolume = 0;
    SavedVolumeHeld = 0;
    RestoreWanted = 0;
    hwnd = CreateEngineWindow();
    ASSERT_NE(hwnd, nullptr);
    // As on the panel: enabled only while an alarm sounds.
    EnableWindow(GetDlgItem(hwnd, program::kStopButton), FALSE);
  }
  void TearDown() override { ce::ResetWindowManager(); }

  bool StopButtonEnabled() const {
    return ce::GetWindowInfo(GetDlgItem(hwnd, program::kStopButton)).enabled;
  }
  std::u16string ControlText(int id) const {
    WCHAR text[MAX_PATH] = {};
    GetDlgItemTextW(hwnd, id, text, MAX_PATH);
    return text;
  }
  std::vector<std::string> Calls(const std::string& prefix) const {
    return Recorded().CallsStarting(prefix);
  }

  HWND hwnd = nullptr;
  TestSettings t;
};

}  // namespace engine_test
