// The public calls that reach outside services: thin wrappers over Services().
#include "wm_internal.h"

#include <algorithm>
#include <cinttypes>

#include "traced_events.h"

using namespace ce;

namespace {

// The notifications that are up, as the program gave them: a stop with nothing sounding
// withdraws nothing, and a note of the layer's is added to each one shown again. While a
// ringing one is up an alarm sounds, and the system is kept awake; a quiet one (a channel
// snoozing) holds nothing.
struct ShownNotice {
  uintptr_t sink;
  HWND hwndSink;
  std::u16string title, text;
  DWORD flags;
  int actionIds[CE_NOTICE_ACTIONS];
  std::u16string actionLabels[CE_NOTICE_ACTIONS];
};

std::u16string TextOr(LPCWSTR text) { return text ? text : u""; }

ShownNotice CopyOf(const CE_ALARM_NOTICE& notice) {
  ShownNotice shown{HandleValue(notice.hwndSink), notice.hwndSink, TextOr(notice.pszTitle),
                    TextOr(notice.pszText), notice.dwFlags, {}, {}};
  for (int i = 0; i < CE_NOTICE_ACTIONS; ++i) {
    shown.actionIds[i] = notice.actions[i].idCommand;
    shown.actionLabels[i] = TextOr(notice.actions[i].pszLabel);
  }
  return shown;
}

std::vector<ShownNotice>& ShownNotices() {
  static std::vector<ShownNotice> notices;
  return notices;
}

std::u16string& NoticeNote() {
  static std::u16string note;
  return note;
}

BOOL ShowWithNote(const ShownNotice& shown) {
  const std::u16string text = NoticeNote().empty() ? shown.text : shown.text + u"\n" + NoticeNote();
  CE_ALARM_NOTICE notice{shown.hwndSink, shown.title.c_str(), text.c_str(), shown.flags, {}};
  for (int i = 0; i < CE_NOTICE_ACTIONS; ++i)
    notice.actions[i] = CE_NOTICE_ACTION{shown.actionIds[i], shown.actionLabels[i].c_str()};
  const BOOL taken = Services().show_alarm_notice(&notice);
  CE_TRACE(Notify, "%s", NoticeText(notice, taken).c_str());
  return taken;
}

std::vector<ShownNotice>::iterator FindShown(uintptr_t sink) {
  return std::find_if(ShownNotices().begin(), ShownNotices().end(),
                      [sink](const ShownNotice& n) { return n.sink == sink; });
}

// The sleep lock follows the ringing notices: taken with the first, let go with the last,
// also when a ringing notice is replaced by a quiet one.
void KeepAwakeWhileRinging() {
  static bool held = false;
  const bool ringing = std::any_of(ShownNotices().begin(), ShownNotices().end(),
                                   [](const ShownNotice& n) { return !(n.flags & CE_NOTICE_QUIET); });
  if (ringing == held) return;
  held = ringing;
  Services().keep_system_awake(ringing);
}

}  // namespace

BOOL sndPlaySoundW(LPCWSTR file, UINT flags) {
  const BOOL played = Services().play_sound(file, flags);
  CE_TRACE(Sound, "%s", SoundText(file, flags, played).c_str());
  return played;
}

MMRESULT waveOutGetVolume(HWAVEOUT, LPDWORD volume) {
  // The pointer is checked here, before the service is asked to write through it.
  if (!volume) return MMSYSERR_INVALPARAM;
  return Services().get_volume(volume);
}

MMRESULT waveOutSetVolume(HWAVEOUT, DWORD volume) {
  CE_TRACE(Sound, "volume set 0x%08x (left 0x%04x, right 0x%04x)", volume, LOWORD(volume), HIWORD(volume));
  return Services().set_volume(volume);
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFOW info) {
  if (!info) return FALSE;
  return Services().shell_execute(info);
}

BOOL TerminateProcess(HANDLE process, DWORD exitCode) { return Services().terminate_process(process, exitCode); }

BOOL CloseHandle(HANDLE handle) { return Services().close_handle(handle); }

BOOL CeRunAppAtTime(LPCWSTR appName, const SYSTEMTIME* time) {
  if (!appName) return FALSE;
  const BOOL done = Services().run_app_at_time(appName, time);
  CE_TRACE(RunAt, "%s", RunAtText(appName, time, "local", done).c_str());
  return done;
}

BOOL CeRunAppAtUtcTime(LPCWSTR appName, const SYSTEMTIME* utcTime) {
  if (!appName) return FALSE;
  const BOOL done = Services().run_app_at_utc_time(appName, utcTime);
  CE_TRACE(RunAt, "%s", RunAtText(appName, utcTime, "UTC", done).c_str());
  return done;
}

BOOL CeCheckRunAtService(LPCWSTR appName) {
  if (!appName) return FALSE;
  return Services().check_run_at_service(appName);
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra) { Services().key_event(vk, scan, flags, extra); }

int ExtEscape(HDC, int escape, int inSize, const char* in, int outSize, char* out) {
  return Services().display_escape(escape, inSize, in, outSize, out);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  // Null text or caption becomes an empty string, so the service is not handed a null for either.
  return Services().message_box(owner, text ? text : u"", caption ? caption : u"", type);
}

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) {
  // The chosen path needs a caller's buffer with room in it, so a missing or zero-sized one fails
  // before any dialog is asked for.
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  return Services().open_file_name(ofn);
}

BOOL ChooseColor(LPCHOOSECOLORW cc) {
  if (!cc) return FALSE;
  return Services().choose_color(cc);
}

int EnumFontFamiliesW(HDC, LPCWSTR family, FONTENUMPROCW proc, LPARAM lParam) {
  if (!proc) return 0;
  // Stays 1 when no family matches; otherwise the result is what the callback last returned, and a
  // 0 from it ends the enumeration.
  int last = 1;
  for (const std::u16string& name : Services().font_families()) {
    // A null family lists all the names; a given one is compared without regard to case.
    if (family && !SameTextNoCase(name, family)) continue;
    LOGFONTW lf{};
    // Every family is reported with the same fixed measures; they are not taken from the font.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The structure is zeroed and one place is left over, so a name that is too long is cut but
    // still terminated.
    name.copy(lf.lfFaceName, LF_FACESIZE - 1);
    TEXTMETRICW tm{};
    tm.tmHeight = 13;
    tm.tmWeight = FW_NORMAL;
    last = proc(&lf, &tm, TRUETYPE_FONTTYPE, lParam);
    if (!last) break;
  }
  return last;
}

BOOL CeShowAlarmNotice(const CE_ALARM_NOTICE* notice) {
  if (!notice || !FindWindowRecord(notice->hwndSink)) return FALSE;
  // Told once and left to the person: not kept with the sounding alarms' notices, so no
  // stop withdraws it, no note of the sound is added to it and it holds no sleep lock.
  if (notice->dwFlags & CE_NOTICE_MISSED) {
    const BOOL taken = Services().show_alarm_notice(notice);
    CE_TRACE(Notify, "%s", NoticeText(*notice, taken).c_str());
    return taken;
  }
  ShownNotice shown = CopyOf(*notice);
  auto it = FindShown(shown.sink);
  if (it == ShownNotices().end()) it = ShownNotices().insert(it, std::move(shown));
  else *it = std::move(shown);
  // The machine is held before the person is told, so no sleep falls between.
  KeepAwakeWhileRinging();
  return ShowWithNote(*it);
}

BOOL CeWithdrawAlarmNotice(HWND hwndSink) {
  auto it = FindShown(HandleValue(hwndSink));
  if (it == ShownNotices().end()) return FALSE;
  ShownNotices().erase(it);
  CE_TRACE(Notify, "withdrawn for window 0x%" PRIxPTR, HandleValue(hwndSink));
  Services().withdraw_alarm_notice(hwndSink);
  KeepAwakeWhileRinging();
  return TRUE;
}

void ce::SetAlarmNoticeNote(const std::u16string& note) {
  if (note == NoticeNote()) return;
  NoticeNote() = note;
  for (const ShownNotice& shown : ShownNotices())
    if (FindWindowRecord(shown.hwndSink)) ShowWithNote(shown);
}
