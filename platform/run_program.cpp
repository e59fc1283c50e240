// Chooses the driver, assembles the services and runs the program through the driver.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ce_modules.h"
#include "ce_registry.h"
#include "ce_trace.h"
#include "cestring.h"
#include "program_entry.h"
#include "registry_writer.h"

namespace ce {
namespace {

struct DriverEntry {
  const char* name;
  DriverOps (*ops)();
  void (*services)(ServiceOps&);
  // A person waits on the driver's thread: saves are written behind it (the file's flush
  // can take tens of milliseconds on a busy disk). Scripted runs keep every save
  // synchronous.
  bool savesBehind;
};

// The headless driver is chosen only on demand; qt is the default.
const DriverEntry kDrivers[] = {
    {"qt", QtDriverOps, FillQtServices, true},
    {"headless", HeadlessDriverOps, FillHeadlessServices, false},
};

WinMainProc g_winMain = nullptr;

std::string ProgramName(const char* argv0) {
  const char* slash = std::strrchr(argv0, '/');
  return slash ? slash + 1 : argv0;
}

// The desktop's own questions, answered without a window; the handheld's command line
// ("AppRunAtTime", anything else) never reaches here as a lone "--help" or "--version".
bool AnswerInformationRequest(int argc, char** argv) {
  if (argc != 2) return false;
  const std::string name = ProgramName(argv[0]);
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", name.c_str(), CE_VERSION);
    return true;
  }
  if (std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "Usage: %s [--help | --version]\n"
        "Starts the alarm program in a window on the desktop (X11 or Wayland).\n"
        "Any other command line is the program's own: AppRunAtTime is how the run-at-time\n"
        "service wakes it, other words are ignored.\n"
        "Environment: CE_SCALE (window scale), CE_DRIVER=headless with CE_SCRIPT (scripted runs),\n"
        "CE_TRACE=messages,timers,registry,runat,sound,notify or all (trace lines on standard error).\n"
        "See %s(1).\n",
        name.c_str(), name.c_str());
    return true;
  }
  return false;
}

// An earlier run that a signal ended before its last save reached the disk: said on
// standard error and in a box once this start has a window (a second start that only
// hands over to the running one leaves the note to it).
std::u16string WhatTheLastEndLost() {
  const std::string lost = registry::TakeUnsavedAtEnd();
  if (lost.empty()) return {};
  std::fprintf(stderr, "%s: at the last run's end, %s\n", program_invocation_short_name, lost.c_str());
  return u"Settings were not kept: at the last run's end, " + ce_utf8_to_utf16(lost) + u".";
}

int RunWinMain(const std::u16string& commandLine) {
  // Per start: a headless cold start is a forked child, which needs a pipe of its own.
  WatchEndSignals();
  SayOnceShown(WhatTheLastEndLost, u"Settings");
  // WinMain may keep the pointer for the life of the run; keep one buffer per start.
  std::u16string buffer = commandLine;
  buffer.push_back(u'\0');
  HINSTANCE instance = GetModuleHandleW(nullptr);
  return g_winMain(instance, nullptr, buffer.data(), SW_SHOW);
}

}  // namespace

int RunProgram(int argc, char** argv, WinMainProc winMain, const ResourceTable& resources) {
  if (AnswerInformationRequest(argc, argv)) return 0;
  StartTrace(ProgramName(argv[0]));
  const char* wanted = std::getenv("CE_DRIVER");
  if (!wanted || !*wanted) wanted = "qt";
  const DriverEntry* entry = nullptr;
  for (const DriverEntry& d : kDrivers)
    if (std::strcmp(d.name, wanted) == 0) entry = &d;
  if (!entry) {
    std::fprintf(stderr, "%s: unknown CE_DRIVER \"%s\" (known: qt, headless)\n", argv[0], wanted);
    return 2;
  }

  ServiceOps services;
  FillAudioServices(services);
  FillShellServices(services);
  FillRunAtServices(services);
  FillInstanceServices(services);
  entry->services(services);
  InstallServices(services);
  InstallDriver(entry->ops());
  InstallResources(resources);
  g_winMain = winMain;

  if (!Driver().init(argc, argv)) return 1;
  registry::SetWriteBehind(entry->savesBehind);

  int result = Driver().run([](const std::u16string& commandLine) { return RunWinMain(commandLine); });
  // The window is still shown: changes that never reached the disk are said there, and
  // the exit code says so too.
  if (entry->savesBehind && !registry::FinishSaves() && result == 0) result = 1;
  registry::SetWriteBehind(false);  // every save on disk before the program ends
  Driver().shutdown();
  return result;
}

}  // namespace ce
