// Program entry, single instance and the frame whose whole client area is the panel.
#include "app_shell.h"

#include "program_description.h"
#include "ringing_keys.h"
#include "shell_ids.h"

HINSTANCE hInst = nullptr;
HWND hwndPanel = nullptr;

namespace {
SHACTIVATEINFO activationInfo;
}

bool IsRunAtTimeStart(LPCWSTR commandLine) {
  return commandLine && wcsncmp(commandLine, u"AppRunAtTime", 12) == 0;
}

LPCDLGTEMPLATEW LoadDialogTemplate(WORD id) {
  HRSRC res = FindResourceW(hInst, MAKEINTRESOURCE(id), RT_DIALOG);
  HGLOBAL data = res ? LoadResource(hInst, res) : nullptr;
  return static_cast<LPCDLGTEMPLATEW>(data);
}

int RunAlarmProgram(const ProgramDescription& program, HINSTANCE instance, LPWSTR commandLine,
                    int showCommand) {
  DescribeProgram(program);
  hInst = instance;
  if (!InitInstance(commandLine, showCommand)) return 0;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    if (TakeRingingKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

BOOL InitInstance(LPWSTR commandLine, int showCommand) {
  HWND running = FindWindowW(Program().word, Program().word);
  if (running) {
    // Bit 0 asks for the window's owned pop-ups to come forward with it.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(running) | 1));
    if (IsRunAtTimeStart(commandLine)) SendMessageW(running, WM_APPRUNATTIME, 0, 0);
    return FALSE;
  }

  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = FrameWndProc;
  wc.hInstance = hInst;
  wc.hIcon = LoadIconW(hInst, MAKEINTRESOURCE(shell_ids::kIconResource));
  wc.lpszClassName = Program().word;
  RegisterClassW(&wc);

  // The panel learns what kind of start this is before it sets its timers.
  const PanelStart start = IsRunAtTimeStart(commandLine) ? PanelStart::WakeUp : PanelStart::Plain;
  HWND frame = CreateWindowExW(0, Program().word, Program().word, WS_VISIBLE,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               nullptr, nullptr, hInst,
                               reinterpret_cast<LPVOID>(static_cast<INT_PTR>(start)));
  if (!frame) return FALSE;

  // The panel has loaded its records and started its timers: the wake-up is handled
  // in full before the window is first shown.
  if (IsRunAtTimeStart(commandLine)) SendMessageW(frame, WM_APPRUNATTIME, 0, 0);
  ShowWindow(frame, showCommand);
  UpdateWindow(frame);
  return TRUE;
}

LRESULT CALLBACK FrameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      activationInfo = SHACTIVATEINFO{};
      activationInfo.cbSize = sizeof(activationInfo);
      LPCDLGTEMPLATEW panel = LoadDialogTemplate(shell_ids::kPanelDialogResource);
      // The kind of start goes on to the panel's WM_INITDIALOG.
      const auto start = reinterpret_cast<INT_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      hwndPanel = panel ? CreateDialogIndirectParamW(hInst, panel, hwnd, Program().panelProc, start)
                        : nullptr;
      return hwndPanel ? 0 : -1;
    }
    case WM_DESTROY:
      DestroyWindow(hwndPanel);
      PostQuitMessage(0);
      return 0;
    case WM_ACTIVATE:
      SHHandleWMActivate(hwnd, wParam, lParam, &activationInfo, 0);
      return 0;
    case WM_CLOSE:
      SendMessageW(hwnd, WM_DESTROY, 0, 0);
      return 0;
    case WM_WININICHANGE:
      SHHandleWMSettingChange(hwnd, wParam, lParam, &activationInfo);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == Program().stopAllCommand) {
        SendMessageW(hwndPanel, WM_COMMAND, Program().stopAllCommand, 0);
        return 0;
      }
      break;
    case WM_APPRUNATTIME:
      SendMessageW(hwndPanel, WM_APPRUNATTIME, 0, 0);
      return 0;
    case WM_POWERBROADCAST:
      // The system's suspend and resume come to the top-level window; the panel acts.
      return SendMessageW(hwndPanel, WM_POWERBROADCAST, wParam, lParam);
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}
