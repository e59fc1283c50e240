// Alarm volume: modes, save and restore around an alarm, and the fade-in.
#include "volume_fade.h"

#include <algorithm>
#include <cstdint>

#include "alarm_volume_mark.h"
#include "panel_timers.h"

DWORD FadeLevels[FADE_LEVEL_COUNT];
int FadePos;
DWORD SavedVolume;
int SavedVolumeHeld;
int RestoreWanted;

namespace {

// The window the running fade's timer is on: a test fade runs on the alarm dialog while
// the panel may start a real alarm, and both must stop the one fade there is.
HWND FadeWindow;

// Each fixed level is this step on both channels: "20" is 65520, not 0xFFFF.
constexpr DWORD kLevelStep = 3276;

DWORD BothChannels(DWORD level) { return level | level << 16; }

// Keeps the volume found before the alarm, once; a volume saved earlier and not yet put
// back is never overwritten. A volume that could not be read is not held, so a restore
// never sets a made-up level. True when it was saved now.
bool SaveVolumeOnce() {
  if (SavedVolumeHeld || !RestoreWanted) return false;
  DWORD current = 0;
  if (waveOutGetVolume(nullptr, &current) != MMSYSERR_NOERROR) return false;
  SavedVolume = current;
  SavedVolumeHeld = 1;
  return true;
}

// One channel's 128 interpolated levels; a small rise has step 1 and may pass the top,
// where it stays at 0xFFFF.
void FillFadeChannel(DWORD (&levels)[FADE_LEVEL_COUNT], int min, int max, int shift) {
  int step = (max - min) / 128;
  if (step == 0) step = 1;
  for (int i = 0; i < 128; ++i) {
    int level = std::clamp(min + i * step, 0, 0xFFFF);
    levels[i] |= static_cast<DWORD>(level) << shift;
  }
}

// The volume an alarm sets by its mode; a fade's first level.
DWORD ModeVolume(const AppSettings& settings, int channel, LONG mode) {
  switch (mode) {
    case ALARM_VOLUME_MINIMUM:
    case ALARM_VOLUME_FADEIN: return settings.AlarmMinVolume;
    case ALARM_VOLUME_MAXIMUM: return settings.AlarmMaxVolume;
    case ALARM_VOLUME_GETNOW: return settings.AlarmCurrentVolume[channel];
    default: return BothChannels((mode - ALARM_VOLUME_LEVEL0) * kLevelStep);
  }
}

}  // namespace

bool IsWaveFileName(LPCWSTR file) {
  if (!file) return false;
  size_t length = wcslen(file);
  return length >= 4 && _wcsicmp(file + length - 4, u".wav") == 0;
}

void LowerCaseFileName(LPWSTR out, LPCWSTR file) {
  out[0] = 0;
  if (file) wcsncpy(out, file, MAX_PATH - 1);
  out[MAX_PATH - 1] = 0;
  _wcslwr(out);
}

void ApplyAlarmVolume(HWND hwnd, const AppSettings& settings) {
  int channel = NextAlarmChannel(settings);
  LONG mode = settings.AlarmVolume[channel];
  // "None", and any index the lists never store, leave the volume alone.
  if (mode <= ALARM_VOLUME_NONE || mode > ALARM_VOLUME_LEVEL20) return;

  // A wave is always put back; a file played by another program keeps the alarm volume
  // when the user asked for that.
  RestoreWanted = IsWaveFileName(settings.AlarmFile[channel]) || !settings.VolumePersistent;
  SaveVolumeOnce();

  const DWORD volume = ModeVolume(settings, channel, mode);
  // Noted before the change: a kill right after it still finds what to put back.
  const DWORD top = mode == ALARM_VOLUME_FADEIN ? settings.AlarmMaxVolume : volume;
  if (SavedVolumeHeld) NoteAlarmVolume(SavedVolume, volume, top);
  if (mode == ALARM_VOLUME_FADEIN) StartVolumeFade(hwnd, settings);
  else waveOutSetVolume(nullptr, volume);
}

void RestoreAlarmVolume(HWND hwnd) {
  CancelVolumeFade(hwnd);
  if (SavedVolumeHeld) {
    // Lets the sound device settle after the stop before the volume jumps back.
    Sleep(100);
    waveOutSetVolume(nullptr, SavedVolume);
    ForgetAlarmVolume();
  }
  SavedVolumeHeld = 0;
}

void BuildFadeLevels(DWORD minVolume, DWORD maxVolume, DWORD (&levels)[FADE_LEVEL_COUNT]) {
  for (DWORD& level : levels) level = 0;
  FillFadeChannel(levels, LOWORD(minVolume), LOWORD(maxVolume), 0);
  FillFadeChannel(levels, HIWORD(minVolume), HIWORD(maxVolume), 16);
  levels[128] = maxVolume;
}

void StartVolumeFade(HWND hwnd, const AppSettings& settings) {
  CancelVolumeFade(hwnd);
  BuildFadeLevels(settings.AlarmMinVolume, settings.AlarmMaxVolume, FadeLevels);

  // A fade shorter than a second would ask for a zero-period timer.
  int64_t seconds = std::max<LONG>(settings.AlarmFadeinSec, 1);
  UINT period = static_cast<UINT>(std::min<int64_t>(seconds * 1000 / 128, UINT32_MAX));
  FadeWindow = hwnd;
  SetTimer(hwnd, IDT_FADE_STEP, period, FadeStepProc);
  FadeStepProc(hwnd, WM_TIMER, IDT_FADE_STEP, 0);
}

void CancelVolumeFade(HWND hwnd) {
  KillTimer(hwnd, IDT_FADE_STEP);
  if (FadeWindow && FadeWindow != hwnd) KillTimer(FadeWindow, IDT_FADE_STEP);
  FadeWindow = nullptr;
  FadePos = 0;
}

void CALLBACK FadeStepProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
  if (SaveVolumeOnce()) NoteAlarmVolume(SavedVolume, FadeLevels[0], FadeLevels[128]);
  waveOutSetVolume(nullptr, FadeLevels[FadePos]);
  if (FadePos < 128) {
    ++FadePos;
  } else {
    KillTimer(hwnd, IDT_FADE_STEP);
    FadeWindow = nullptr;
    FadePos = 0;
  }
}
