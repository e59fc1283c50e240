// Sounding an alarm: a looped wave, a media file handed to the shell or the external
// player, or the system alarm when neither works; stopping it; the dialogs' test play.
#include "alarm_sound.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "alarm_notice.h"
#include "panel_timers.h"
#include "program_description.h"
#include "volume_fade.h"

namespace {

// The same for every channel: the sound of a missing or unplayable file or a failed launch.
const WCHAR kFallbackAlarm[] = u"\\windows\\alarm1.wav";
// The test play's sound for a missing or unplayable file.
const WCHAR kTestFallback[] = u"\\windows\\default.wav";

// The player started for the sounding alarm, ended when the alarm stops; null when none.
HANDLE g_alarmPlayer = nullptr;

bool FileExists(LPCWSTR file) { return GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES; }

// Opens the non-wave alarm file `lowerFile` through its association or the external
// player; false when nothing could be started (also when the template names no program).
// With `process`, the start is kept there so that it can be ended.
bool LaunchAlarmFile(HWND hwnd, const AppSettings& settings, LPCWSTR lowerFile, ULONG mask,
                     HANDLE* process = nullptr) {
  WCHAR program[MAX_PATH] = {};
  WCHAR parameters[MAX_PATH] = {};
  SHELLEXECUTEINFOW info;
  std::memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = mask;
  info.hwnd = hwnd;
  info.lpVerb = u"open";
  info.nShow = SW_SHOW;
  info.hInstApp = GetModuleHandleW(nullptr);
  if (process) info.fMask |= SEE_MASK_NOCLOSEPROCESS;
  if (settings.UseFileAssociation == 1) {
    info.lpFile = lowerFile;
  } else {
    BuildPlayerCommand(program, parameters, settings);
    if (!program[0]) return false;
    info.lpFile = program;
    info.lpParameters = parameters;
  }
  if (!ShellExecuteEx(&info)) return false;
  if (process) *process = info.hProcess;
  return true;
}

// StopAlarm but for the notice: the sound, the player, the volume, the length timer and
// the button.
void SilenceAlarm(HWND hwnd) {
  KillTimer(hwnd, IDT_ALARM_LENGTH);
  EnableWindow(GetDlgItem(hwnd, Program().stopButton), FALSE);
  // Ends a looped wave, and the player started for the alarm with whatever it runs: a
  // snooze or a stop must silence it too.
  sndPlaySoundW(nullptr, 0);
  if (g_alarmPlayer) {
    TerminateProcess(g_alarmPlayer, 0);
    CloseHandle(g_alarmPlayer);
    g_alarmPlayer = nullptr;
  }
  RestoreAlarmVolume(hwnd);
}

UINT SecondsToMs(LONG seconds) {
  return static_cast<UINT>(std::clamp<int64_t>(int64_t{seconds} * 1000, 0, UINT32_MAX));
}

}  // namespace

void StartAlarm(HWND hwnd, AppSettings settings) {
  // The ringing notice below replaces whatever notice is up.
  SilenceAlarm(hwnd);
  ApplyAlarmVolume(hwnd, settings);

  WCHAR file[MAX_PATH];
  LowerCaseFileName(file, settings.AlarmFile[NextAlarmChannel(settings)]);
  if (!FileExists(file)) {
    sndPlaySoundW(kFallbackAlarm, SND_ASYNC | SND_LOOP);
  } else if (IsWaveFileName(file)) {
    // A wave that is there but cannot be played (damaged, empty, not a wave) must not
    // leave the alarm silent.
    if (!sndPlaySoundW(file, SND_ASYNC | SND_LOOP)) sndPlaySoundW(kFallbackAlarm, SND_ASYNC | SND_LOOP);
  } else if (!LaunchAlarmFile(hwnd, settings, file, SEE_MASK_FLAG_NO_UI, &g_alarmPlayer)) {
    sndPlaySoundW(kFallbackAlarm, SND_ASYNC | SND_LOOP);
  } else if (settings.ForegroundBack == 1) {
    SetTimer(hwnd, IDT_FOREGROUND, 3000, ForegroundTimerProc);
  }

  PowerOnDisplay();
  SetTimer(hwnd, IDT_ALARM_LENGTH, SecondsToMs(settings.AlarmLengthSec), AlarmLengthTimerProc);
  EnableWindow(GetDlgItem(hwnd, Program().stopButton), TRUE);
  NotifyChannelRinging(hwnd, settings);
}

void StopAlarm(HWND hwnd) {
  SilenceAlarm(hwnd);
  // The notice follows the records once the change that stopped the alarm is done.
  RefreshAlarmNoticeLater(hwnd);
}

void CALLBACK AlarmLengthTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
  StopAlarm(hwnd);
}

void TestAlarm(HWND dialog, int channel, AppSettings& settings) {
  if (channel < 0 || channel >= ALARM_CHANNELS || !settings.AlarmFile[channel]) return;
  // What the test borrows from the record; put back at the end.
  LONG keptNextCh = settings.AlarmNextCh;
  LONG keptPersistent = settings.VolumePersistent;
  LONG keptVolume = settings.AlarmVolume[channel];
  WCHAR keptFile[MAX_PATH] = {};
  wcsncpy(keptFile, settings.AlarmFile[channel], MAX_PATH - 1);

  GetDlgItemTextW(dialog, Program().alarmFileEdit[channel], settings.AlarmFile[channel], MAX_PATH);
  settings.AlarmVolume[channel] = static_cast<LONG>(
      SendDlgItemMessageW(dialog, Program().alarmVolumeList[channel], CB_GETCURSEL, 0, 0));
  settings.AlarmNextCh = channel;
  settings.VolumePersistent = 0;  // a test always puts the volume back

  WCHAR file[MAX_PATH];
  LowerCaseFileName(file, settings.AlarmFile[channel]);
  if (!FileExists(file)) {
    sndPlaySoundW(kTestFallback, SND_SYNC);
  } else if (IsWaveFileName(file)) {
    ApplyAlarmVolume(dialog, settings);
    if (!sndPlaySoundW(file, SND_SYNC)) sndPlaySoundW(kTestFallback, SND_SYNC);
    RestoreAlarmVolume(dialog);
  } else {
    // The volume stays set while the player plays; the dialog restores it when it closes.
    ApplyAlarmVolume(dialog, settings);
    if (!LaunchAlarmFile(dialog, settings, file, 0)) RestoreAlarmVolume(dialog);
  }

  settings.AlarmNextCh = keptNextCh;
  settings.VolumePersistent = keptPersistent;
  settings.AlarmVolume[channel] = keptVolume;
  wcscpy(settings.AlarmFile[channel], keptFile);
}

void BuildPlayerCommand(LPWSTR program, LPWSTR parameters, AppSettings settings) {
  WCHAR command[MAX_PATH];
  LowerCaseFileName(command, settings.ExternalPlayer);

  // The program is a quoted path, or a path up to a first ".exe" that ends a word.
  const WCHAR* rest = nullptr;
  if (command[0] == u'"') {
    WCHAR* closingQuote = wcschr(command + 1, u'"');
    if (!closingQuote) return;  // an unclosed quote names no program
    *closingQuote = 0;
    wcscpy(program, command + 1);
    rest = closingQuote + 1;
  } else {
    WCHAR* exe = wcsstr(command, u".exe");
    if (!exe || (exe[4] != u' ' && exe[4] != 0)) return;
    rest = exe + 4;
    WCHAR kept = *rest;
    exe[4] = 0;
    wcscpy(program, command);
    exe[4] = kept;
  }

  // The first "%1" stands for the file; without one the file follows the rest.
  size_t prefixLength = wcslen(rest);
  const WCHAR* suffix = u"";
  if (const WCHAR* placeholder = wcsstr(rest, u"%1")) {
    prefixLength = static_cast<size_t>(placeholder - rest);
    suffix = placeholder + 2;
  }
  LPCWSTR file = settings.AlarmFile[NextAlarmChannel(settings)];
  if (!file) file = u"";
  if (prefixLength + wcslen(file) + wcslen(suffix) < MAX_PATH) {
    wcsncpy(parameters, rest, prefixLength);
    parameters[prefixLength] = 0;
    wcscat(parameters, file);
    wcscat(parameters, suffix);
  } else {
    wcsncpy(parameters, file, MAX_PATH - 1);
    parameters[MAX_PATH - 1] = 0;
  }
}

void PowerOnDisplay() {
  HDC screen = GetDC(nullptr);
  int wanted = SETPOWERMANAGEMENT;
  if (ExtEscape(screen, QUERYESCSUPPORT, sizeof(wanted), reinterpret_cast<const char*>(&wanted), 0,
                nullptr) > 0) {
    VIDEO_POWER_MANAGEMENT power;
    power.Length = sizeof(power);
    power.DPMSVersion = 1;
    power.PowerState = VideoPowerOn;
    ExtEscape(screen, GETPOWERMANAGEMENT, 0, nullptr, sizeof(power), reinterpret_cast<char*>(&power));
    if (power.PowerState != VideoPowerOn) {
      power.PowerState = VideoPowerOn;
      ExtEscape(screen, SETPOWERMANAGEMENT, static_cast<int>(power.Length),
                reinterpret_cast<const char*>(&power), 0, nullptr);
    }
  }
  ReleaseDC(nullptr, screen);
}

void CALLBACK ForegroundTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time) {
  KillTimer(hwnd, IDT_FOREGROUND);
  // Bit 0 asks for the window together with its owned windows.
  SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(hwnd) | 1));
}
