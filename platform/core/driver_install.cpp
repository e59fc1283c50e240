// The installed driver and services, with the defaults filled once at installation
// so that callers never test for a missing entry.
#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "wm_internal.h"
#include "zone_rules.h"

namespace ce {
namespace {

int64_t RealMonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t RealUtcWallMs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Local wall time as if local time were UTC: the UTC instant plus the zone's offset. A
// zone changed while we run (a new /etc/localtime) counts from the next reading on.
int64_t RealLocalWallMs() {
  ReloadTimeZoneIfChanged();
  return LocalWallMsFromUtcMs(RealUtcWallMs());
}

// A driver that keeps its own local wall clock (a virtual one) has its instants by the
// host's zone rules.
int64_t UtcOfDriversLocalWallMs() { return UtcMsFromLocalWallMs(Driver().local_wall_ms()); }

void RealSleepMs(uint32_t ms) {
  timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

std::map<int, std::function<void()>>& Watches() {
  static std::map<int, std::function<void()>> watches;
  return watches;
}

// Waits on the watched descriptors until one is readable or the deadline passes.
void PollWaitEvents(int64_t deadline_ms) {
  std::vector<pollfd> fds;
  for (int fd : WatchedDescriptors()) fds.push_back(pollfd{fd, POLLIN, 0});
  int timeout = -1;
  if (deadline_ms >= 0) {
    int64_t left = deadline_ms - Driver().monotonic_ms();
    timeout = left <= 0 ? 0 : left > 1000000 ? 1000000 : int(left);
  }
  if (fds.empty() && timeout < 0) {
    // Nothing can ever arrive: do not spin, but do not hang forever either.
    timeout = 1000;
  }
  int n = poll(fds.data(), fds.size(), timeout);
  if (n <= 0) return;
  for (const pollfd& p : fds)
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) DescriptorReadable(p.fd);
}

bool DefaultInit(int, char**) { return true; }
void DefaultShutdown() {}
void DefaultWindowChanged(HWND, WindowChange) {}
void DefaultWake() {}
void NoRealInstantWake(int64_t) {}

// The handheld's command line is the text after the program path; the default run
// reads it from the process itself, joined with single blanks.
std::u16string ProcessCommandLine() {
  std::FILE* f = std::fopen("/proc/self/cmdline", "rb");
  if (!f) return {};
  std::string all;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
  std::fclose(f);
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  std::string joined;
  for (size_t i = 1; i < args.size(); ++i) {
    if (i > 1) joined += ' ';
    joined += args[i];
  }
  return ce_utf8_to_utf16(joined);
}

int DefaultRun(int (*run_program)(const std::u16string&)) { return run_program(ProcessCommandLine()); }

DriverOps& InstalledDriver() {
  static DriverOps ops = [] {
    DriverOps d;
    d.name = "none";
    return d;
  }();
  return ops;
}

ServiceOps& InstalledServices() {
  static ServiceOps ops;
  return ops;
}

bool g_driverFilled = false;
bool g_servicesFilled = false;

template <typename F>
void FillDefault(F*& entry, F* fallback) {
  if (!entry) entry = fallback;
}

void FillDriverDefaults(DriverOps& d) {
  if (!d.name) d.name = "";
  FillDefault(d.init, DefaultInit);
  FillDefault(d.shutdown, DefaultShutdown);
  FillDefault(d.run, DefaultRun);
  FillDefault(d.window_changed, DefaultWindowChanged);
  FillDefault(d.wait_events, PollWaitEvents);
  FillDefault(d.wake, DefaultWake);
  // A driver with clocks of its own reckons its real instants on them: the monotonic
  // deadline of its wait is exact there.
  const bool realClocks = !d.monotonic_ms && !d.local_wall_ms && !d.utc_wall_ms;
  FillDefault(d.wake_at_utc, realClocks ? WakeAtRealInstant : NoRealInstantWake);
  FillDefault(d.monotonic_ms, RealMonotonicMs);
  FillDefault(d.utc_wall_ms, d.local_wall_ms ? UtcOfDriversLocalWallMs : RealUtcWallMs);
  FillDefault(d.local_wall_ms, RealLocalWallMs);
  FillDefault(d.sleep_ms, RealSleepMs);
}

// Quiet failures: the programs carry on as they would without the service.
BOOL NoPlaySound(LPCWSTR, UINT) { return FALSE; }
MMRESULT NoGetVolume(DWORD*) { return MMSYSERR_NODRIVER; }
void NoPrepareSound() {}
MMRESULT NoSetVolume(DWORD) { return MMSYSERR_NODRIVER; }
BOOL NoShellExecute(SHELLEXECUTEINFOW*) { return FALSE; }
BOOL NoTerminateProcess(HANDLE, UINT) { return FALSE; }
BOOL NoCloseHandle(HANDLE) { return FALSE; }
BOOL NoRunAppAtTime(LPCWSTR, const SYSTEMTIME*) { return FALSE; }
BOOL NoRunAtService(LPCWSTR) { return FALSE; }
void NoKeyEvent(BYTE, BYTE, DWORD, ULONG_PTR) {}
int NoDisplayEscape(int, int, const char*, int, char*) { return 0; }
int NoMessageBox(HWND, LPCWSTR, LPCWSTR, UINT) { return IDOK; }
BOOL NoOpenFileName(OPENFILENAMEW*) { return FALSE; }
BOOL NoChooseColor(CHOOSECOLORW*) { return FALSE; }
std::vector<std::u16string> NoFontFamilies() { return {u"Tahoma"}; }
int DefaultDpi() { return 96; }

// The user's locale for times and dates, as the C library chooses it.
const char* EnvironmentTimeLocale() {
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}
HWND NoFindInstance(LPCWSTR, LPCWSTR) { return nullptr; }
LRESULT NoSendToInstance(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL NoForegroundInstance(HWND) { return FALSE; }
void NoPublishInstance(HWND, LPCWSTR, LPCWSTR) {}
void NoUnpublishInstance(HWND) {}
BOOL NoAlarmNotice(const CE_ALARM_NOTICE*) { return FALSE; }
void NoWithdrawAlarmNotice(HWND) {}
void NoKeepSystemAwake(bool) {}
void NoWatchSystemSleep(bool) {}

void FillServiceDefaults(ServiceOps& s) {
  FillDefault(s.play_sound, NoPlaySound);
  FillDefault(s.get_volume, NoGetVolume);
  FillDefault(s.set_volume, NoSetVolume);
  FillDefault(s.prepare_sound, NoPrepareSound);
  FillDefault(s.shell_execute, NoShellExecute);
  FillDefault(s.terminate_process, NoTerminateProcess);
  FillDefault(s.close_handle, NoCloseHandle);
  FillDefault(s.run_app_at_time, NoRunAppAtTime);
  FillDefault(s.run_app_at_utc_time, NoRunAppAtTime);
  FillDefault(s.check_run_at_service, NoRunAtService);
  FillDefault(s.key_event, NoKeyEvent);
  FillDefault(s.display_escape, NoDisplayEscape);
  FillDefault(s.message_box, NoMessageBox);
  FillDefault(s.open_file_name, NoOpenFileName);
  FillDefault(s.choose_color, NoChooseColor);
  FillDefault(s.font_families, NoFontFamilies);
  FillDefault(s.logical_dpi, DefaultDpi);
  FillDefault(s.time_locale, EnvironmentTimeLocale);
  FillDefault(s.find_instance, NoFindInstance);
  FillDefault(s.send_to_instance, NoSendToInstance);
  FillDefault(s.foreground_instance, NoForegroundInstance);
  FillDefault(s.publish_instance, NoPublishInstance);
  FillDefault(s.unpublish_instance, NoUnpublishInstance);
  FillDefault(s.show_alarm_notice, NoAlarmNotice);
  FillDefault(s.withdraw_alarm_notice, NoWithdrawAlarmNotice);
  FillDefault(s.keep_system_awake, NoKeepSystemAwake);
  FillDefault(s.watch_system_sleep, NoWatchSystemSleep);
}

}  // namespace

void InstallDriver(const DriverOps& driver) {
  InstalledDriver() = driver;
  FillDriverDefaults(InstalledDriver());
  g_driverFilled = true;
}

void InstallServices(const ServiceOps& services) {
  InstalledServices() = services;
  FillServiceDefaults(InstalledServices());
  g_servicesFilled = true;
}

const DriverOps& Driver() {
  if (!g_driverFilled) {
    FillDriverDefaults(InstalledDriver());
    g_driverFilled = true;
  }
  return InstalledDriver();
}

const ServiceOps& Services() {
  if (!g_servicesFilled) {
    FillServiceDefaults(InstalledServices());
    g_servicesFilled = true;
  }
  return InstalledServices();
}

void WatchDescriptor(int fd, std::function<void()> onReadable) { Watches()[fd] = std::move(onReadable); }

void UnwatchDescriptor(int fd) { Watches().erase(fd); }

std::vector<int> WatchedDescriptors() {
  std::vector<int> fds;
  for (const auto& [fd, cb] : Watches()) fds.push_back(fd);
  return fds;
}

void DescriptorReadable(int fd) {
  auto it = Watches().find(fd);
  if (it == Watches().end()) return;
  // The callback may unwatch itself: call a copy.
  std::function<void()> cb = it->second;
  if (cb) cb();
}

}  // namespace ce
