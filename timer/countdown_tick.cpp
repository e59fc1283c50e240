// CountdownTick: rewrites a channel's texts only when what they show has changed, so the
// large display fonts do not flicker.
#include "countdown_tick.h"

#include "cestring.h"
#include "panel_support.h"
#include "settings.h"
#include "timer_ids.h"

namespace ticora {

namespace {

DateTimeSpan LastShownSpan[ALARM_CHANNELS];
LONG LastEnabledMask = 0;
bool TickedBefore = false;

// Time left to the channel's zero instant (negative after it), or its full duration when
// it is stopped; real time, from the UTC clock `nowUtc`. Invalid for a running channel
// without a valid instant.
DateTimeSpan RemainingTime(const AppSettings& s, int c, const DateTime& nowUtc) {
  if (!(s.AlarmEnabled & (1 << c))) return DateTimeSpan::FromSeconds(s.AlarmTime[c].seconds);
  if (!s.AlarmNextUtc[c].IsValid()) return DateTimeSpan::Invalid();
  // Each snooze moved the instant on by one interval: step back to the run's zero instant.
  // A damaged store may hold any interval and count: a product past 64 bits is no instant.
  int64_t snoozedSec = 0;
  if (__builtin_mul_overflow(int64_t{s.AlarmIntervalMin[c]} * 60, int64_t{s.AlarmRepeat[c]}, &snoozedSec))
    return DateTimeSpan::Invalid();
  DateTime zero = s.AlarmNextUtc[c] - DateTimeSpan::FromSeconds(snoozedSec);
  return zero - nowUtc;
}

// " 01:25." and "07", or "-00:01." and "01" past zero; dashes when there is nothing to count.
void FormatRemaining(const DateTimeSpan& r, WCHAR* caption, WCHAR* seconds) {
  if (!r.IsValid()) {
    wcscpy(caption, u" --:--.");
    wcscpy(seconds, u"--");
    return;
  }
  long long hours = r.GetHours() + 24LL * r.GetDays();
  wsprintfW(caption, r.GetSign() < 0 ? u"-%02d:%02d." : u" %02d:%02d.",
            static_cast<int>(hours), r.GetMinutes());
  wsprintfW(seconds, u"%02d", r.GetSeconds());
}

bool SecondsDiffer(const DateTimeSpan& a, const DateTimeSpan& b) {
  if (a.IsValid() != b.IsValid()) return true;
  return a.GetTotalSeconds() != b.GetTotalSeconds();
}

bool CaptionDiffers(const DateTimeSpan& a, const DateTimeSpan& b) {
  if (a.IsValid() != b.IsValid()) return true;
  if (!a.IsValid()) return false;
  return a.GetMinutes() != b.GetMinutes() || a.GetHours() != b.GetHours() ||
         a.GetDays() != b.GetDays() || (a.GetSign() < 0) != (b.GetSign() < 0);
}

// The four seconds labels would all be called "00": each is named by its channel too.
void NameSecondsLeft(HWND panel, AlarmChannel c, const WCHAR* seconds) {
  WCHAR name[48];
  wsprintfW(name, u"Channel %d, %s seconds left", c + 1, seconds);
  const CE_CONTROL_HELP help{name, nullptr, nullptr};
  CeSetControlHelp(GetDlgItem(panel, kSecondsLabel[c]), &help);
}

}  // namespace

void CALLBACK CountdownTick(HWND panel, UINT, UINT_PTR forceMask, DWORD) {
  const AppSettings& s = gAppSettings;
  DateTime now = DateTime::UtcNow();
  if (!TickedBefore) {
    for (DateTimeSpan& span : LastShownSpan) span = DateTimeSpan();
    TickedBefore = true;
  }

  for (int c = 0; c < ALARM_CHANNELS; ++c) {
    LONG bit = 1 << c;
    bool full = (forceMask & bit) || ((s.AlarmEnabled & bit) != (LastEnabledMask & bit));
    DateTimeSpan r = RemainingTime(s, c, now);
    WCHAR caption[32];
    WCHAR seconds[8];
    FormatRemaining(r, caption, seconds);
    if (full || SecondsDiffer(r, LastShownSpan[c])) {
      SetDlgItemTextW(panel, kSecondsLabel[c], seconds);
      NameSecondsLeft(panel, c, seconds);
    }
    if (full || CaptionDiffers(r, LastShownSpan[c])) SetDlgItemTextW(panel, kChannelCheck[c], caption);
    LastShownSpan[c] = r;
  }
  LastEnabledMask = s.AlarmEnabled;

  // While an alarm sounds the handheld must not suspend, even on ticks that wrote nothing.
  if (IsWindowEnabled(GetDlgItem(panel, kStopAlarmButton))) SendKeepAwakeKey();
}

}  // namespace ticora
