// What the shared code knows of the program it runs in: the numbers, texts, defaults and
// record fields that differ between the countdown timer and the clock (the numbers they
// share are in shell_ids.h). Each program fills
// one description and hands it over at start (RunAlarmProgram, app_shell.h); the shared
// code reads it and calls nothing of the program by name.
#pragma once

#include <span>

#include "channels.h"
#include "control_help.h"
#include "font_dialog.h"
#include "option_dialog.h"
#include "windows.h"

// How a program's channels fall due. A countdown runs AlarmTime seconds to a real instant,
// kept in UTC (AlarmNextUtc) and asked of the run-at-time service as that instant. A daily
// alarm comes at AlarmTime's time of day on the wall clock (AlarmNextDt), asked for as a
// wall-clock time that the service reads again when the zone changes.
enum class ChannelKind { countdown, dailyAlarm };

// Which of the record's optional fields the program has (the clock has all three).
struct ProgramFields {
  bool clock24HR;      // the Option dialog's 12/24-hour choice
  bool colorDate;      // the date line's colour
  bool dateFont;       // ClockDateFont, the first of the display fonts
};

struct ProgramDescription {
  const WCHAR* word;          // the frame's class name and title, the notice's program name
  ChannelKind channels;
  ProgramFields fields;
  DLGPROC panelProc;          // the panel's dialog procedure (dialog 104)
  // The notices' texts, "%d" the channel's number 1..4: the first line while it rings and
  // while it waits for its next ring; a line under both on what "Turn off" does (or null).
  const WCHAR* ringingText;
  const WCHAR* snoozingText;
  const WCHAR* turnOffText;

  // The numbers of the menu bars that differ (the rest are shell_ids.h).
  UINT dialogMenuBarId;
  UINT fileButtonCommand;
  UINT alarmButtonCommand;
  UINT lockCommand;
  UINT stopAllCommand;        // forwarded by the frame to the panel

  // The alarm engine: the panel's stop button, the Alarm dialog's file fields and volume
  // lists (a test play reads them).
  int stopButton;
  std::span<const int, ALARM_CHANNELS> alarmFileEdit;
  std::span<const int, ALARM_CHANNELS> alarmVolumeList;

  // The Option and Font dialogs: their controls, one font row per display font in the
  // order of the font fields.
  OptionDialogControls optionControls;
  int clearTypeBox;
  std::span<const FontRow> fontRows;

  // What each control of the program's own windows is for (control_help.h).
  std::span<const ControlHelp> controlHelp;

  // The store: the registry keys and the defaults that differ.
  const WCHAR* optionKey;
  const WCHAR* statusKey;
  LONG clockTimeHightDefault;
  LONG clockSecHightDefault;
  DWORD externalPlayerOptionDefault;

  // The notice of a sequence that ended unheard: "%d" the channel's number 1..4, "%s" the
  // time of its first instant.
  const WCHAR* missedText;
};

// The most display fonts a program has (the clock's date, time, seconds, other).
inline constexpr int kMaxFontFields = 4;

// Makes `description` the program's, for the whole process; the program calls it before
// anything of the shared code runs (RunAlarmProgram does).
void DescribeProgram(const ProgramDescription& description);
// The description given at start.
const ProgramDescription& Program();
