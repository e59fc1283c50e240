// The Font dialog (dialog 108 in the timer, 110 in the clock): typeface, weight, size,
// italic, underline and colour of every display text kind, and the ClearType switch.
#pragma once

#include "windows.h"

// The controls of one row; the rows come in the order of the program's font fields.
struct FontRow {
  int faceList;
  int weightList;
  int sizeEdit;
  int italicBox;
  int underlineBox;
  int colorButton;
};

// Shows a font description in a row of the dialog.
void FillFontRow(HWND dialog, const FontRow& row, LOGFONTW font);
// Takes a row back into a font description; an unusable size keeps the height.
void ReadFontRow(HWND dialog, const FontRow& row, LOGFONTW* font);

// Point size shown for a pixel height at `dpi`, rounded up to a whole point.
int HeightToPoints(LONG height, int dpi);
// The (negative, character) pixel height of a point size at `dpi`.
LONG PointsToHeight(int points, int dpi);

INT_PTR CALLBACK FontDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
