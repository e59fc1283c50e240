// Static text lines: where the handheld breaks a static's text, measured here with a
// fixed-pitch "font" of 10 pixels a character.
#include <gtest/gtest.h>

#include "ce_wm.h"

namespace {

// Width depends on the number of UTF-16 units alone, so "aa bb" measures 50 and exactly fills a
// control 50 wide.
int FixedPitch(std::u16string_view text) { return int(text.size()) * 10; }

TEST(StaticTextLayout, WrapsAtBlanksWhereTheStyleWraps) {
  struct Case {
    const char* what;
    std::u16string text;
    DWORD style;
    int width;
    std::vector<std::u16string> lines;
  };
  // In the long date, the text up to "22," has 21 characters and measures 210, which fits in 230;
  // with " 2026" it would be 260, so the year moves down. In "left and right wrap too", a line as
  // wide as the control still counts as fitting.
  const Case cases[] = {
      {"fits", u"Alarm 1", SS_CENTER, 70, {u"Alarm 1"}},
      {"long date, centred", u"Tuesday, December 22, 2026", SS_CENTER, 230,
       {u"Tuesday, December 22,", u"2026"}},
      {"left and right wrap too", u"aa bb cc", SS_LEFT, 50, {u"aa bb", u"cc"}},
      {"right", u"aa bb cc", SS_RIGHT, 20, {u"aa", u"bb", u"cc"}},
      {"no-wrap label keeps one line", u"Tuesday, December 22, 2026", SS_LEFTNOWORDWRAP, 50,
       {u"Tuesday, December 22, 2026"}},
      {"a word wider than the control stays whole", u"Wednesday x", SS_CENTER, 50,
       {u"Wednesday", u"x"}},
      {"blanks at a break are dropped", u"aa    bb", SS_LEFT, 40, {u"aa", u"bb"}},
      {"line breaks always break", u"one\r\ntwo\nthree", SS_LEFTNOWORDWRAP, 500,
       {u"one", u"two", u"three"}},
      {"each paragraph wraps on its own", u"aa bb\ncc dd", SS_CENTER, 30,
       {u"aa", u"bb", u"cc", u"dd"}},
      {"empty lines stay", u"a\n\nb", SS_LEFT, 100, {u"a", u"", u"b"}},
      {"empty text is one empty line", u"", SS_LEFT, 100, {u""}},
  };
  // SS_NOPREFIX is added to each style to show that a flag beside the type does not change the
  // wrapping. None of the texts holds an ampersand, so it has no other effect here.
  for (const Case& c : cases)
    EXPECT_EQ(ce::StaticTextLines(c.text, c.style | SS_NOPREFIX, c.width, FixedPitch), c.lines) << c.what;
}

// The types are numbers, not flags: SS_LEFT is 0, and SS_ICON is 3, the bits of SS_CENTER and
// SS_RIGHT together. A test of single bits would miss the first and wrap the last.
TEST(StaticTextLayout, OnlyTheTextStylesWrap) {
  EXPECT_TRUE(ce::StaticTextWraps(SS_LEFT));
  EXPECT_TRUE(ce::StaticTextWraps(SS_CENTER | SS_NOPREFIX));
  EXPECT_TRUE(ce::StaticTextWraps(SS_RIGHT));
  EXPECT_FALSE(ce::StaticTextWraps(SS_LEFTNOWORDWRAP));
  EXPECT_FALSE(ce::StaticTextWraps(SS_ICON));
}

}  // namespace
