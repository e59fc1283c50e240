// The desktop's notification of a sounding alarm.
#include "alarm_notice.h"

#include "notify.h"
#include "program_config.h"
#include "volume_fade.h"

// Tells the desktop which channel rings, counting from 1, so index 0 shows as 1. The action text
// is the stop button's current caption, and withdrawal needs only the same panel window.
void ShowAlarmNotice(HWND panel, const AppSettings& settings) {
  WCHAR text[64];
  wsprintfW(text, program::kIsClock ? u"Alarm %d is ringing" : u"Channel %d is ringing",
            NextAlarmChannel(settings) + 1);
  WCHAR action[64] = {};
  GetDlgItemTextW(panel, program::kStopButton, action, 64);
  CE_ALARM_NOTICE notice{panel, program::kProgramWord, text, program::kStopButton, action};
  CeShowAlarmNotice(&notice);
}

void WithdrawAlarmNotice(HWND panel) { CeWithdrawAlarmNotice(panel); }
