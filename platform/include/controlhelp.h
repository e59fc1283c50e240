// What a control is for, in words: this layer's own call (the handheld had none). A person
// reads the tooltip when pointing at the control; a screen reader says the name, then the
// description. Names stay the control's own text (or its label) until one is given.
#pragma once

#include "windef.h"

typedef struct CE_CONTROL_HELP {
  LPCWSTR pszName;         // what a screen reader calls the control
  LPCWSTR pszDescription;  // what it does or what its value means, read after the name
  LPCWSTR pszTip;          // the tooltip shown under the pointer
} CE_CONTROL_HELP;

// Sets the texts of control `hwnd` that are not null (an empty text clears one), so a
// description that follows the control's state can be changed alone. Zero when `hwnd`
// is no window.
BOOL CeSetControlHelp(HWND hwnd, const CE_CONTROL_HELP* help);
