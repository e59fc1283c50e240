// What each control is for, told to a person (tooltip) and to a screen reader (name and
// description): a program keeps one table of rows, applied when a dialog or panel is made.
#pragma once

#include <cstddef>

#include "channels.h"
#include "windows.h"

inline constexpr int kHelpNoId = 0xFFFF;  // a label of the template without an id

// One row: a control, or the same control of each channel. In the texts "%d" stands for
// the channel's number as a person counts (1..4); a row of no channel names one control.
struct ControlHelp {
  int ids[ALARM_CHANNELS];  // kHelpNoId: the label whose text on screen is `label`
  const WCHAR* label;
  const WCHAR* name;
  const WCHAR* description;
  const WCHAR* tip;         // null: the description
};

// Gives the controls of `window` their texts; a row whose control is missing is left.
void ApplyControlHelp(HWND window, const ControlHelp* rows, size_t count);

template <size_t N>
void ApplyControlHelp(HWND window, const ControlHelp (&rows)[N]) {
  ApplyControlHelp(window, rows, N);
}

// A description (and tooltip) that follows the control's state, as its label changes.
void DescribeControl(HWND window, int id, const WCHAR* description);
