// A saving process killed at any moment leaves a store that parses and holds one whole
// save: the one before or the one being written; with saves written behind the caller,
// also no older one than the last a flush said was on disk.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include "registry_writer.h"
#include "settings_test_env.h"

namespace {

// The countdown's instant counts in UTC, beside its local text; the clock has the text.
void SetNextInstant(AppSettings& s, AlarmChannel ch, const DateTime& local) {
  s.AlarmNextDt[ch] = local;
  if (!IsClock()) s.AlarmNextUtc[ch] = UtcFromLocal(local);
}

// Save number `n` changes every option and status value together.
void MakeSave(AppSettings& s, LONG n) {
  s.AlarmLengthSec = n;
  s.AlarmMaxRepeat = n + 1;
  s.AlarmFadeinSec = n + 2;
  s.ColorOther = static_cast<COLORREF>(n + 3);
  s.DisplayRefreshMs = n + 4;
  s.ClockOtherFont->lfHeight = n % 400;
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    s.AlarmIntervalMin[ch] = n + 10 + ch;
    s.AlarmFile[ch][0] = static_cast<WCHAR>(u'A' + n % 26);
    s.AlarmFile[ch][1] = 0;
    s.AlarmRepeat[ch] = n + 20 + ch;
    SetNextInstant(s, ch, DateTime(2026, 1, 1, 0, 0, 0) + DateTimeSpan(0, 0, 0, n));
  }
  s.AlarmNextCh = n % 4;
}

// The save number the options and the status hold; -1 when they are not one whole save.
LONG OptionsSave(const AppSettings& s) {
  const LONG n = s.AlarmLengthSec;
  bool whole = s.AlarmMaxRepeat == n + 1 && s.AlarmFadeinSec == n + 2 &&
               s.ColorOther == static_cast<COLORREF>(n + 3) && s.DisplayRefreshMs == n + 4 &&
               s.ClockOtherFont->lfHeight == n % 400;
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    whole = whole && s.AlarmIntervalMin[ch] == n + 10 + ch && s.AlarmFile[ch][0] == u'A' + n % 26 &&
            s.AlarmFile[ch][1] == 0;
  }
  return whole ? n : -1;
}

LONG StatusSave(const AppSettings& s) {
  const LONG n = s.AlarmRepeat[0] - 20;
  bool whole = s.AlarmNextCh == n % 4;
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    whole = whole && s.AlarmRepeat[ch] == n + 20 + ch &&
            s.AlarmNextDt[ch] == DateTime(2026, 1, 1, 0, 0, 0) + DateTimeSpan(0, 0, 0, n);
  }
  return whole ? n : -1;
}

// Each program's records, saved synchronously or written behind.
class SettingsCrashModes : public OnBothProgramsWith<SettingsTest, bool> {};

TEST_P(SettingsCrashModes, KilledSaverLeavesOneWholeSave) {
  const bool writeBehind = Param();
  // The save number the child last saw flushed to disk, shared across the fork.
  auto* acknowledged = static_cast<std::atomic<LONG>*>(
      mmap(nullptr, sizeof(std::atomic<LONG>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(acknowledged, MAP_FAILED);
  new (acknowledged) std::atomic<LONG>(0);
  LoadAll();
  MakeSave(gAppSettings, 1);
  SaveOptions(gAppSettings);
  SaveStatus(gAppSettings);

  std::mt19937 random(12345);
  LONG lastOptions = 1;
  LONG lastStatus = 1;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const LONG first = lastOptions + 1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ce::registry::SetWriteBehind(writeBehind);
      for (LONG n = first;; ++n) {
        MakeSave(gAppSettings, n);
        SaveOptions(gAppSettings);
        SaveStatus(gAppSettings);
        if (writeBehind && n % 8 == 0 && RegFlushKey(HKEY_CURRENT_USER) == ERROR_SUCCESS) *acknowledged = n;
      }
    }
    usleep(std::uniform_int_distribution<int>(0, 20000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    testing::internal::CaptureStderr();
    FreeSettings();
    LoadAll();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "") << "the store did not parse";
    const LONG options = OptionsSave(gAppSettings);
    const LONG statusSave = StatusSave(gAppSettings);
    ASSERT_NE(options, -1) << "options mixed from two saves";
    ASSERT_NE(statusSave, -1) << "status mixed from two saves";
    EXPECT_GE(options, lastOptions);
    EXPECT_GE(statusSave, lastStatus);
    EXPECT_GE(statusSave, acknowledged->load()) << "a save said to be on disk was lost";
    // The status of save n is written after its options.
    EXPECT_LE(statusSave, options);
    lastOptions = options;
    lastStatus = statusSave;
  }
  if (writeBehind) {
    EXPECT_GT(acknowledged->load(), 0) << "no flush was ever acknowledged";
  }
  for (const auto& entry : std::filesystem::directory_iterator(StoreFolder())) {
    EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos);
  }
  munmap(acknowledged, sizeof(std::atomic<LONG>));
}

INSTANTIATE_TEST_SUITE_P(Saves, SettingsCrashModes,
                         testing::Combine(testing::ValuesIn(kBothPrograms), testing::Values(false, true)),
                         [](const testing::TestParamInfo<std::tuple<const ProgramDescription*, bool>>& info) {
                           return ProgramWord(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_WrittenBehind" : "_Synchronous");
                         });

}  // namespace
