// Every outside service, recorded in the session log instead of performed, and answered
// from what the script queued (choosers, message boxes) or from virtual state (volume,
// run-at-time).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "ce_device.h"
#include "ce_modules.h"
#include "cestring.h"
#include "recorded_sleep.h"
#include "session.h"
#include "zone_rules.h"

namespace ce {
namespace {

using headless::Session;
using headless::TheSession;

std::string Utf8(LPCWSTR s) { return s ? ce_utf16_to_utf8(s) : std::string(); }
std::string Quoted(LPCWSTR s) { return s ? headless::QuoteText(Utf8(s)) : "null"; }

std::string Hex32(DWORD v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

std::string ColorText(COLORREF c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// The host file a device path leads to, so a log shows which install's system folder
// answered; nothing when it leads nowhere.
std::string HostFileNote(LPCWSTR file) {
  if (!file || !*file) return {};
  const std::string host = ResolveDevicePath(file);
  return host.empty() ? std::string() : " host=" + headless::QuoteText(host);
}

BOOL RecordPlaySound(LPCWSTR file, UINT flags) {
  TheSession().Record("sndPlaySoundW " + Quoted(file) + " " + std::to_string(flags) + HostFileNote(file));
  return TRUE;
}

MMRESULT RecordGetVolume(DWORD* volume) {
  Session& s = TheSession();
  s.Record("waveOutGetVolume " + Hex32(s.volume));
  if (!volume) return MMSYSERR_INVALPARAM;
  *volume = s.volume;
  return MMSYSERR_NOERROR;
}

MMRESULT RecordSetVolume(DWORD volume) {
  Session& s = TheSession();
  s.Record("waveOutSetVolume " + Hex32(volume));
  s.volume = volume;
  return MMSYSERR_NOERROR;
}

BOOL RecordShellExecute(SHELLEXECUTEINFOW* info) {
  if (!info) return FALSE;
  TheSession().Record("ShellExecuteEx " + (info->lpVerb ? Utf8(info->lpVerb) : std::string("null")) +
                      " " + Quoted(info->lpFile) + " " + Quoted(info->lpParameters));
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(33));  // > 32: started
  // A kept start gets a handle that names it in the log: the number of the start.
  static uintptr_t starts = 0;
  ++starts;
  info->hProcess = (info->fMask & SEE_MASK_NOCLOSEPROCESS) ? reinterpret_cast<HANDLE>(starts) : nullptr;
  return TRUE;
}

BOOL RecordTerminateProcess(HANDLE process, UINT exitCode) {
  TheSession().Record("TerminateProcess " + std::to_string(reinterpret_cast<uintptr_t>(process)) + " " +
                      std::to_string(exitCode));
  return process ? TRUE : FALSE;
}

BOOL RecordCloseHandle(HANDLE handle) {
  TheSession().Record("CloseHandle " + std::to_string(reinterpret_cast<uintptr_t>(handle)));
  return handle ? TRUE : FALSE;
}

// The virtual run-at-time service: one entry per program path, fired by `wait`.
std::string SystemTimeText(const SYSTEMTIME& t) {
  char when[48];
  std::snprintf(when, sizeof when, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond);
  return when;
}

BOOL RecordRunAppAtTime(LPCWSTR app, const SYSTEMTIME* time) {
  Session& s = TheSession();
  if (!time) {
    s.Record("CeRunAppAtTime " + Utf8(app) + " none");
    if (app) s.runAt.Remove(app);
    return app != nullptr;
  }
  const auto wall = headless::WallMsFromSystemTime(*time);
  s.Record("CeRunAppAtTime " + Utf8(app) + " " + SystemTimeText(*time) +
           (wall ? "" : " (refused: no such time)"));
  if (!app || !*app || !wall) return FALSE;
  s.runAt.Set(app, *wall);
  return TRUE;
}

// Printed in UTC, as asked, with the local time at which the virtual clock reaches it.
BOOL RecordRunAppAtUtcTime(LPCWSTR app, const SYSTEMTIME* time) {
  Session& s = TheSession();
  if (!time) return RecordRunAppAtTime(app, nullptr);
  const auto utc = headless::WallMsFromSystemTime(*time);
  std::string call = "CeRunAppAtUtcTime " + Utf8(app) + " " + SystemTimeText(*time) + " UTC";
  if (!utc) {
    s.Record(call + " (refused: no such time)");
    return FALSE;
  }
  const int64_t wall = LocalWallMsFromUtcMs(*utc);
  s.Record(call + " (local " + SystemTimeText(SystemTimeFromWallMs(wall)) + ")");
  if (!app || !*app) return FALSE;
  s.runAt.Set(app, wall);
  return TRUE;
}

// The virtual service keeps up unless the script stopped it.
BOOL RecordCheckRunAtService(LPCWSTR app) {
  Session& s = TheSession();
  s.Record("CeCheckRunAtService " + Utf8(app) + (s.runAtStopped ? " (the service is stopped)" : ""));
  return s.runAtStopped ? FALSE : TRUE;
}

void RecordKeyEvent(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "keybd_event 0x%02x %u %u %lu", vk, scan, flags,
                static_cast<unsigned long>(extra));
  TheSession().Record(buf);
}

// No display power control here: every escape, the support query included, says no.
int RecordDisplayEscape(int escape, int inSize, const char* in, int outSize, char* out) {
  std::string call = "ExtEscape " + std::to_string(escape);
  if (escape == QUERYESCSUPPORT && in && inSize >= static_cast<int>(sizeof(DWORD))) {
    DWORD asked = 0;
    std::memcpy(&asked, in, sizeof asked);
    call += " " + std::to_string(asked);
  } else {
    call += " in=" + std::to_string(inSize) + " out=" + std::to_string(outSize);
  }
  TheSession().Record(call);
  return 0;
}

int RecordMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Session& s = TheSession();
  s.Record("MessageBoxW " + Quoted(text) + " " + Quoted(caption) + " " + std::to_string(type));
  if (s.answers.empty()) return IDOK;
  const int answer = s.answers.front();
  s.answers.pop_front();
  return answer;
}

BOOL RecordOpenFileName(OPENFILENAMEW* ofn) {
  Session& s = TheSession();
  if (!ofn) return FALSE;
  std::string call = "GetOpenFileNameW " + Quoted(ofn->lpstrFile) + " -> ";
  if (s.files.empty()) {
    s.Record(call + "cancel (no answer queued)");
    return FALSE;
  }
  const headless::FileAnswer answer = s.files.front();
  s.files.pop_front();
  const std::u16string path = ce_utf8_to_utf16(answer.path);
  // A path that does not fit is refused, as the chooser does, rather than cut.
  if (answer.cancel || !ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
    s.Record(call + (answer.cancel ? "cancel" : headless::QuoteText(answer.path) + " (too long)"));
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), (path.size() + 1) * sizeof(char16_t));
  const size_t slash = path.find_last_of(u"\\/");
  const size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of(u'.');
  ofn->nFileOffset = static_cast<WORD>(nameStart);
  ofn->nFileExtension =
      static_cast<WORD>(dot == std::u16string::npos || dot < nameStart ? path.size() : dot + 1);
  s.Record(call + headless::QuoteText(answer.path));
  return TRUE;
}

BOOL RecordChooseColor(CHOOSECOLORW* cc) {
  Session& s = TheSession();
  if (!cc) return FALSE;
  std::string call = "ChooseColor " + ColorText(cc->rgbResult) + " -> ";
  if (s.colors.empty() || s.colors.front().cancel) {
    s.Record(call + (s.colors.empty() ? "cancel (no answer queued)" : "cancel"));
    if (!s.colors.empty()) s.colors.pop_front();
    return FALSE;
  }
  cc->rgbResult = s.colors.front().color;
  s.colors.pop_front();
  s.Record(call + ColorText(cc->rgbResult));
  return TRUE;
}

// The notifications up in this program, with the commands of their actions.
struct RecordedNotice {
  HWND sink;
  std::vector<int> actions;
};
std::map<uintptr_t, RecordedNotice>& RecordedNotices() {
  static std::map<uintptr_t, RecordedNotice> notices;
  return notices;
}

BOOL RecordShowAlarmNotice(const CE_ALARM_NOTICE* notice) {
  if (notice->dwFlags & CE_NOTICE_MISSED) {
    TheSession().Record("CeShowAlarmNotice " + Quoted(notice->pszTitle) + " " + Quoted(notice->pszText) + " missed");
    return TRUE;
  }
  std::string line = "CeShowAlarmNotice " + Quoted(notice->pszTitle) + " " + Quoted(notice->pszText);
  std::vector<int> offered;
  for (const CE_NOTICE_ACTION& action : notice->actions) {
    if (!action.pszLabel || !action.pszLabel[0]) continue;
    line += " action " + std::to_string(action.idCommand) + " " + Quoted(action.pszLabel);
    offered.push_back(action.idCommand);
  }
  if (notice->dwFlags & CE_NOTICE_QUIET) line += " quiet";
  TheSession().Record(line);
  RecordedNotices()[reinterpret_cast<uintptr_t>(notice->hwndSink)] = {notice->hwndSink, offered};
  return TRUE;
}

void RecordWithdrawAlarmNotice(HWND sink) {
  RecordedNotices().erase(reinterpret_cast<uintptr_t>(sink));
  TheSession().Record("CeWithdrawAlarmNotice");
}

std::vector<std::u16string> FixedFontFamilies() {
  // "@Fixedsys" is a vertical face: dialogs must leave it out of their lists.
  return {u"Tahoma", u"DejaVu Sans", u"DejaVu Serif", u"DejaVu Sans Mono", u"@Fixedsys"};
}

int FixedDpi() { return 96; }

// Scripts expect the English date and time forms whatever the machine's locale.
const char* EnglishTimeLocale() { return "C"; }

// Every instance runs in this process, where the window manager finds the running frame
// itself: there is never another process to reach.
HWND NoOtherInstance(LPCWSTR, LPCWSTR) { return nullptr; }
LRESULT SendToNoInstance(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL ForegroundNoInstance(HWND) { return FALSE; }
void PublishNothing(HWND, LPCWSTR, LPCWSTR) {}
void UnpublishNothing(HWND) {}

}  // namespace

void FillHeadlessServices(ServiceOps& s) {
  s.play_sound = RecordPlaySound;
  s.get_volume = RecordGetVolume;
  s.set_volume = RecordSetVolume;
  s.prepare_sound = [] {};  // the recorded sound needs no server
  s.shell_execute = RecordShellExecute;
  s.terminate_process = RecordTerminateProcess;
  s.close_handle = RecordCloseHandle;
  // CE_RUNAT=service leaves the run-at-time requests to the real service (the kill
  // tests look at its entries); the virtual one then fires nothing.
  const char* runAt = std::getenv("CE_RUNAT");
  if (!runAt || std::strcmp(runAt, "service") != 0) {
    s.run_app_at_time = RecordRunAppAtTime;
    s.run_app_at_utc_time = RecordRunAppAtUtcTime;
    s.check_run_at_service = RecordCheckRunAtService;
  }
  s.key_event = RecordKeyEvent;
  s.display_escape = RecordDisplayEscape;
  s.message_box = RecordMessageBox;
  s.open_file_name = RecordOpenFileName;
  s.choose_color = RecordChooseColor;
  s.font_families = FixedFontFamilies;
  s.logical_dpi = FixedDpi;
  s.time_locale = EnglishTimeLocale;
  s.find_instance = NoOtherInstance;
  s.send_to_instance = SendToNoInstance;
  s.foreground_instance = ForegroundNoInstance;
  s.publish_instance = PublishNothing;
  s.unpublish_instance = UnpublishNothing;
  s.show_alarm_notice = RecordShowAlarmNotice;
  s.withdraw_alarm_notice = RecordWithdrawAlarmNotice;
  headless::FillRecordedSleep(s);
}

}  // namespace ce

bool ce::headless::ChooseNoticeAction(int id) {
  for (const auto& [key, notice] : RecordedNotices())
    for (int offered : notice.actions)
      if (offered == id) return PostMessageW(notice.sink, WM_COMMAND, MAKEWPARAM(id, 0), 0) != FALSE;
  return false;
}
