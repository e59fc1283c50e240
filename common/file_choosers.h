// Picking an alarm file or the external player with a file-open dialog.
#pragma once

#include "windows.h"

// Fills the file edit of channel `channel` (0..3) of the alarm dialog `dialog`.
void ChooseAlarmFile(HWND dialog, int channel);
// Fills the Option dialog's external-player edit with "<path> %1".
void ChooseExternalPlayer(HWND dialog);
