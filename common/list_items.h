// Filling the program's combo boxes: items appended in order, a value selected or typed.
#pragma once

#include "windows.h"

// Appends `text` at the end of combo box `id`.
void AppendListItem(HWND dialog, int id, const WCHAR* text);
// Selects the item equal to `text`; with none, puts `text` into the edit field.
void SelectOrTypeListItem(HWND dialog, int id, const WCHAR* text);

// Limits the field, appends `count` items numbered by `item(i)` in `format`, then selects
// `value` in the same format or, when no item matches (say 7 in a snooze list), types it.
template <class Item>
void FillNumberList(HWND dialog, int id, int textLimit, const WCHAR* format, int count, Item item,
                    int value) {
  SendDlgItemMessageW(dialog, id, CB_LIMITTEXT, textLimit, 0);
  WCHAR text[16];
  for (int i = 0; i < count; ++i) {
    wsprintfW(text, format, item(i));
    AppendListItem(dialog, id, text);
  }
  wsprintfW(text, format, value);
  SelectOrTypeListItem(dialog, id, text);
}

// The number at the start of list `id`'s field when it lies in min..max, else `fallback`.
int ReadListNumberOr(HWND dialog, int id, int min, int max, int fallback);
