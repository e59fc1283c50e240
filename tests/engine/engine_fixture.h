// One engine window, fresh recording services and engine state for every test.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>

#include "both_programs.h"
#include "ce_wm.h"
#include "engine_test_env.h"
#include "volume_fade.h"

namespace engine_test {

// A parameter's test name from its case's `what` (after the program's word where the case
// runs under each description): letters and digits kept, the rest '_'.
struct CaseName {
  static std::string Letters(const char* text) {
    std::string name;
    for (const char* p = text; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
  }
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return Letters(info.param.what);
  }
  template <class Case>
  std::string operator()(const testing::TestParamInfo<std::tuple<const ProgramDescription*, Case>>& info) const {
    return ProgramWord(std::get<0>(info.param)) + "_" + Letters(std::get<1>(info.param).what);
  }
  std::string operator()(const testing::TestParamInfo<const ProgramDescription*>& info) const {
    return ProgramWord(info.param);
  }
};

class EngineTest : public testing::Test {
 protected:
  // The description the shared code runs under: Ticora's where the test reads nothing the
  // two programs set differently.
  virtual const ProgramDescription& Described() const { return kTicoraProgram; }

  void SetUp() override {
    DescribeProgram(Described());
    ce::ResetWindowManager();
    ResetRecorder();
    FadePos = 0;
    SavedVolume = 0;
    SavedVolumeHeld = 0;
    RestoreWanted = 0;
    hwnd = CreateEngineWindow();
    ASSERT_NE(hwnd, nullptr);
    // As on the panel: enabled only while an alarm sounds.
    EnableWindow(GetDlgItem(hwnd, Program().stopButton), FALSE);
  }
  void TearDown() override { ce::ResetWindowManager(); }

  bool StopButtonEnabled() const {
    return ce::GetWindowInfo(GetDlgItem(hwnd, Program().stopButton)).enabled;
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

// A table of cases, each run under each program's description (the stop button, the
// Option dialog's player edit and the kind of channels differ).
template <class Case>
class EngineCasesOnBoth : public OnBothProgramsWith<EngineTest, Case> {
 protected:
  const Case& TestCase() const { return this->Param(); }
};

}  // namespace engine_test
