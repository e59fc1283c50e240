// The Option dialog (dialog 107): alarm volumes and lengths, the external player and its
// flags, the panel background and, in the clock, the 12/24-hour form.
#pragma once

#include "windows.h"

// The dialog's control numbers; each program gives its own in its description.
// hour12Radio and hour24Radio are 0 where the program has no time-format choice.
struct OptionDialogControls {
  int maxTestButton;
  int maxLevelList;
  int minTestButton;
  int minLevelList;
  int fadeinEdit;
  int lengthEdit;
  int repeatEdit;
  int associationBox;
  int playerEdit;
  int playerBrowseButton;
  int volumeBox;
  int foregroundBox;
  int hour12Radio;
  int hour24Radio;
  int colorSwatch;
};

// Volume level 0..20 to a wave-out volume word (both channels); level 0 is 1, not silence,
// and any level from 20 up is full volume.
DWORD LevelToVolume(UINT level);
// The level of a wave-out volume word, from its left channel.
UINT VolumeToLevel(DWORD volume);

INT_PTR CALLBACK OptionDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
