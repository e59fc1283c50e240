// The core's texts of traced events: a message, a sound, a run-at-time entry, a notice.
#pragma once

#include "ce_trace.h"
#include "wm_internal.h"

namespace ce {

// A message number by the name the layer gives it ("WM_TIMER", "WM_USER+200"), else hex.
std::string MessageName(UINT msg);
// A message's parameters: WM_COMMAND's id, code and control and WM_TIMER's id spelled
// out, any other message's wParam and lParam in hex.
std::string MessageParameters(UINT msg, WPARAM wParam, LPARAM lParam);
// "window 0x1c (Button, id 1032) WM_COMMAND id 1032 code 0 control 0x3c"; a message of no
// window (a thread's) says "no window".
std::string MessageText(const Window* window, UINT msg, WPARAM wParam, LPARAM lParam);
// What sndPlaySoundW did: "stopped", or the file, its flags and whether it played.
std::string SoundText(LPCWSTR file, UINT flags, BOOL played);
// A run-at-time request: "entry PATH at 2026-12-22 07:05:01.000 UTC: stored", or the
// entry's removal when `time` is null.
std::string RunAtText(LPCWSTR app, const SYSTEMTIME* time, const char* zone, BOOL done);
// A notice asked for: its window, title, text and action, and whether the desktop took it.
std::string NoticeText(const CE_ALARM_NOTICE& notice, BOOL shown);

}  // namespace ce
