// Colour choice for the swatch buttons of the Option and Font dialogs.
#include "color_choice.h"

#include <cstring>

void ChooseDisplayColor(HWND owner, COLORREF* color, HBRUSH* brush) {
  // Built anew for each call: the chooser offers the starting colour, the rest black.
  COLORREF customColors[16] = {};
  customColors[0] = *color;

  CHOOSECOLORW cc;
  std::memset(&cc, 0, sizeof(cc));
  cc.lStructSize = 36;  // the handheld's record size, which the chooser checks
  cc.hwndOwner = owner;
  cc.rgbResult = *color;
  cc.lpCustColors = customColors;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;

  if (!ChooseColor(&cc)) return;
  *color = cc.rgbResult;
  // Delete first: the caller's swatch must never paint with a dead brush.
  DeleteObject(*brush);
  *brush = CreateSolidBrush(*color);
}
