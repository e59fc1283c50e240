// The channel commands both panels share: a channel's check box, and Enable/Start All,
// Disable/Stop All and the settings-changed pass over all channels. Each program supplies
// its own arming, texts and ending (the order of schedule, save and redraw is its own).
#pragma once

#include "settings.h"
#include "windows.h"

// The parts where the panels differ.
struct ChannelCommandHandlers {
  UINT allOnCommand;   // Enable All / Start All
  UINT allOffCommand;  // Disable All / Stop All
  const int* channelCheck;  // ALARM_CHANNELS check box ids
  void (*showSummary)(HWND panel, const AppSettings& settings, AlarmChannel c);
  void (*arm)(HWND panel, AppSettings& settings, AlarmChannel c);
  void (*showLabel)(HWND panel, const AppSettings& settings, AlarmChannel c);
  void (*finishOne)(HWND panel, AlarmChannel c);  // after a check box
  void (*finishAll)(HWND panel);                  // after a pass over all channels
};

// The check box of channel `c` was clicked: nothing while locked, else the channel turned
// on or off with the alarm stopped.
void ToggleChannelCheck(const ChannelCommandHandlers& handlers, HWND panel, AlarmChannel c);
// `mode` is allOnCommand (channels already on, snoozing or used up are left alone),
// allOffCommand or CMD_SETTINGS_CHANGED (summaries rewritten, every channel armed again);
// the alarm stops in any case. Returns 0.
LRESULT RunAllChannelsPass(const ChannelCommandHandlers& handlers, HWND panel, UINT mode);
