// The alarm volume: the volume modes, saving and restoring the volume found before an
// alarm, and the fade-in from AlarmMinVolume to AlarmMaxVolume.
#pragma once

#include "settings.h"
#include "windows.h"

#define IDT_FADE_STEP 258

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

// Sets the volume for the AlarmVolume mode of channel AlarmNextCh.
void ApplyAlarmVolume(HWND hwnd, const AppSettings& settings);
// Cancels a running fade and sets back a saved volume.
void RestoreAlarmVolume(HWND hwnd);
// Builds FadeLevels and starts IDT_FADE_STEP; the first level is set at once.
void StartVolumeFade(HWND hwnd, const AppSettings& settings);
void CancelVolumeFade(HWND hwnd);
// IDT_FADE_STEP's routine: sets the next fade level.
void CALLBACK FadeStepProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
