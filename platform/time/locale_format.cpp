// GetTimeFormatW / GetDateFormatW: the handheld's time pictures and the user's long and
// short dates, in the locale the services name (the environment's LC_TIME by default).
// The C locale gives the English forms; the headless driver names it, so scripts can
// expect exact texts.
#include <clocale>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <string>

#include "ce_driver.h"
#include "windows.h"

namespace {

// While `english` is true, `locale` stays null, so callers test `english` before handing `locale`
// to a C library call that needs a real one.
struct LocaleForms {
  bool english = true;
  locale_t locale = nullptr;
};

// Looked up once: the locale does not change while a program runs.
const LocaleForms& UserLocale() {
  // The static initializer runs on the first call only, and the locale object is kept until the
  // program ends because every later call returns a reference to the same forms.
  static LocaleForms forms = [] {
    LocaleForms f;
    const char* name = ce::Services().time_locale();
    if (!name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
        std::strncmp(name, "C.", 2) == 0)
      return f;
    locale_t loc = newlocale(LC_TIME_MASK, name, nullptr);
    // A name for which no locale can be created falls back to the English forms instead of failing
    // the call.
    if (!loc) return f;
    f.english = false;
    f.locale = loc;
    return f;
  }();
  return forms;
}

// `std::tm` counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
std::tm ToTm(const SYSTEMTIME& st) {
  std::tm tm{};
  tm.tm_year = st.wYear - 1900;
  tm.tm_mon = st.wMonth - 1;
  tm.tm_mday = st.wDay;
  tm.tm_hour = st.wHour;
  tm.tm_min = st.wMinute;
  tm.tm_sec = st.wSecond;
  // Day of the week from the date itself, so a caller's wDayOfWeek cannot mislead.
  std::tm probe = tm;
  probe.tm_isdst = -1;
  // timegm works out the weekday and day of the year without any zone shift. It also normalizes
  // its argument in place, so it gets a copy and the fields to be printed stay as given.
  timegm(&probe);
  tm.tm_wday = probe.tm_wday;
  tm.tm_yday = probe.tm_yday;
  return tm;
}

std::u16string LocaleText(const char* strftimeFormat, const SYSTEMTIME& st) {
  std::tm tm = ToTm(st);
  char buf[128];
  // strftime_l returns the length without the terminator, or 0 if the text does not fit, which
  // gives an empty string.
  size_t n = strftime_l(buf, sizeof buf, strftimeFormat, &tm, UserLocale().locale);
  return ce_utf8_to_utf16(std::string(buf, n));
}

std::u16string Designator(const SYSTEMTIME& st) {
  bool pm = st.wHour >= 12;
  if (!UserLocale().english) {
    // Locales with a 24-hour clock often leave these strings empty, in which case the English ones
    // below are used.
    const char* s = nl_langinfo_l(pm ? PM_STR : AM_STR, UserLocale().locale);
    if (s && *s) return ce_utf8_to_utf16(s);
  }
  return pm ? u"PM" : u"AM";
}

// `digits` is a minimum width, never a limit: 7 with 2 gives "07", 2024 with 1 gives "2024". The
// do loop makes 0 print as "0".
std::u16string Number(int value, int digits) {
  std::u16string s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  while (static_cast<int>(s.size()) < digits) s.insert(s.begin(), u'0');
  return s;
}

// Expands a time picture: h hh H HH m mm s ss t tt, text in single quotes kept as it is.
std::u16string ExpandTimePicture(const std::u16string& picture, const SYSTEMTIME& st) {
  std::u16string out;
  for (size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      size_t end = picture.find(u'\'', i + 1);
      // An unclosed quote takes the rest of the picture as literal text.
      if (end == std::u16string::npos) end = picture.size();
      out += picture.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    // Longer runs count as two letters, so "hhhh" prints the hour once, like "hh".
    int width = run >= 2 ? 2 : 1;
    switch (c) {
      case u'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int h = st.wHour % 12;
        out += Number(h == 0 ? 12 : h, width);
        break;
      }
      case u'H': out += Number(st.wHour, width); break;
      case u'm': out += Number(st.wMinute, width); break;
      case u's': out += Number(st.wSecond, width); break;
      case u't': {
        std::u16string d = Designator(st);
        out += run >= 2 ? d : d.substr(0, 1);
        break;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

const char16_t* kDays[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                           u"Thursday", u"Friday", u"Saturday"};
const char16_t* kMonths[] = {u"January", u"February", u"March",     u"April",
                             u"May",     u"June",     u"July",      u"August",
                             u"September", u"October", u"November", u"December"};

// The month check also keeps the index into kMonths in range.
bool ValidDate(const SYSTEMTIME& st) {
  return st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 && st.wDay <= 31;
}

// For 5 March 2024 the English forms are "Tuesday, March 5, 2024" and "3/5/2024".
std::u16string FormatDate(DWORD flags, const SYSTEMTIME& st) {
  const bool longDate = (flags & DATE_LONGDATE) != 0;
  if (UserLocale().english) {
    if (longDate) {
      std::tm tm = ToTm(st);
      return std::u16string(kDays[tm.tm_wday]) + u", " + kMonths[st.wMonth - 1] + u" " +
             Number(st.wDay, 1) + u", " + Number(st.wYear, 4);
    }
    return Number(st.wMonth, 1) + u"/" + Number(st.wDay, 1) + u"/" + Number(st.wYear, 4);
  }
  return LocaleText(longDate ? "%A, %-d %B %Y" : "%x", st);
}

// Sizes count UTF-16 units including the terminator, so "9:05" needs 5. A buffer that is too small
// is left untouched.
int CopyOut(const std::u16string& text, LPWSTR out, int outSize) {
  int needed = static_cast<int>(text.size()) + 1;
  if (outSize == 0) return needed;  // size query
  if (!out || outSize < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  text.copy(out, text.size());
  out[text.size()] = u'\0';
  return needed;
}

}  // namespace

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out,
                   int outSize) {
  SYSTEMTIME st;
  if (time) {
    st = *time;
  } else {
    GetLocalTime(&st);
  }
  if (st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string picture = format ? std::u16string(format) : std::u16string(u"h:mm:ss tt");
  // The flag changes only the default picture: 14:05:09 gives "2:05:09 PM" without it and
  // "14:05:09" with it. A caller's own picture decides for itself.
  if (!format && (flags & TIME_FORCE24HOURFORMAT)) picture = u"H:mm:ss";
  return CopyOut(ExpandTimePicture(picture, st), out, outSize);
}

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out,
                   int outSize) {
  SYSTEMTIME st;
  if (date) {
    st = *date;
  } else {
    GetLocalTime(&st);
  }
  // This has to come before FormatDate, which uses the month as an array index unchecked.
  if (!ValidDate(st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  (void)format;  // the programs pass no picture
  return CopyOut(FormatDate(flags, st), out, outSize);
}
