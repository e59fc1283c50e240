// The desktop's notification of a sounding alarm.
#include "alarm_notice.h"

#include "notify.h"
#include "program_description.h"
#include "volume_fade.h"

void NotifyChannelRinging(HWND panel, const AppSettings& settings) {
  const ProgramDescription& program = Program();
  WCHAR text[64];
  wsprintfW(text, program.ringingText, NextAlarmChannel(settings) + 1);
  WCHAR action[64] = {};
  GetDlgItemTextW(panel, program.stopButton, action, 64);
  CE_ALARM_NOTICE notice{panel, program.word, text, program.stopButton, action};
  CeShowAlarmNotice(&notice);
}

void WithdrawRingingNotice(HWND panel) { CeWithdrawAlarmNotice(panel); }
