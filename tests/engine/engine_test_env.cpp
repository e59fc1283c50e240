// The engine's test set-up: virtual clock driver, recording services, small fixtures.
#include "engine_test_env.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ce_wm.h"

namespace engine_test {
namespace {

// Stands in for the clock, sound, shell, display and dialogs around the engine, so tests run in
// virtual time and read back what was asked. ResetRecorder installs the driver and service
// functions. Each service adds a text line to g_recorder.calls and answers from fields the test
// has set. RunFor sets g_limit and pumps messages, while VirtualWait moves g_now from one deadline
// to the next and ends the run when nothing more is due. CreateEngineWindow has to come after
// ResetRecorder, which clears the window that receives the end-of-run message.
Recorder g_recorder;
// ResetRecorder leaves the clock alone, so time runs on from test to test and only differences
// mean anything.
int64_t g_now = 1000;
// Last instant of the current run, or -1 outside RunFor.
int64_t g_limit = -1;
bool g_expired = false;
HWND g_pumpWindow = nullptr;
constexpr UINT kRunEnded = WM_USER + 377;  // the engine window ignores it

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
  // Longer text is cut at 1199 characters and still terminated.
  char buffer[1200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  return buffer;
}

// Driver: virtual time moves only when the window manager waits or sleeps.
int64_t VirtualMonotonic() { return g_now; }
// Moves in step with the monotonic clock: at g_now 1000 it gives 1798000001000. The 64-bit factor
// keeps the product from overflowing an int.
int64_t VirtualWall() { return int64_t{1798000000} * 1000 + g_now; }
void VirtualSleep(uint32_t ms) { g_now += ms; }
void VirtualWait(int64_t deadline) {
  // The limit itself is included: RunFor(234) from 1000 still reaches a timer due at 1234. A
  // negative deadline means there is nothing to wait for and falls through to the end of the run.
  if (deadline >= 0 && g_limit >= 0 && deadline <= g_limit) {
    // A deadline already past must not turn the clock back.
    if (deadline > g_now) g_now = deadline;
    return;
  }
  // Nothing is due before the end of the run: the run ends there.
  if (g_limit >= 0 && g_limit > g_now) g_now = g_limit;
  g_expired = true;
  // The flag alone would not get RunFor out of GetMessageW; this message gives that call something
  // to return.
  if (g_pumpWindow) PostMessageW(g_pumpWindow, kRunEnded, 0, 0);
}
void WindowChanged(HWND, ce::WindowChange what) {
  if (what == ce::WindowChange::Foreground) ++g_recorder.foregroundRequests;
}

// Services: record, then answer as the test asked.
BOOL PlaySound(LPCWSTR file, UINT flags) {
  g_recorder.calls.push_back(Line("play %s %u", file ? Utf8(file).c_str() : "(none)", flags));
  // Compared exactly, letter case included, with the path as the engine passes it. A null file is
  // answered TRUE.
  return file && Utf8(file) == g_recorder.unplayable ? FALSE : TRUE;
}
MMRESULT GetVolume(DWORD* volume) {
  g_recorder.calls.push_back("getvolume");
  // The caller's variable stays untouched, as there is no volume to report.
  if (!g_recorder.volumeWorks) return MMSYSERR_NODRIVER;
  *volume = g_recorder.volume;
  return MMSYSERR_NOERROR;
}
MMRESULT SetVolume(DWORD volume) {
  // Logged before the failure check, so a refused attempt still shows in the record while the
  // stored volume stays as it was.
  g_recorder.calls.push_back("volume " + Hex(volume));
  if (!g_recorder.volumeWorks) return MMSYSERR_NODRIVER;
  g_recorder.volume = volume;
  return MMSYSERR_NOERROR;
}
BOOL ShellExecute(SHELLEXECUTEINFOW* info) {
  g_recorder.calls.push_back(Line("shell %s|%s|%s mask=0x%x show=%d owner=%d", Utf8(info->lpVerb).c_str(),
                                  Utf8(info->lpFile).c_str(), Utf8(info->lpParameters).c_str(),
                                  static_cast<unsigned>(info->fMask), info->nShow, info->hwnd != nullptr));
  // A kept start's handle is the number of the start.
  ++g_recorder.launches;
  // Only a successful start that asked for SEE_MASK_NOCLOSEPROCESS gets a handle. Failed starts
  // are counted too, so after one failure the next kept handle is 2, and later "terminate" and
  // "close" lines can be matched to their start.
  info->hProcess = g_recorder.shellResult && (info->fMask & SEE_MASK_NOCLOSEPROCESS)
                       ? reinterpret_cast<HANDLE>(static_cast<uintptr_t>(g_recorder.launches))
                       : nullptr;
  return g_recorder.shellResult;
}
BOOL TerminateProcessService(HANDLE process, UINT code) {
  g_recorder.calls.push_back(Line("terminate %u %u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(process)), code));
  return TRUE;
}
BOOL CloseHandleService(HANDLE handle) {
  g_recorder.calls.push_back(Line("close %u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle))));
  return TRUE;
}
BOOL RunAppAtTime(LPCWSTR app, const SYSTEMTIME* t) {
  // Answers TRUE whatever runAtResult says, so a test can make only the setting of a time fail.
  if (!t) {
    g_recorder.calls.push_back(Line("runat %s none", Utf8(app).c_str()));
    return TRUE;
  }
  g_recorder.calls.push_back(Line("runat %s %04u-%02u-%02u %02u:%02u:%02u", Utf8(app).c_str(), t->wYear,
                                  t->wMonth, t->wDay, t->wHour, t->wMinute, t->wSecond));
  return g_recorder.runAtResult;
}
// A real instant: the same line, marked UTC.
BOOL RunAppAtUtcTime(LPCWSTR app, const SYSTEMTIME* t) {
  // Without a time the line is the plain "none" one, with no UTC mark.
  if (!t) return RunAppAtTime(app, t);
  g_recorder.calls.push_back(Line("runat %s %04u-%02u-%02u %02u:%02u:%02u UTC", Utf8(app).c_str(), t->wYear,
                                  t->wMonth, t->wDay, t->wHour, t->wMinute, t->wSecond));
  return g_recorder.runAtResult;
}
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  g_recorder.calls.push_back(
      Line("messagebox %s|%s type=%u owner=%d", Utf8(text).c_str(), Utf8(caption).c_str(), type, owner != nullptr));
  // Answers at once, since a real modal box would stall the test.
  return IDOK;
}
int DisplayEscape(int escape, int inSize, const char* in, int outSize, char* out) {
  g_recorder.calls.push_back(Line("escape %d", escape));
  // Turned off, even the support query answers 0, as from a driver without power management.
  if (!g_recorder.powerEscapes) return 0;
  if (escape == QUERYESCSUPPORT) {
    int asked = 0;
    // Copied bytewise because a char buffer need not be aligned for an int.
    if (in && inSize >= static_cast<int>(sizeof(int))) std::memcpy(&asked, in, sizeof(int));
    return asked == SETPOWERMANAGEMENT || asked == GETPOWERMANAGEMENT ? 1 : 0;
  }
  if (escape == GETPOWERMANAGEMENT && out && outSize >= static_cast<int>(sizeof(VIDEO_POWER_MANAGEMENT))) {
    reinterpret_cast<VIDEO_POWER_MANAGEMENT*>(out)->PowerState = g_recorder.powerState;
    return 1;
  }
  if (escape == SETPOWERMANAGEMENT && in && inSize >= static_cast<int>(sizeof(VIDEO_POWER_MANAGEMENT))) {
    // Kept so that a later GETPOWERMANAGEMENT reads back the state just set.
    g_recorder.powerState = reinterpret_cast<const VIDEO_POWER_MANAGEMENT*>(in)->PowerState;
    return 1;
  }
  return 0;
}
BOOL OpenFileName(OPENFILENAMEW* ofn) {
  // This copies only the structure; its pointers still lead to the caller's buffers, which may be
  // gone when a test looks. The texts are therefore copied separately below.
  g_recorder.lastOpenFile = *ofn;
  g_recorder.lastInitialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : u"";
  g_recorder.lastTitle = ofn->lpstrTitle ? ofn->lpstrTitle : u"";
  g_recorder.lastFilter.clear();
  // The filter is a run of zero-terminated strings closed by an empty one. Each step skips a
  // string and its terminator, so "Wave", "*.wav" becomes "Wave|*.wav".
  for (const WCHAR* p = ofn->lpstrFilter; p && *p; p += wcslen(p) + 1) {
    if (!g_recorder.lastFilter.empty()) g_recorder.lastFilter += u'|';
    g_recorder.lastFilter += p;
  }
  g_recorder.calls.push_back("openfile");
  if (g_recorder.chooseFile.empty()) return FALSE;
  // One place is kept for the terminator: with nMaxFile 260 at most 259 characters are copied.
  std::u16string chosen = g_recorder.chooseFile.substr(0, ofn->nMaxFile - 1);
  std::copy(chosen.begin(), chosen.end(), ofn->lpstrFile);
  ofn->lpstrFile[chosen.size()] = 0;
  return TRUE;
}
BOOL ChooseColorService(CHOOSECOLORW* cc) {
  g_recorder.lastColor = *cc;
  // The 16 custom colours live in the caller's array, so they are copied while the call lasts.
  g_recorder.lastCustomColors.assign(cc->lpCustColors, cc->lpCustColors + 16);
  g_recorder.calls.push_back("choosecolor");
  if (!g_recorder.colorOk) return FALSE;
  cc->rgbResult = g_recorder.chooseColor;
  return TRUE;
}

// FALSE leaves every message to the default dialog handling.
INT_PTR CALLBACK EngineWindowProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

// Matches at position 0 only: "volume" finds "volume 0x11112222" but not "getvolume".
std::vector<std::string> Recorder::CallsStarting(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.rfind(prefix, 0) == 0) found.push_back(call);
  return found;
}

// Resetting assigns to the same object, so a reference obtained earlier stays valid and shows the
// new record.
Recorder& Recorded() { return g_recorder; }

void ResetRecorder() {
  g_recorder = Recorder{};
  g_limit = -1;
  g_expired = false;
  g_pumpWindow = nullptr;

  ce::DriverOps driver;
  driver.name = "engine-test";
  driver.monotonic_ms = VirtualMonotonic;
  driver.local_wall_ms = VirtualWall;
  driver.sleep_ms = VirtualSleep;
  driver.wait_events = VirtualWait;
  driver.window_changed = WindowChanged;
  ce::InstallDriver(driver);

  ce::ServiceOps services;
  services.play_sound = PlaySound;
  services.get_volume = GetVolume;
  services.set_volume = SetVolume;
  services.shell_execute = ShellExecute;
  services.terminate_process = TerminateProcessService;
  services.close_handle = CloseHandleService;
  services.run_app_at_time = RunAppAtTime;
  services.run_app_at_utc_time = RunAppAtUtcTime;
  services.message_box = MessageBox;
  services.display_escape = DisplayEscape;
  services.open_file_name = OpenFileName;
  services.choose_color = ChooseColorService;
  ce::InstallServices(services);
}

int64_t Now() { return g_now; }

// Dispatching a timer may set another one; it also runs if it falls due within the limit. Once
// nothing is left before the limit, VirtualWait sets g_expired and the loop ends.
void RunFor(int64_t ms) {
  g_limit = g_now + ms;
  g_expired = false;
  MSG msg;
  while (!g_expired && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
  // Covers a loop that ended early on WM_QUIT. The maximum keeps time that a VirtualSleep has
  // already carried past the limit.
  g_now = std::max(g_now, g_limit);
  g_limit = -1;
}

// Needs CE_ROOT in the environment and a path that starts with a separator, which parts the root
// from the first name.
void CreateDeviceFile(const std::string& devicePath) {
  std::string path = std::getenv("CE_ROOT");
  for (char c : devicePath) {
    // At each separator the path so far is made a folder: "/Storage/Wake.WAV" makes the root, then
    // Storage. A folder that already exists just makes mkdir fail, which does no harm.
    if (c == '\\' || c == '/') {
      ::mkdir(path.c_str(), 0700);
      path += '/';
    } else {
      path += c;
    }
  }
  // Four bytes are enough, as the recording player never opens the file.
  std::ofstream(path) << "RIFF";
}

std::string Utf8(const std::u16string& s) { return ce_utf16_to_utf8(s); }
std::string Utf8(const WCHAR* s) { return s ? ce_utf16_to_utf8(s) : std::string(); }
// Always eight upper-case digits, so tests can compare volumes as text.
std::string Hex(DWORD value) { return Line("0x%08X", static_cast<unsigned>(value)); }

HWND CreateEngineWindow() {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  static const DialogItemTemplate kItems[] = {
      {1069, u"BUTTON", kChild | BS_PUSHBUTTON, 0, 5, 5, 40, 12, u"Stop Alarm"},
      {1015, u"BUTTON", kChild | BS_PUSHBUTTON, 0, 50, 5, 40, 12, u"Snooze"},
      {1018, u"EDIT", kChild | ES_AUTOHSCROLL, 0, 5, 20, 130, 12, u""},
      {1008, u"EDIT", kChild | ES_AUTOHSCROLL, 0, 5, 35, 130, 12, u""},
      {1013, u"EDIT", kChild | ES_AUTOHSCROLL, 0, 5, 50, 130, 12, u""},
      {1023, u"EDIT", kChild | ES_AUTOHSCROLL, 0, 5, 65, 130, 12, u""},
      {1019, u"COMBOBOX", kChild | CBS_DROPDOWNLIST, 0, 5, 80, 48, 100, nullptr},
      {1009, u"COMBOBOX", kChild | CBS_DROPDOWNLIST, 0, 5, 95, 48, 100, nullptr},
      {1014, u"COMBOBOX", kChild | CBS_DROPDOWNLIST, 0, 5, 110, 48, 100, nullptr},
      {1024, u"COMBOBOX", kChild | CBS_DROPDOWNLIST, 0, 5, 125, 48, 100, nullptr},
      {1054, u"EDIT", kChild | ES_AUTOHSCROLL, 0, 5, 140, 130, 10, u""},
      {1033, u"EDIT", kChild | ES_AUTOHSCROLL, 0, 5, 152, 130, 10, u""},
  };
  static const DialogTemplate kTemplate = {
      WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 140, 170, u"Engine", 8, u"System",
      kItems, static_cast<int>(sizeof(kItems) / sizeof(kItems[0]))};
  HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &kTemplate, nullptr,
                                         EngineWindowProc, 0);
  static const int kLists[] = {1019, 1009, 1014, 1024};
  // The position in the list is the volume mode: None 0, Minimum 1, Maximum 2, Fade-in 3, Get Now
  // 4, then level n at 5 + n. Mode 12 is thus level 7, and the last, 25, is level 20.
  for (int list : kLists) {
    // Index -1 appends, which keeps this order.
    for (const char16_t* item : {u"None", u"Minimum", u"Maximum", u"Fade-in", u"Get Now"})
      SendDlgItemMessageW(hwnd, list, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    for (int level = 0; level <= 20; ++level) {
      WCHAR text[8];
      wsprintfW(text, u"%d", level);
      SendDlgItemMessageW(hwnd, list, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    }
  }
  // The window created last receives the end-of-run message.
  g_pumpWindow = hwnd;
  return hwnd;
}

// The record's file, player and module texts are pointers into this object's own buffers, so a
// copied TestSettings would still point into the first one.
TestSettings::TestSettings() {
  for (int c = 0; c < ALARM_CHANNELS; ++c) {
    // File names count from 1 and channels from 0: channel 2 has alarm3.wav.
    wsprintfW(files[c], u"\\windows\\alarm%d.wav", c + 1);
    s.AlarmFile[c] = files[c];
    s.AlarmIntervalMin[c] = 5;
  }
  SetPlayer(u"\\windows\\wmplayer.exe %1");
  s.ExternalPlayer = player;
  wcscpy(modulePath, u"\\usr\\bin\\ticora");
  s.ModulePath = modulePath;
  s.AlarmMaxVolume = 0xFFFFFFFF;
  s.AlarmMinVolume = 0x0CCC0CCC;
  s.AlarmLengthSec = 50;
  s.AlarmMaxRepeat = 25;
  s.AlarmFadeinSec = 30;
  s.VolumePersistent = 1;
  s.ForegroundBack = 1;
}

// Overwrites the buffer the record already points to, so s.AlarmFile needs no new assignment.
void TestSettings::SetFile(int channel, const std::u16string& file) {
  wcscpy(files[channel], file.c_str());
}
void TestSettings::SetPlayer(const std::u16string& text) { wcscpy(player, text.c_str()); }

}  // namespace engine_test
