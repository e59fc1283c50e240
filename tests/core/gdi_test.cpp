// GDI objects: what they keep, and uses after deletion counted instead of crashing.
#include <cstring>

#include "core_fixture.h"

using namespace coretest;

using Gdi = CoreTest;

// Fonts, brushes, stock objects and device contexts are made through the Windows calls and then
// inspected through the same calls or the layer's own queries. The tests pin down ownership: a
// font keeps its own copy of the record, a deleted handle gives a failure value and raises a
// counter, and stock objects outlive deletion. Device contexts keep their state between calls.
TEST_F(Gdi, FontIsACopyOfTheDescription) {
  LOGFONTW lf{};
  lf.lfHeight = -24;
  lf.lfWeight = FW_BOLD;
  std::memcpy(lf.lfFaceName, u"Tahoma", sizeof(u"Tahoma"));
  HFONT font = CreateFontIndirectW(&lf);
  lf.lfHeight = 5;  // the caller's record is its own
  LOGFONTW back{};
  EXPECT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(font), sizeof back, &back), int(sizeof back));
  EXPECT_EQ(back.lfHeight, -24);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Tahoma");
  EXPECT_EQ(ce::GetFontInfo(font).logFont.lfWeight, FW_BOLD);
  EXPECT_TRUE(DeleteObject(font));
}

TEST_F(Gdi, UseAfterDeleteIsCountedAndAnsweredQuietly) {
  HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
  LOGFONTW lf{};
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = GetDC(nullptr);
  // The brush, the font and the device context; a context counts as an object until it is
  // released.
  EXPECT_EQ(ce::LiveGdiObjectCount(), 3);
  DeleteObject(brush);
  DeleteObject(font);
  // Later checks use the difference from here, so faults counted earlier do not matter.
  int before = ce::GdiUseAfterDeleteCount();
  COLORREF color = 0;
  EXPECT_FALSE(ce::GetBrushColor(brush, &color));
  EXPECT_FALSE(ce::GetFontInfo(font).valid);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(brush)), nullptr);
  EXPECT_FALSE(DeleteObject(brush));
  LOGFONTW out{};
  EXPECT_EQ(GetObjectW(reinterpret_cast<HGDIOBJ>(font), sizeof out, &out), 0);
  // One for each of the five uses above: colour, font info, selecting, deleting again and reading
  // the record.
  EXPECT_EQ(ce::GdiUseAfterDeleteCount() - before, 5);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);  // a released context is dead too
  EXPECT_EQ(ce::GdiUseAfterDeleteCount() - before, 6);
  EXPECT_EQ(ce::LiveGdiObjectCount(), 0);
  // Never-made handles are not faults of the program's own objects.
  EXPECT_FALSE(ce::GetBrushColor(nullptr, &color));
  EXPECT_EQ(ce::GdiUseAfterDeleteCount() - before, 6);
}

TEST_F(Gdi, StockObjectsSurviveDeletion) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  // Deleting a stock object reports success but leaves it usable, and the same handle is given out
  // again.
  EXPECT_TRUE(DeleteObject(white));
  COLORREF color = 0;
  EXPECT_TRUE(ce::GetBrushColor(reinterpret_cast<HBRUSH>(white), &color));
  EXPECT_EQ(color, RGB(255, 255, 255));
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  // The null brush is a valid object without a colour, so the query fails.
  EXPECT_FALSE(ce::GetBrushColor(reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), &color));
  EXPECT_EQ(ce::LiveGdiObjectCount(), 0);
}

TEST_F(Gdi, DeviceContextRemembersColoursAndModes) {
  HDC dc = GetDC(nullptr);
  // Setters return the value they replace, so these first calls also reveal the defaults: black
  // text, opaque mode and a white background.
  EXPECT_EQ(SetTextColor(dc, RGB(1, 1, 1)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  // A refused mode returns 0 and must leave the earlier one in place.
  EXPECT_EQ(SetBkMode(dc, 77), 0);  // not a mode
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetBkColor(dc, RGB(2, 2, 2)), RGB(255, 255, 255));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  ReleaseDC(nullptr, dc);
}

TEST_F(Gdi, DpiComesFromTheServices) {
  ce::ServiceOps s;
  s.logical_dpi = [] { return 192; };
  ce::InstallServices(s);
  HDC dc = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
  ReleaseDC(nullptr, dc);
}
