// What each control is for, told to a person (tooltip) and to a screen reader (name and
// description). Each program keeps one table (its description's `controlHelp`) and the
// settings dialogs and About box both programs share keep one in common/; each window
// takes its rows when it is made.
#pragma once

#include <cstddef>
#include <span>

#include "channels.h"
#include "windows.h"

enum class HelpWindow { panel, alarm, option, font, about };

inline constexpr int kHelpNoId = 0xFFFF;  // a control of the template without a number

// One row: a control, or the same control of each channel. In the texts "%d" stands for
// the channel's number as a person counts (1..4). A control without a number is the one
// whose text on screen is `label`, or with no `label` the ids[1]-th of them (from 0).
struct ControlHelp {
  HelpWindow window;
  int ids[ALARM_CHANNELS];
  const WCHAR* label;
  const WCHAR* name;         // null: the control's text, or the label before a field
  const WCHAR* description;
  const WCHAR* tip;          // null: the description
};

// Gives the controls of `window` the rows of `which` from `rows`; a row whose control is
// missing is left.
void ApplyControlHelp(HWND window, HelpWindow which, std::span<const ControlHelp> rows);

// The shared table's rows for `which`, then the program's: each window's WM_INITDIALOG.
void ExplainWindow(HWND window, HelpWindow which);

// A description (and tooltip) that follows the control's state, as its label changes.
void DescribeControl(HWND window, int id, const WCHAR* description);
