// What both panels' looks share: the dialog set-up, font objects given to controls, the
// channels' three-state check boxes and the answer to a static control's colour question.
#pragma once

#include <span>

#include "settings.h"
#include "windows.h"

// The panel's set-up as a handheld dialog: the input panel down.
void InitPanelDialog(HWND panel);
// A font object for `description`; null without one.
HFONT MakeFont(const LOGFONTW* description);
// Gives control `id` the font `font`, redrawn.
void GiveFont(HWND panel, int id, HFONT font);
// Deletes every font object in `fonts` and leaves null in its place.
void DeleteFonts(std::span<HFONT> fonts);
// Channel `c`'s check box state: a channel that has sounded keeps its third state across a
// restart.
WPARAM ChannelCheckState(const AppSettings& settings, AlarmChannel c);
// WM_CTLCOLORSTATIC's answer: transparent text in `color`, BackBrush behind.
HBRUSH StaticColorAnswer(HDC dc, COLORREF color, const AppSettings& settings);
