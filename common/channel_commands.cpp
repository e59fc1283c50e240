// The channel commands both panels share.
#include "channel_commands.h"

#include "alarm_sound.h"
#include "app_shell.h"

// Changes the channels' bits in gAppSettings.AlarmEnabled, then calls the program's handlers.
// Arming comes after the bit has changed, so the handler sees the new state; the finishing handler
// comes last, once for a whole pass.
void ToggleChannelCheck(const ChannelCommandHandlers& h, HWND panel, AlarmChannel c) {
  if (gAppSettings.LockAlarmEnable) return;
  gAppSettings.AlarmEnabled ^= 1 << c;
  StopAlarm(panel);
  h.arm(panel, gAppSettings, c);
  h.showLabel(panel, gAppSettings, c);
  h.finishOne(panel, c);
}

LRESULT RunAllChannelsPass(const ChannelCommandHandlers& h, HWND panel, UINT mode) {
  // Comes before the mode check, so an unknown mode still silences the alarm.
  StopAlarm(panel);
  if (mode != CMD_SETTINGS_CHANGED && mode != h.allOnCommand && mode != h.allOffCommand) return 0;
  for (AlarmChannel c = 0; c < ALARM_CHANNELS; ++c) {
    LONG bit = 1 << c;
    if (mode == CMD_SETTINGS_CHANGED) {
      h.showSummary(panel, gAppSettings, c);
    } else if (mode == h.allOnCommand) {
      if (gAppSettings.AlarmEnabled & bit) continue;
      gAppSettings.AlarmEnabled |= bit;
      SendDlgItemMessageW(panel, h.channelCheck[c], BM_SETCHECK, BST_CHECKED, 0);
    } else {
      // Channels already off are not skipped: they too are armed and labelled again.
      gAppSettings.AlarmEnabled &= ~bit;
      SendDlgItemMessageW(panel, h.channelCheck[c], BM_SETCHECK, BST_UNCHECKED, 0);
    }
    h.arm(panel, gAppSettings, c);
    h.showLabel(panel, gAppSettings, c);
  }
  h.finishAll(panel);
  return 0;
}
