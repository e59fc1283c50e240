// Date-time values: calendar validity, exact second arithmetic, span parts, the text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "datetime.h"

namespace {

// The limits and their neighbours: year 9999 is the last, 2100 is no leap year because it divides
// by 100 but not by 400, and 2000 is one. Six zero fields are invalid, unlike an object filled
// with zero bytes, which the next test expects to be valid.
TEST(DateTime, ValidityOfFields) {
  struct Case { int y, mo, d, h, mi, s; bool valid; };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, false},       {1899, 12, 30, 0, 0, 0, true},
      {9999, 1, 1, 0, 0, 0, true},     {9999, 12, 31, 23, 59, 59, true},
      {10000, 1, 1, 0, 0, 0, false},   {2026, 2, 30, 7, 0, 0, false},
      {2024, 2, 29, 0, 0, 0, true},    {2100, 2, 29, 0, 0, 0, false},
      {2000, 2, 29, 0, 0, 0, true},    {2026, 13, 1, 0, 0, 0, false},
      {2026, 1, 1, 24, 0, 0, false},   {2026, 1, 1, 0, 60, 0, false},
      {2026, 1, 1, 0, 0, 60, false},   {2026, 4, 31, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const DateTime dt(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(dt.IsValid(), c.valid) << c.y << "-" << c.mo << "-" << c.d;
    if (c.valid) {
      EXPECT_EQ(dt.GetYear(), c.y);
      EXPECT_EQ(dt.GetMonth(), c.mo);
      EXPECT_EQ(dt.GetDay(), c.d);
      EXPECT_EQ(dt.GetHour(), c.h);
      EXPECT_EQ(dt.GetMinute(), c.mi);
      EXPECT_EQ(dt.GetSecond(), c.s);
    }
  }
  const DateTime invalid = DateTime::Invalid();
  EXPECT_EQ(invalid.GetHour(), -1);
  EXPECT_EQ(invalid.GetMinute(), -1);
  EXPECT_EQ(invalid.GetSecond(), -1);
}

TEST(DateTime, DefaultAndZeroFilledAreTheZeroInstant) {
  const DateTime zero;
  EXPECT_TRUE(zero.IsValid());
  EXPECT_EQ(zero, DateTime(1899, 12, 30, 0, 0, 0));
  // The days count from Sunday as 1, whereas SYSTEMTIME counts from Sunday as 0.
  EXPECT_EQ(zero.GetDayOfWeek(), 7);  // a Saturday
  DateTime filled(2026, 1, 1, 1, 1, 1);
  // A record cleared with memset must hold usable dates, so all zero bytes have to mean the same
  // as the default constructor. The cast tells the compiler that overwriting a class object is
  // intended.
  std::memset(static_cast<void*>(&filled), 0, sizeof filled);
  EXPECT_EQ(filled, zero);
}

TEST(DateTime, ArithmeticIsExactOnSeconds) {
  const DateTime base(2026, 12, 31, 23, 59, 30);
  // 30 seconds reach midnight and the other 15 fall into the new year, so the carry runs through
  // every field.
  EXPECT_EQ(base + DateTimeSpan(0, 0, 0, 45), DateTime(2027, 1, 1, 0, 0, 15));
  EXPECT_EQ(base - DateTimeSpan(365, 0, 0, 0), DateTime(2025, 12, 31, 23, 59, 30));
  // Hours may exceed 23: this span is 359999 seconds. Adding and then taking it away must return
  // the very same second, with no rounding.
  EXPECT_EQ(base + DateTimeSpan(0, 99, 59, 59) - DateTimeSpan(0, 99, 59, 59), base);
  const DateTime later = base + DateTimeSpan(0, 0, 0, 1);
  EXPECT_EQ((base - later).GetTotalSeconds(), -1);
  EXPECT_TRUE(later > base);
  EXPECT_FALSE(base > base);
  // Across a leap day and before the zero instant.
  EXPECT_EQ((DateTime(2024, 3, 1, 0, 0, 0) - DateTime(2024, 2, 28, 0, 0, 0)).GetDays(), 2);
  EXPECT_EQ(DateTime(1899, 12, 30, 0, 0, 0) - DateTimeSpan(0, 0, 0, 1), DateTime(1899, 12, 29, 23, 59, 59));
  // Leaving the calendar, or starting from an invalid value, gives invalid.
  EXPECT_FALSE((DateTime(9999, 12, 31, 23, 59, 59) + DateTimeSpan(0, 0, 0, 1)).IsValid());
  EXPECT_FALSE((DateTime::Invalid() + DateTimeSpan(0, 0, 0, 1)).IsValid());
  EXPECT_FALSE((DateTime::Invalid() - base).IsValid());
  EXPECT_FALSE(DateTime::Invalid() > base);
  // Spans at the ends of 64 bits: invalid, never wrapped round into the calendar.
  const DateTimeSpan most = DateTimeSpan::FromSeconds(INT64_MAX);
  // The lowest 64-bit value has no positive counterpart, so base - least cannot be worked out as
  // base + (-least), and -least itself must be invalid. The highest value can be negated, as the
  // check on -most shows.
  const DateTimeSpan least = DateTimeSpan::FromSeconds(INT64_MIN);
  EXPECT_FALSE((base + most).IsValid());
  EXPECT_FALSE((base - least).IsValid());
  EXPECT_FALSE((most + DateTimeSpan(0, 0, 0, 1)).IsValid());
  EXPECT_FALSE((least - DateTimeSpan(0, 0, 0, 1)).IsValid());
  EXPECT_FALSE((-least).IsValid());
  EXPECT_EQ((-most).GetTotalSeconds(), -INT64_MAX);
  // The clock is read once, so a second passing between two readings cannot spoil the zero
  // difference.
  const DateTime now = DateTime::Now();
  EXPECT_EQ((now - now).GetTotalSeconds(), 0);
  EXPECT_EQ((now - now).GetSign(), 0);
}

// The parts describe the absolute length and GetSign carries the direction, so -61 seconds reads
// as 1 minute 1 second with sign -1. In the last case -86400 + 1 gives -86399, which is 23:59:59
// with no whole day. In the fourth, 99 hours split into 4 days and 3 hours.
TEST(DateTimeSpan, PartsOfTheMagnitude) {
  struct Case { DateTimeSpan span; int sign; LONG days; int h, m, s; int64_t total; };
  const Case cases[] = {
      {DateTimeSpan(0, 0, 0, -61), -1, 0, 0, 1, 1, -61},
      {DateTimeSpan(0, 0, 0, 0), 0, 0, 0, 0, 0, 0},
      {DateTimeSpan(1, 2, 3, 4), 1, 1, 2, 3, 4, 93784},
      {DateTimeSpan(0, 99, 59, 59), 1, 4, 3, 59, 59, 359999},
      {DateTimeSpan(-1, 0, 0, 1), -1, 0, 23, 59, 59, -86399},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(c.span.GetSign(), c.sign);
    EXPECT_EQ(c.span.GetDays(), c.days);
    EXPECT_EQ(c.span.GetHours(), c.h);
    EXPECT_EQ(c.span.GetMinutes(), c.m);
    EXPECT_EQ(c.span.GetSeconds(), c.s);
    EXPECT_EQ(c.span.GetTotalSeconds(), c.total);
  }
}

TEST(DateTime, SystemTimeBothWays) {
  const DateTime dt(2026, 12, 22, 7, 29, 43);
  SYSTEMTIME st{};
  ASSERT_TRUE(dt.GetAsSystemTime(st));
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 12);
  EXPECT_EQ(st.wDay, 22);
  EXPECT_EQ(st.wDayOfWeek, 2);  // Tuesday
  EXPECT_EQ(st.wHour, 7);
  EXPECT_EQ(st.wSecond, 43);
  // Milliseconds are dropped, not rounded: 999 must not push the second to 44.
  st.wMilliseconds = 999;
  EXPECT_EQ(DateTime(st), dt);
  EXPECT_FALSE(DateTime::Invalid().GetAsSystemTime(st));
  // Counted from 1: 334 days come before December in a common year, plus 22.
  EXPECT_EQ(dt.GetDayOfYear(), 356);
  EXPECT_EQ(DateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
}

TEST(DateTime, TextFormRoundTripsAndRejectsEverythingElse) {
  WCHAR text[64];
  for (const DateTime& dt : {DateTime(2026, 12, 22, 7, 29, 43), DateTime(), DateTime(9999, 1, 1, 0, 0, 0),
                             DateTime(1, 1, 1, 0, 0, 0)}) {
    // The result counts the 19 characters without the terminator, so a buffer needs 20; with room
    // for 19, Format gives 0 further down.
    ASSERT_EQ(dt.Format(text, 64), 19);
    // Starting from an invalid value shows that the date came from the parse.
    DateTime back = DateTime::Invalid();
    EXPECT_TRUE(back.ParseDateTime(text));
    EXPECT_EQ(back, dt);
  }
  DateTime(2026, 3, 4, 5, 6, 7).Format(text, 64);
  EXPECT_EQ(std::u16string(text), u"2026-03-04 05:06:07");
  EXPECT_EQ(DateTime::Invalid().Format(text, 64), 0);
  // The buffer still held the date formatted before, so a failing Format must empty it.
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(DateTime().Format(text, 19), 0);  // no room for the terminator

  // Near misses of the one accepted form, among them a trailing space, a 'T' between the parts,
  // and a '+' that a lenient number reader would take as part of the year.
  const char16_t* rejected[] = {u"", u"2026-02-30 07:00:00", u"2026-12-22 07:29:43 ", u"2026-12-22 07:29",
                                u"2026-12-22T07:29:43", u"26-12-22 07:29:43", u"2026-12-22 07:29:4x",
                                u"0000-00-00 00:00:00", u"+026-12-22 07:29:43"};
  for (const char16_t* t : rejected) {
    // Starts valid, so the check below shows that a failed parse does not leave the old date in
    // place.
    DateTime dt(2026, 1, 1, 0, 0, 0);
    EXPECT_FALSE(dt.ParseDateTime(t)) << std::string(t, t + std::char_traits<char16_t>::length(t));
    EXPECT_FALSE(dt.IsValid());
  }
  DateTime dt;
  EXPECT_FALSE(dt.ParseDateTime(nullptr));
}

}  // namespace
