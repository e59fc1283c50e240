// The Status key's note of a volume an alarm changed and has not put back, and what the next
// start does with it after a kill that no handler saw.
#include "alarm_sound.h"
#include "alarm_volume_mark.h"
#include "engine_fixture.h"
#include "volume_fade.h"

namespace engine_test {
namespace {

constexpr DWORD kPersonVolume = 0x11112222;

// The noted value NAME, or nothing when there is no note.
std::optional<DWORD> Noted(LPCWSTR name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Program().statusKey, 0, 0, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0, size = sizeof value;
  const bool found = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found ? std::optional<DWORD>(value) : std::nullopt;
}

class VolumeMarkTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ForgetAlarmVolume();
  }
};

TEST_F(VolumeMarkTest, AnAlarmNotesItsChangeUntilItPutsTheVolumeBack) {
  Recorded().volume = kPersonVolume;
  t.s.AlarmVolume[0] = 3;
  StartAlarm(hwnd, t.s);
  EXPECT_EQ(Noted(u"SavedVolume"), kPersonVolume);
  EXPECT_EQ(Noted(u"AlarmVolumeFrom"), 0x0CCC0CCCu);
  EXPECT_EQ(Noted(u"AlarmVolumeTo"), 0xFFFFFFFFu);
  StopAlarm(hwnd);
  EXPECT_EQ(Noted(u"SavedVolume"), std::nullopt);
  // A volume that persists after an alarm of another program is not to be put back.
  t.SetFile(0, u"\\My Documents\\wake.mp3");
  t.s.VolumePersistent = 1;
  t.s.AlarmVolume[0] = 2;
  StartAlarm(hwnd, t.s);
  EXPECT_EQ(Noted(u"SavedVolume"), std::nullopt);
  StopAlarm(hwnd);
}

struct LeftCase {
  const char* what;
  DWORD from, to;  // the alarm's note
  DWORD sink;      // the sink's volume at the next start
  DWORD after;     // and after the start
};

class LeftVolumeTest : public VolumeMarkTest, public testing::WithParamInterface<LeftCase> {};

TEST_P(LeftVolumeTest, TheNextStartPutsBackOnlyTheAlarmsVolume) {
  const LeftCase& c = GetParam();
  NoteAlarmVolume(kPersonVolume, c.from, c.to);
  Recorded().volume = c.sink;
  RestoreVolumeLeftByAlarm();
  EXPECT_EQ(Hex(Recorded().volume), Hex(c.after));
  EXPECT_EQ(Noted(u"SavedVolume"), std::nullopt);
}

constexpr DWORD kFadeLevel10 = (3276 + 486 * 10) * 0x10001u;

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftVolumeTest,
    testing::Values(LeftCase{"one level still set", 0x59945994, 0x59945994, 0x59945994, kPersonVolume},
                    LeftCase{"killed mid-fade", 0x0CCC0CCC, 0xFFFFFFFF, kFadeLevel10, kPersonVolume},
                    LeftCase{"killed at the fade's top", 0x0CCC0CCC, 0xFFFFFFFF, 0xFFFFFFFF, kPersonVolume},
                    LeftCase{"person set another level", 0x59945994, 0x59945994, 0x80008000, 0x80008000},
                    LeftCase{"person set a level between fade steps", 0x0CCC0CCC, 0xFFFFFFFF, kFadeLevel10 + 0x10001,
                             kFadeLevel10 + 0x10001}),
    CaseName());

TEST_F(VolumeMarkTest, WithoutANoteOrASoundServerTheStartTouchesNothing) {
  Recorded().volume = 0x59945994;
  RestoreVolumeLeftByAlarm();
  EXPECT_TRUE(Calls("volume").empty());
  // No server to read the volume from: the note waits for a start that has one.
  NoteAlarmVolume(kPersonVolume, 0x59945994, 0x59945994);
  Recorded().volumeWorks = false;
  RestoreVolumeLeftByAlarm();
  EXPECT_EQ(Noted(u"SavedVolume"), kPersonVolume);
  Recorded().volumeWorks = true;
  RestoreVolumeLeftByAlarm();
  EXPECT_EQ(Hex(Recorded().volume), Hex(kPersonVolume));
}

}  // namespace
}  // namespace engine_test
