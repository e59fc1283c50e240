// Date-time values held as whole seconds from the zero instant 1899-12-30 00:00:00 on the
// proleptic Gregorian calendar; every result is exact to the second.
#include "datetime.h"

namespace {

// Packs calendar fields into one signed count of seconds, so that arithmetic and comparison work
// on plain integers. SetDateTime checks the fields and converts them through DaysFromCivil; the
// getters go back through FloorDiv and, for the date parts, CivilFromDays. Failure travels as a
// status inside the value: an invalid operand, an overflow or a result outside years 1 to 9999
// gives an invalid result, so a chain of operations can be tested once at its end.
constexpr int64_t kSecondsPerDay = 86400;
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// Days from 1970-01-01 to a civil date (any month/day already checked).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day
  // last, where it shifts no other month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The 153 term gives the days before a month counted from March: April is 1, and (153 + 2) / 5 =
  // 31, the length of March.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  int64_t year;
  int month;
  int day;
};

// Undoes DaysFromCivil; the two share the March-based year and the 719468-day shift and must
// change together.
constexpr CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last day of a 400-year era, 146096,
  // becomes 145999 and so stays in year 399 instead of opening year 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

constexpr int64_t kZeroDay = DaysFromCivil(1899, 12, 30);
constexpr int64_t kMinSeconds = (DaysFromCivil(kMinYear, 1, 1) - kZeroDay) * kSecondsPerDay;
constexpr int64_t kMaxSeconds = (DaysFromCivil(kMaxYear + 1, 1, 1) - kZeroDay) * kSecondsPerDay - 1;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Rounds down where C++ division rounds toward zero. One second before the zero instant is -1: day
// -1 with 86399 seconds left, read as 23:59:59, while plain division would give day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t Magnitude(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

// ---- DateTimeSpan ----

DateTimeSpan::DateTimeSpan(LONG days, int hours, int minutes, int seconds)
    : seconds_(int64_t{days} * kSecondsPerDay + int64_t{hours} * 3600 + int64_t{minutes} * 60 +
               seconds) {}

DateTimeSpan DateTimeSpan::FromSeconds(int64_t seconds) {
  DateTimeSpan span;
  span.seconds_ = seconds;
  return span;
}

DateTimeSpan DateTimeSpan::Invalid() {
  DateTimeSpan span;
  span.status_ = invalid;
  return span;
}

int DateTimeSpan::GetSign() const { return seconds_ < 0 ? -1 : seconds_ > 0 ? 1 : 0; }
// The parts drop the sign: -90061 seconds reads as 1 day, 1 hour, 1 minute and 1 second, with
// GetSign giving -1.
LONG DateTimeSpan::GetDays() const { return static_cast<LONG>(Magnitude(seconds_) / kSecondsPerDay); }
int DateTimeSpan::GetHours() const { return static_cast<int>(Magnitude(seconds_) / 3600 % 24); }
int DateTimeSpan::GetMinutes() const { return static_cast<int>(Magnitude(seconds_) / 60 % 60); }
int DateTimeSpan::GetSeconds() const { return static_cast<int>(Magnitude(seconds_) % 60); }

// A span past 64 bits of seconds is invalid rather than wrapped.
DateTimeSpan DateTimeSpan::operator+(const DateTimeSpan& other) const {
  int64_t sum = 0;
  if (!IsValid() || !other.IsValid() || __builtin_add_overflow(seconds_, other.seconds_, &sum)) return Invalid();
  return FromSeconds(sum);
}

DateTimeSpan DateTimeSpan::operator-(const DateTimeSpan& other) const {
  int64_t difference = 0;
  if (!IsValid() || !other.IsValid() || __builtin_sub_overflow(seconds_, other.seconds_, &difference))
    return Invalid();
  return FromSeconds(difference);
}

// Subtracting from zero reuses the overflow check: the most negative count has no positive
// counterpart and comes out invalid.
DateTimeSpan DateTimeSpan::operator-() const { return DateTimeSpan() - *this; }

// ---- DateTime ----

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

DateTime::DateTime(const SYSTEMTIME& st) {
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

DateTime DateTime::Now() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return DateTime(st);
}

DateTime DateTime::UtcNow() {
  SYSTEMTIME st{};
  GetSystemTime(&st);
  return DateTime(st);
}

DateTime LocalFromUtc(const DateTime& utc) {
  SYSTEMTIME in{}, out{};
  // The null zone means the system's current one; a failed conversion is reported like an invalid
  // input.
  if (!utc.GetAsSystemTime(in) || !SystemTimeToTzSpecificLocalTime(nullptr, &in, &out)) return DateTime::Invalid();
  return DateTime(out);
}

DateTime UtcFromLocal(const DateTime& local) {
  SYSTEMTIME in{}, out{};
  if (!local.GetAsSystemTime(in) || !TzSpecificLocalTimeToSystemTime(nullptr, &in, &out)) return DateTime::Invalid();
  return DateTime(out);
}

// Year 0 fails the range check, and SetDateTime then stores 0 seconds, so invalid values equal
// each other.
DateTime DateTime::Invalid() { return DateTime(0, 0, 0, 0, 0, 0); }

bool DateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  // The month test must stay ahead of DaysInMonth, which indexes a 12-entry table with month - 1.
  const bool fields_ok = year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 &&
                         day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 &&
                         minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  if (!fields_ok) {
    seconds_ = 0;
    status_ = invalid;
    return false;
  }
  // 1900-01-01 00:01:00 lies two days past the zero day and is stored as 172860.
  seconds_ = (DaysFromCivil(year, month, day) - kZeroDay) * kSecondsPerDay + hour * 3600 +
             minute * 60 + second;
  status_ = valid;
  return true;
}

int DateTime::GetYear() const {
  return IsValid() ? static_cast<int>(CivilFromDays(FloorDiv(seconds_, kSecondsPerDay) + kZeroDay).year) : -1;
}
int DateTime::GetMonth() const {
  return IsValid() ? CivilFromDays(FloorDiv(seconds_, kSecondsPerDay) + kZeroDay).month : -1;
}
int DateTime::GetDay() const {
  return IsValid() ? CivilFromDays(FloorDiv(seconds_, kSecondsPerDay) + kZeroDay).day : -1;
}

int DateTime::GetHour() const {
  return IsValid() ? static_cast<int>((seconds_ - FloorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay) / 3600) : -1;
}
int DateTime::GetMinute() const {
  return IsValid() ? static_cast<int>((seconds_ - FloorDiv(seconds_, 3600) * 3600) / 60) : -1;
}
int DateTime::GetSecond() const {
  return IsValid() ? static_cast<int>(seconds_ - FloorDiv(seconds_, 60) * 60) : -1;
}

int DateTime::GetDayOfWeek() const {
  if (!IsValid()) return -1;
  // 1970-01-01 was a Thursday (5 counting Sunday as 1).
  const int64_t days = FloorDiv(seconds_, kSecondsPerDay) + kZeroDay;
  // The + 7 lifts the negative remainder of days before 1970. The zero day is -25569, remainder
  // -5: (-5 + 7 + 4) % 7 + 1 = 7, a Saturday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
}

int DateTime::GetDayOfYear() const {
  if (!IsValid()) return -1;
  const int64_t days = FloorDiv(seconds_, kSecondsPerDay) + kZeroDay;
  const CivilDate date = CivilFromDays(days);
  return static_cast<int>(days - DaysFromCivil(date.year, 1, 1)) + 1;
}

bool DateTime::GetAsSystemTime(SYSTEMTIME& st) const {
  if (!IsValid()) return false;
  st.wYear = static_cast<WORD>(GetYear());
  st.wMonth = static_cast<WORD>(GetMonth());
  // SYSTEMTIME counts weekdays from Sunday = 0, one less than GetDayOfWeek.
  st.wDayOfWeek = static_cast<WORD>(GetDayOfWeek() - 1);
  st.wDay = static_cast<WORD>(GetDay());
  st.wHour = static_cast<WORD>(GetHour());
  st.wMinute = static_cast<WORD>(GetMinute());
  st.wSecond = static_cast<WORD>(GetSecond());
  st.wMilliseconds = 0;
  return true;
}

DateTime DateTime::operator+(const DateTimeSpan& span) const {
  int64_t seconds = 0;
  if (!IsValid() || !span.IsValid() || __builtin_add_overflow(seconds_, span.GetTotalSeconds(), &seconds))
    return Invalid();
  // Keeps the year within four digits, which Format relies on.
  if (seconds < kMinSeconds || seconds > kMaxSeconds) return Invalid();
  DateTime result;
  result.seconds_ = seconds;
  return result;
}

DateTime DateTime::operator-(const DateTimeSpan& span) const { return *this + (-span); }

DateTimeSpan DateTime::operator-(const DateTime& other) const {
  if (!IsValid() || !other.IsValid()) return DateTimeSpan::Invalid();
  // Needs no overflow check: both counts lie between kMinSeconds and kMaxSeconds.
  return DateTimeSpan::FromSeconds(seconds_ - other.seconds_);
}

bool DateTime::operator>(const DateTime& other) const {
  return IsValid() && other.IsValid() && seconds_ > other.seconds_;
}

int DateTime::Format(WCHAR* out, size_t capacity) const {
  if (capacity == 0) return 0;
  out[0] = 0;
  if (!IsValid() || capacity < kDateTimeTextChars) return 0;
  const int fields[6] = {GetYear(), GetMonth(), GetDay(), GetHour(), GetMinute(), GetSecond()};
  static constexpr int kWidths[6] = {4, 2, 2, 2, 2, 2};
  // The final 0 doubles as the terminator; pos then stands one past it, hence the pos - 1
  // returned, 19.
  static constexpr WCHAR kSeparators[6] = {u'-', u'-', u' ', u':', u':', 0};
  size_t pos = 0;
  for (int i = 0; i < 6; ++i) {
    int value = fields[i];
    for (int digit = kWidths[i] - 1; digit >= 0; --digit) {
      out[pos + digit] = static_cast<WCHAR>(u'0' + value % 10);
      value /= 10;
    }
    pos += kWidths[i];
    out[pos++] = kSeparators[i];
  }
  return static_cast<int>(pos - 1);
}

bool DateTime::ParseDateTime(const WCHAR* text) {
  // "YYYY-MM-DD HH:MM:SS": a digit wherever the pattern has '9'.
  static constexpr char kPattern[] = "9999-99-99 99:99:99";
  int fields[6] = {};
  int field = 0;
  size_t i = 0;
  for (; kPattern[i] != 0; ++i) {
    // Null text reads as a terminator and fails at the first digit, so text[i] after the loop is
    // reached with real text alone. A terminator matches no pattern character, so reading never
    // runs past the end.
    const WCHAR c = text ? text[i] : 0;
    if (kPattern[i] == '9') {
      if (c < u'0' || c > u'9') break;
      fields[field] = fields[field] * 10 + (c - u'0');
    } else {
      if (c != static_cast<WCHAR>(kPattern[i])) break;
      ++field;
    }
  }
  if (kPattern[i] != 0 || text[i] != 0) {
    *this = Invalid();
    return false;
  }
  // A matching shape can still be no date: 2023-02-30 is turned down here.
  return SetDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
}
