// The contracts between the window manager and the rest of the layer:
//  - DriverOps: what a display driver does (show windows, wait for input, the clock);
//  - ServiceOps: every outside service the programs reach (sound, volume, shell,
//    run-at-time, keep-awake, display power, choosers, message box, fonts, other instances,
//    desktop notifications, the system's sleep).
// A driver or service module fills the entries it supports; ce::InstallDriver fills the
// rest with defaults once, so callers never test for null.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "notify.h"
#include "windows.h"

namespace ce {

// What changed on a window, told to the driver so it can show it again.
enum class WindowChange {
  Created,    // the window exists (children are created after their parent)
  Destroyed,  // about to be freed; its handle is still readable during the call
  Text,       // window text or combo edit text
  State,      // check state, selection, items, menu-bar buttons, menu check marks
  Enabled,
  Visible,
  Font,
  Geometry,
  Redraw,     // colours or brushes may have changed (InvalidateRect, UpdateWindow)
  Foreground, // asked to come forward
  Help,       // name, description or tooltip (CeSetControlHelp)
};

struct DriverOps {
  const char* name = "";
  // Called once before WinMain; false when the driver cannot run (no display...).
  // It may print why on standard error.
  bool (*init)(int argc, char** argv) = nullptr;
  void (*shutdown)() = nullptr;
  // Runs the program: the driver calls run_program(commandLine) for each start it makes.
  // The default calls it once with the process's command line and returns its result.
  int (*run)(int (*run_program)(const std::u16string& commandLine)) = nullptr;

  void (*window_changed)(HWND hwnd, WindowChange what) = nullptr;

  // Blocks until input was delivered to the core, a watched descriptor is ready,
  // wake() was called, or the monotonic clock reached `deadline_ms` (-1: no deadline).
  void (*wait_events)(int64_t deadline_ms) = nullptr;
  void (*wake)() = nullptr;
  // The earliest timer on a real instant is now due at `utc_ms` (ms since 1970 UTC; -1:
  // none). A wait must also end when the real clock reaches it, though the monotonic
  // deadline it was given stood still while the machine slept, or the clock was set. The
  // default, for drivers on the real clocks, is a timer on the real-time clock watched
  // like any descriptor.
  void (*wake_at_utc)(int64_t utc_ms) = nullptr;

  // Clocks: monotonic milliseconds (timers, GetTickCount), the local wall time in
  // milliseconds since 1970-01-01 00:00 local (as if local time were UTC), and the real
  // instant in milliseconds since 1970-01-01 00:00 UTC.
  int64_t (*monotonic_ms)() = nullptr;
  int64_t (*local_wall_ms)() = nullptr;
  int64_t (*utc_wall_ms)() = nullptr;
  void (*sleep_ms)(uint32_t ms) = nullptr;
};

struct ServiceOps {
  // Sound and volume.
  BOOL (*play_sound)(LPCWSTR file, UINT flags) = nullptr;
  MMRESULT (*get_volume)(DWORD* volume) = nullptr;
  MMRESULT (*set_volume)(DWORD volume) = nullptr;
  // Begins the connection to the sound server without waiting for it, so the first sound or
  // volume read finds it made; a driver calls it once its first frame is on the screen.
  void (*prepare_sound)() = nullptr;
  // Shell.
  BOOL (*shell_execute)(SHELLEXECUTEINFOW* info) = nullptr;
  // A process handle from shell_execute (SEE_MASK_NOCLOSEPROCESS): ended, and let go.
  BOOL (*terminate_process)(HANDLE process, UINT exitCode) = nullptr;
  BOOL (*close_handle)(HANDLE handle) = nullptr;
  BOOL (*run_app_at_time)(LPCWSTR app, const SYSTEMTIME* time) = nullptr;  // local wall time
  BOOL (*run_app_at_utc_time)(LPCWSTR app, const SYSTEMTIME* utcTime) = nullptr;
  BOOL (*check_run_at_service)(LPCWSTR app) = nullptr;  // a wake-up of `app` never came
  void (*key_event)(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extra) = nullptr;
  int (*display_escape)(int escape, int inSize, const char* in, int outSize, char* out) = nullptr;
  // Choosers and message box.
  int (*message_box)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) = nullptr;
  BOOL (*open_file_name)(OPENFILENAMEW* ofn) = nullptr;
  BOOL (*choose_color)(CHOOSECOLORW* cc) = nullptr;
  // Fonts, screen and locale. `time_locale` names the locale of the date and time formats
  // (for newlocale), or is "C" for the English forms; asked once, at the first format.
  std::vector<std::u16string> (*font_families)() = nullptr;
  int (*logical_dpi)() = nullptr;
  const char* (*time_locale)() = nullptr;
  // Other instances of this program (FindWindowW across processes). `find_instance`
  // returns a proxy HWND for a running instance with that class and title, or nullptr;
  // `send_to_instance` delivers a message to it and waits for the answer.
  HWND (*find_instance)(LPCWSTR className, LPCWSTR title) = nullptr;
  LRESULT (*send_to_instance)(HWND proxy, UINT msg, WPARAM wParam, LPARAM lParam) = nullptr;
  BOOL (*foreground_instance)(HWND proxy) = nullptr;
  // Called once the program's first top-level window with this class and title exists,
  // so that other instances can find it.
  void (*publish_instance)(HWND hwnd, LPCWSTR className, LPCWSTR title) = nullptr;
  void (*unpublish_instance)(HWND hwnd) = nullptr;
  // The desktop notification of a sounding alarm and the window's urgency; the core calls
  // `withdraw_alarm_notice` only for a sink whose notice is up.
  BOOL (*show_alarm_notice)(const CE_ALARM_NOTICE* notice) = nullptr;
  void (*withdraw_alarm_notice)(HWND sink) = nullptr;
  // The system's sleep. `keep_system_awake(true)` keeps the machine from suspending or
  // going idle until `keep_system_awake(false)`; the core holds it while an alarm notice is
  // up. While `watch_system_sleep(true)` holds, the service calls SystemSuspending before a
  // suspend, waiting for it, and SystemResumed after the resume; the core watches while
  // the program has a top-level window.
  void (*keep_system_awake)(bool hold) = nullptr;
  void (*watch_system_sleep)(bool watch) = nullptr;
};

// Register the driver and services to use. Entries left null get the defaults
// (real services where the layer has them, quiet failures otherwise).
void InstallDriver(const DriverOps& driver);
void InstallServices(const ServiceOps& services);
const DriverOps& Driver();
const ServiceOps& Services();

// Descriptor watching for the services that talk to other processes: the driver's
// wait_events returns when one is readable, and the core runs its callback then.
void WatchDescriptor(int fd, std::function<void()> onReadable);
void UnwatchDescriptor(int fd);
// The descriptors being watched, for the driver's wait (poll) and its dispatch.
std::vector<int> WatchedDescriptors();
void DescriptorReadable(int fd);
// The monotonic time the earliest timer is due (-1: none runs), for a driver that serves
// the timers from an event loop of its own while the core's wait cannot return.
int64_t NextTimerDueMs();

// The driver drew the program's first frame (a driver that draws none says so at its
// start): the messages CePostAfterFirstFrame held are posted now, and later ones at once.
void FirstFrameShown();

// The system is about to suspend, or has resumed: every top-level window is sent
// WM_POWERBROADCAST with PBT_APMSUSPEND or PBT_APMRESUMEAUTOMATIC, so the program has
// acted (a ringing alarm stopped, its instants looked at) when these return.
void SystemSuspending();
void SystemResumed();

// A line the layer adds under the text of every alarm notice while it holds (an alarm that
// cannot be heard); the notices up are shown again with it. Empty takes it away.
void SetAlarmNoticeNote(const std::u16string& note);

// Ending on SIGTERM, SIGHUP or SIGINT as the program's Exit does: WatchEndSignals (once per
// process, again in a forked child) installs the handler and watches its pipe. Once a signal
// came, EndRequested is true: every modal loop cancels itself when it next has control, and
// the outermost GetMessageW posts WM_CLOSE to the top-level windows (CloseWindowsAtEnd).
// A driver's own modal loop holds a ModalLoopScope so the windows under it are left alone
// until it has ended.
void WatchEndSignals();
bool EndRequested();
int EndSignal();  // the signal's number, 0 before one came
void CloseWindowsAtEnd();
struct ModalLoopScope {
  ModalLoopScope();
  ~ModalLoopScope();
  ModalLoopScope(const ModalLoopScope&) = delete;
  ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

// A word for the person at the start: `text` is asked once, when the program's window is up
// and the outermost loop waits, and a text it gives is shown in a box (MessageBoxW with
// MB_ICONEXCLAMATION).
void SayOnceShown(std::u16string (*text)(), const std::u16string& caption);

// A one-shot timer of window `hwnd` (or of the thread, as SetTimer) that posts its
// WM_TIMER when the real clock reaches `utc_ms`, counting the time the machine slept and
// following a clock set; it replaces a timer of the same id, and KillTimer removes it.
UINT_PTR SetTimerAtUtcMs(HWND hwnd, UINT_PTR id, int64_t utc_ms, TIMERPROC proc);

// The program's resource table (FindResourceW, LoadStringW...); none until installed.
// The program's entry installs it (program_entry.h); tests with resources install theirs.
void InstallResources(const ResourceTable& table);

}  // namespace ce
