// Telling a sequence that ended unheard instead of sounding it late.
#include "missed_alarm.h"

#include <algorithm>

#include "alarm_notice.h"
#include "alarm_sound.h"
#include "cestring.h"
#include "notify.h"
#include "program_description.h"
#include "snooze_grid.h"
#include "volume_fade.h"
#include "wakeup.h"

namespace {

constexpr int kTimeChars = 32;

// `utc`'s wall-clock time as the program shows its instants: a countdown's to the second,
// a daily alarm's by its 12/24-hour choice; with the short date when it is not today.
void FormatInstant(const AppSettings& s, const DateTime& utc, WCHAR* text) {
  SYSTEMTIME st;
  text[0] = 0;
  if (!LocalFromUtc(utc).GetAsSystemTime(st)) return;
  const LONG* clock24 = Clock24HRField(s);
  LPCWSTR format = Program().channels == ChannelKind::countdown ? u"H':'mm':'ss"
                   : clock24 && *clock24 == 0                    ? u"h':'mm tt"
                                                                 : u"H':'mm";
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, format, text, kTimeChars);
  SYSTEMTIME today;
  GetLocalTime(&today);
  if (st.wYear == today.wYear && st.wMonth == today.wMonth && st.wDay == today.wDay) return;
  WCHAR date[kTimeChars] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, kTimeChars);
  wcscat(text, u" ");
  wcscat(text, date);
}

// "Missed: alarm 1 at 7:00 AM; its last repeat was due at 9:00 AM", the first and last
// instants of the used-up sequence (whose instant is now its last).
void TellEnded(HWND panel, const AppSettings& s, AlarmChannel c) {
  const DateTime last = ChannelDueUtc(s, c);
  DateTime first = last;
  int64_t spanSec = 0;
  if (s.AlarmIntervalMin[c] > 0 && s.AlarmMaxRepeat > 1 &&
      !__builtin_mul_overflow(int64_t{s.AlarmMaxRepeat} - 1, int64_t{s.AlarmIntervalMin[c]} * 60, &spanSec))
    first = last - DateTimeSpan::FromSeconds(spanSec);
  if (!first.IsValid()) first = last;

  WCHAR firstText[kTimeChars];
  FormatInstant(s, first, firstText);
  WCHAR text[160];
  wsprintfW(text, Program().missedText, c + 1, firstText);
  if (first != last) {
    WCHAR lastText[kTimeChars];
    FormatInstant(s, last, lastText);
    WCHAR tail[64];
    wsprintfW(tail, u"; its last repeat was due at %s", lastText);
    wcscat(text, tail);
  }
  CE_ALARM_NOTICE notice{panel, Program().word, text, CE_NOTICE_MISSED, {}};
  CeShowAlarmNotice(&notice);
}

}  // namespace

DateTime SequenceEndUtc(const AppSettings& s, AlarmChannel c) {
  const DateTime last = LastGridInstant(ChannelDueUtc(s, c), s.AlarmRepeat[c], s.AlarmIntervalMin[c],
                                        s.AlarmMaxRepeat);
  if (!last.IsValid()) return DateTime::Invalid();
  return last + DateTimeSpan::FromSeconds(std::max<LONG>(s.AlarmLengthSec, 0));
}

bool SequenceEndedBy(const AppSettings& s, AlarmChannel c, const DateTime& nowUtc) {
  const DateTime end = SequenceEndUtc(s, c);
  return end.IsValid() && nowUtc > end;
}

void SoundUnlessEnded(HWND panel, const AppSettings& settings) {
  const AlarmChannel c = NextAlarmChannel(settings);
  if (!SequenceEndedBy(settings, c, DateTime::UtcNow())) {
    StartAlarm(panel, settings);
    return;
  }
  TellEnded(panel, settings, c);
  // The channel no longer waits: its quiet notice goes (or another waiting one's comes).
  RefreshAlarmNoticeLater(panel);
}
