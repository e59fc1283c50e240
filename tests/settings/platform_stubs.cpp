/*
 * Answers the settings code's platform calls from one shared record, gStubs: a test sets the
 * volume and result code there beforehand and reads the logged brushes and call counts afterwards.
 * Assigning a fresh StubCalls starts a new log. The two clock functions do not use the record;
 * they convert the real time to local time or UTC.
 */
#include "platform_stubs.h"

#include <ctime>

StubCalls gStubs;

HBRUSH CreateSolidBrush(COLORREF color) {
  gStubs.brushColours.push_back(color);
  // The size is read after the push, so handles run 0x4004, 0x4008 and so on: never null, and
  // distinct until the log is reset.
  return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x4000 + 4 * gStubs.brushColours.size()));
}

BOOL DeleteObject(HGDIOBJ object) {
  gStubs.deleted.push_back(object);
  return TRUE;
}

MMRESULT waveOutGetVolume(HWAVEOUT, LPDWORD volume) {
  ++gStubs.waveCalls;
  // On failure the caller's variable stays untouched.
  if (gStubs.waveResult == MMSYSERR_NOERROR) *volume = gStubs.waveVolume;
  return gStubs.waveResult;
}

namespace {
SYSTEMTIME SystemTimeOf(const std::tm& t) {
  return SYSTEMTIME{static_cast<WORD>(t.tm_year + 1900), static_cast<WORD>(t.tm_mon + 1),
                   static_cast<WORD>(t.tm_wday), static_cast<WORD>(t.tm_mday),
                   static_cast<WORD>(t.tm_hour), static_cast<WORD>(t.tm_min),
                   static_cast<WORD>(t.tm_sec), 0};
}
}  // namespace

void GetLocalTime(LPSYSTEMTIME st) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  *st = SystemTimeOf(t);
}

void GetSystemTime(LPSYSTEMTIME st) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  *st = SystemTimeOf(t);
}

int MessageBoxW(HWND, LPCWSTR, LPCWSTR, UINT) {
  ++gStubs.messageBoxes;
  return IDOK;
}

// The programs' descriptions name their panels' procedures; the records never open a panel.
namespace ticora {
INT_PTR CALLBACK TimerPanelProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
}  // namespace ticora
namespace belvan {
INT_PTR CALLBACK ClockPanelProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
}  // namespace belvan
