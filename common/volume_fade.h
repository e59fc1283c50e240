// The alarm volume: the volume modes, saving and restoring the volume found before an
// alarm, and the fade-in from AlarmMinVolume to AlarmMaxVolume.
#pragma once

#include "settings.h"
#include "windows.h"

// Volume modes (AlarmVolume): the named ones, then the fixed levels "0".."20".
#define ALARM_VOLUME_NONE 0
#define ALARM_VOLUME_MINIMUM 1
#define ALARM_VOLUME_MAXIMUM 2
#define ALARM_VOLUME_FADEIN 3
#define ALARM_VOLUME_GETNOW 4
#define ALARM_VOLUME_LEVEL0 5
#define ALARM_VOLUME_LEVEL20 25
#define FADE_LEVEL_COUNT 129

extern DWORD FadeLevels[FADE_LEVEL_COUNT];  // 128 interpolated levels, then AlarmMaxVolume
extern int FadePos;                          // index of the next level to set
extern DWORD SavedVolume;                    // the volume found before the alarm changed it
extern int SavedVolumeHeld;                  // SavedVolume is to be set back
extern int RestoreWanted;                    // this alarm's volume change is to be undone

// The channel an alarm routine works on: AlarmNextCh, or channel 0 when the stored value
// lies outside 0..3 (never an index past the per-channel arrays).
inline int NextAlarmChannel(const AppSettings& settings) {
  return settings.AlarmNextCh >= 0 && settings.AlarmNextCh < ALARM_CHANNELS ? settings.AlarmNextCh
                                                                            : 0;
}
// Whether a file name ends in ".wav", whatever its case.
bool IsWaveFileName(LPCWSTR file);
// `out` (MAX_PATH characters) := the lower-cased copy of `file` (cut to MAX_PATH - 1).
void LowerCaseFileName(LPWSTR out, LPCWSTR file);

// Sets the volume for the AlarmVolume mode of channel AlarmNextCh.
void ApplyAlarmVolume(HWND hwnd, const AppSettings& settings);
// Cancels a running fade and sets back a saved volume.
void RestoreAlarmVolume(HWND hwnd);
// The fade's 129 levels from `minVolume` up to `maxVolume`.
void BuildFadeLevels(DWORD minVolume, DWORD maxVolume, DWORD (&levels)[FADE_LEVEL_COUNT]);
// Builds FadeLevels and starts IDT_FADE_STEP; the first level is set at once.
void StartVolumeFade(HWND hwnd, const AppSettings& settings);
void CancelVolumeFade(HWND hwnd);
// IDT_FADE_STEP's routine: sets the next fade level.
void CALLBACK FadeStepProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
