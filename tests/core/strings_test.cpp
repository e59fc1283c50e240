// The UTF-16 string calls: swscanf "%d", wsprintfW, case-blind compares and UTF-8.
#include <gtest/gtest.h>

#include "windows.h"

// The string calls are checked against fixed tables and literals, with no window or driver
// involved. Besides the text produced, the tests pin down the return values, which tell success,
// truncation and lack of input apart. The edge cases are overflow, full buffers and malformed
// UTF-8 or UTF-16, where a result must still be well formed.
TEST(CoreStrings, SwscanfReadsTheLeadingNumber) {
  struct Case {
    const char16_t* text;
    int result;
    int value;  // -99 when left unchanged
  };
  // The result is 1 for a number read, 0 for text that is not a number, and -1 when the input ends
  // before anything but blanks. Numbers too large for an int stop at its limits and still count as
  // read.
  const Case cases[] = {
      {u"42", 1, 42},      {u"  -7abc", 1, -7}, {u"+15", 1, 15},  {u"007", 1, 7},
      {u"x12", 0, -99},    {u"-", 0, -99},      {u"", -1, -99},   {u"   ", -1, -99},
      {u"99999999999", 1, 2147483647},          {u"-99999999999", 1, -2147483647 - 1},
      {u"12:30", 1, 12},
  };
  for (const Case& c : cases) {
    // Reset for each row, so a failed read can be seen to leave the variable alone.
    int value = -99;
    EXPECT_EQ(swscanf(c.text, u"%d", &value), c.result) << ce_utf16_to_utf8(c.text);
    EXPECT_EQ(value, c.value) << ce_utf16_to_utf8(c.text);
  }
}

TEST(CoreStrings, WsprintfConversions) {
  WCHAR out[64];
  struct Case {
    std::u16string expected;
    int written;
  };
  auto check = [&](int n, const char16_t* expected) {
    EXPECT_EQ(std::u16string(out), expected);
    EXPECT_EQ(n, int(std::u16string(expected).size()));
  };
  check(wsprintfW(out, u"%02d:%02d:%02d", 5, 7, 0), u"05:07:00");
  check(wsprintfW(out, u"%d", -42), u"-42");
  // The sign counts towards the width of five and the zeros go after it, which gives -0042.
  check(wsprintfW(out, u"%05d|%-4d|%4d", -42, 7, 7), u"-0042|7   |   7");
  // 4000000000 is beyond the range of a signed int, so %u has to read it as unsigned.
  check(wsprintfW(out, u"%u %x %X %i", 4000000000u, 255u, 255u, 3), u"4000000000 ff FF 3");
  check(wsprintfW(out, u"Version: %s/%.2f", u"1.01.07", 4.2), u"Version: 1.01.07/4.20");
  check(wsprintfW(out, u"%c%c 100%%", u'o', u'k'), u"ok 100%");
  check(wsprintfW(out, u"AlarmFile%d", 3), u"AlarmFile3");
  check(wsprintfW(out, u"%s", static_cast<const WCHAR*>(nullptr)), u"(null)");
  check(wsprintfW(out, u"%ld", 12345678L), u"12345678");
}

TEST(CoreStrings, WsprintfStopsAtItsLimitAndSwprintfAtTheBuffer) {
  std::u16string big(2000, u'a');
  std::vector<WCHAR> out(2100, u'#');
  // The limit is 1024 units with the terminator: 1023 characters are written and index 1023 holds
  // the zero, whatever the buffer's real size.
  EXPECT_EQ(wsprintfW(out.data(), u"%s", big.c_str()), 1023);
  EXPECT_EQ(out[1023], 0);
  WCHAR small[5];
  // Truncation is reported as -1, yet the buffer still holds the first four characters and a
  // terminator.
  EXPECT_EQ(swprintf(small, 5, u"%d", 123456), -1);
  EXPECT_EQ(std::u16string(small), u"1234");
  EXPECT_EQ(swprintf(small, 5, u"%d", 12), 2);
}

TEST(CoreStrings, CaseBlindCompareAndLowerCase) {
  EXPECT_EQ(_wcsicmp(u"AppRunAtTime", u"apprunattime"), 0);
  EXPECT_LT(_wcsicmp(u"abc", u"ABD"), 0);
  // The first nine units cover the directory with both backslashes; what differs comes after them.
  EXPECT_EQ(_wcsnicmp(u"\\Windows\\A.WAV", u"\\windows\\b", 9), 0);
  EXPECT_EQ(wcsncmp(u"AppRunAtTime 3", u"AppRunAtTime", 12), 0);
  EXPECT_NE(wcsncmp(u"apprunattime", u"AppRunAtTime", 12), 0);
  WCHAR s[] = u"\\My Documents\\WAKE.MP3 ÄÖ";
  // Lowering happens in place, so the text is an array and not a literal. Letters outside ASCII
  // are lowered too.
  EXPECT_EQ(std::u16string(_wcslwr(s)), u"\\my documents\\wake.mp3 äö");
  WCHAR buf[32];
  wcscpy(buf, u"ab");
  wcscat(buf, u"cd");
  EXPECT_EQ(wcslen(buf), 4u);
  EXPECT_EQ(wcsrchr(buf, u'c') - buf, 2);
  EXPECT_EQ(wcsstr(buf, u"bc") - buf, 1);
  EXPECT_EQ(wcschr(buf, u'z'), nullptr);
}

TEST(CoreStrings, Utf8RoundTripsAndReplacesBrokenBytes) {
  const std::string samples[] = {"plain", "Grüße", "時計", "\xF0\x9F\x94\x94 bell", ""};
  for (const std::string& s : samples) EXPECT_EQ(ce_utf16_to_utf8(ce_utf8_to_utf16(s)), s);
  // The literal is split because b is a hex digit and would otherwise become part of the \xFF
  // escape.
  EXPECT_EQ(ce_utf8_to_utf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(ce_utf8_to_utf16("\xC3"), u"\uFFFD");           // cut short
  // Each of the two bytes gets its own replacement character; they are not merged into one.
  EXPECT_EQ(ce_utf8_to_utf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  // A surrogate without its partner has no UTF-8 form, so the three bytes of U+FFFD stand in for
  // it.
  EXPECT_EQ(ce_utf16_to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}
