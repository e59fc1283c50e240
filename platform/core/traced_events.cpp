// The core's texts of traced events.
#include "traced_events.h"

#include <cstdio>

#include "cestring.h"

namespace ce {
namespace {

// Formats the one-line trace texts for window messages, sounds, run-at entries and alarm notices.
// The functions have no effect beyond the string they return; for the last three the caller passes
// in the outcome, which picks the ending. Handles and UTF-16 strings go through WindowText and
// Quoted, so they look the same in these lines.
std::string WindowText(HWND hwnd) {
  char text[32];
  // Nine characters, up to 16 hex digits and the terminator make 26, so 32 holds any handle.
  std::snprintf(text, sizeof text, "window 0x%llx", static_cast<unsigned long long>(HandleValue(hwnd)));
  return text;
}

std::string Quoted(LPCWSTR text) { return TraceQuoted(ce_utf16_to_utf8(text)); }

}  // namespace

std::string MessageText(const Window* window, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::string text = "no window";
  if (window)
    text = WindowText(window->hwnd) + " (" + ce_utf16_to_utf8(window->className) + ", id " +
           std::to_string(window->id) + ")";
  return text + " " + MessageName(msg) + " " + MessageParameters(msg, wParam, lParam);
}

std::string SoundText(LPCWSTR file, UINT flags, BOOL played) {
  // A null file is the request to stop, so it is settled before the flags or the name are looked
  // at; `played` does not show in it.
  if (!file) return "stopped";
  // A sound in memory is bytes, not a name.
  std::string text = (flags & SND_MEMORY) ? std::string("a sound in memory") : Quoted(file);
  text += (flags & SND_ASYNC) ? " async" : " sync";
  if (flags & SND_LOOP) text += " loop";
  if (flags & SND_NODEFAULT) text += " nodefault";
  if (!played) return text + ": cannot be played";
  return text + ((flags & SND_ASYNC) ? ": started" : ": played");
}

std::string RunAtText(LPCWSTR app, const SYSTEMTIME* time, const char* zone, BOOL done) {
  if (!time) return "entry of " + Quoted(app) + " removed" + (done ? "" : ": failed");
  char when[64];
  // Seven WORDs of five digits, their separators, "local" and the terminator would take 48 bytes,
  // so even an invalid time fits.
  std::snprintf(when, sizeof when, "%04u-%02u-%02u %02u:%02u:%02u.%03u %s", time->wYear, time->wMonth, time->wDay,
                time->wHour, time->wMinute, time->wSecond, time->wMilliseconds, zone);
  return "entry " + Quoted(app) + " at " + when + (done ? ": stored" : ": failed");
}

std::string NoticeText(const CE_ALARM_NOTICE& notice, BOOL shown) {
  std::string text = "shown for " + WindowText(notice.hwndSink) + " " + Quoted(notice.pszTitle) + " " +
                     Quoted(notice.pszText);
  // The action array has a fixed size; a slot with a null or empty label is left out.
  for (const CE_NOTICE_ACTION& action : notice.actions)
    if (action.pszLabel && action.pszLabel[0])
      text += " action " + std::to_string(action.idCommand) + " " + Quoted(action.pszLabel);
  if (notice.dwFlags & CE_NOTICE_QUIET) text += " quiet";
  if (notice.dwFlags & CE_NOTICE_MISSED) text += " missed";
  return shown ? text : text + ": not shown";
}

}  // namespace ce
