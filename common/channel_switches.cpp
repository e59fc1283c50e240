// A channel's check box, the commands for all channels and the lock.
#include "channel_switches.h"

#include "alarm_sound.h"
#include "menu_bar.h"
#include "panel_support.h"
#include "shell_ids.h"

// Each channel is one bit of gAppSettings.AlarmEnabled, bit c for channel c, so channel 2 is mask
// 4. The toggle here leaves the check box alone, while the on and off functions set it by message
// after changing the bit. Only the toggle refuses while the panel is locked.
bool ToggleChannelAndStopAlarm(HWND panel, AlarmChannel c) {
  if (gAppSettings.LockAlarmEnable) return false;
  gAppSettings.AlarmEnabled ^= 1 << c;
  StopAlarm(panel);
  return true;
}

bool TurnChannelOn(HWND panel, AlarmChannel c, int checkBox) {
  LONG bit = 1 << c;
  if (gAppSettings.AlarmEnabled & bit) return false;
  gAppSettings.AlarmEnabled |= bit;
  SendDlgItemMessageW(panel, checkBox, BM_SETCHECK, BST_CHECKED, 0);
  return true;
}

void TurnChannelOff(HWND panel, AlarmChannel c, int checkBox) {
  gAppSettings.AlarmEnabled &= ~(1 << c);
  SendDlgItemMessageW(panel, checkBox, BM_SETCHECK, BST_UNCHECKED, 0);
}

AlarmChannel TurnOffCommandChannel(UINT id) {
  // The range is half open: with four channels, the base id plus 3 gives 3, and plus 4 gives -1.
  if (id < shell_ids::kCmdTurnOffChannel || id >= shell_ids::kCmdTurnOffChannel + ALARM_CHANNELS) return -1;
  return AlarmChannel(id - shell_ids::kCmdTurnOffChannel);
}

bool TurnChannelOffAndStopAlarm(HWND panel, AlarmChannel c, int checkBox) {
  if (!(gAppSettings.AlarmEnabled & (1 << c))) return false;
  TurnChannelOff(panel, c, checkBox);
  StopAlarm(panel);
  return true;
}

void ToggleLock() {
  gAppSettings.LockAlarmEnable = gAppSettings.LockAlarmEnable ? 0 : 1;
  ShowLockState(PanelMenuBar(), gAppSettings.LockAlarmEnable);
}
