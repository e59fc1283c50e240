// Filling the program's combo boxes: items appended in order, a value selected or typed.
#pragma once

#include "windows.h"

// Appends `text` at the end of combo box `id`.
void AppendListItem(HWND dialog, int id, const WCHAR* text);
// Selects the item equal to `text`; with none, puts `text` into the edit field.
void SelectOrTypeListItem(HWND dialog, int id, const WCHAR* text);
