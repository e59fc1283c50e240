// Picking one colour and keeping a solid brush of it.
#pragma once

#include "windows.h"

// Shows the colour chooser on `*color`; on Ok stores the new colour and replaces `*brush`
// (the old one deleted) with a solid brush of it. On cancel nothing changes.
void ChooseDisplayColor(HWND owner, COLORREF* color, HBRUSH* brush);
