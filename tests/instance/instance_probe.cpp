// A small program on the real layer that starts the way the alarm programs do: a second
// start finds the running one, brings it forward and forwards a message, then ends.
//
//   instance_probe WORD                 plain start
//   instance_probe WORD AppRunAtTime    wake-up start (forwards WM_APPRUNATTIME)
//   instance_probe WORD send MSG        forwards message MSG (a number)
//   instance_probe WORD slow MS         a first start that takes MS milliseconds to
//                                       create its window (a slow disk, a large store)
//
// Every step is appended to $CE_TEST_MARKER as "<pid> <what>", so the test sees what
// happened in which process. The running instance answers WM_APPRUNATTIME with 7 and
// ends on WM_USER + 1.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ce_driver.h"
#include "ce_modules.h"
#include "runat_handshake.h"
#include "windows.h"

namespace {

constexpr UINT kWmQuit = WM_USER + 1;

void Note(const std::string& what) {
  const char* marker = std::getenv("CE_TEST_MARKER");
  if (!marker) return;
  std::string line = std::to_string(getpid()) + " " + what + "\n";
  int fd = open(marker, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  (void)!write(fd, line.data(), line.size());
  close(fd);
}

void NoteForeground(HWND, ce::WindowChange what) {
  if (what == ce::WindowChange::Foreground) Note("foreground");
}

LRESULT CALLBACK ProbeWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_APPRUNATTIME:
      Note("wake");
      return 7;
    case kWmQuit:
      Note("quit");
      PostQuitMessage(0);
      return 1;
    case WM_DESTROY:
      Note("destroyed");
      PostQuitMessage(0);
      return 0;
    default:
      if (msg >= WM_USER) Note("message " + std::to_string(msg));
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ce::ServiceOps services;
  ce::FillInstanceServices(services);
  ce::InstallServices(services);
  ce::DriverOps driver;
  driver.name = "probe";
  driver.window_changed = NoteForeground;
  ce::InstallDriver(driver);

  std::u16string word = ce_utf8_to_utf16(argv[1]);
  const char* command = argc > 2 ? argv[2] : "";

  HWND running = FindWindowW(word.c_str(), word.c_str());
  if (running) {
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1));
    LRESULT result = 0;
    if (std::strncmp(command, "AppRunAtTime", 12) == 0)
      result = SendMessageW(running, WM_APPRUNATTIME, 0, 0);
    else if (std::strcmp(command, "send") == 0 && argc > 3)
      result = SendMessageW(running, static_cast<UINT>(std::atoi(argv[3])), 0, 0);
    Note("forwarded " + std::to_string(result));
    return 0;
  }

  if (std::strcmp(command, "slow") == 0 && argc > 3) {
    Note("starting");
    usleep(static_cast<useconds_t>(std::atoi(argv[3])) * 1000);
  }
  WNDCLASSW cls{};
  cls.lpfnWndProc = ProbeWndProc;
  cls.lpszClassName = word.c_str();
  RegisterClassW(&cls);
  HWND frame = CreateWindowExW(0, word.c_str(), word.c_str(), WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (!frame) return 1;
  Note("running");
  if (std::strncmp(command, "AppRunAtTime", 12) == 0) SendMessageW(frame, WM_APPRUNATTIME, 0, 0);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
