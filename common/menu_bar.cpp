// Menu bars of the panel and the dialogs, the lock display, and the About box.
#include "menu_bar.h"

#include "app_shell.h"
#include "control_help.h"
#include "program_description.h"
#include "shell_ids.h"

namespace {

// Builds the panel's and the dialogs' menu bars from resources, and shows the lock as a check mark
// and disabled buttons. A dialog opened with BeginDialogWithBar must close through
// EndDialogWithBar, because one shared handle holds its bar. The About box makes no bar here and
// ends directly.
constexpr const WCHAR* kProgramVersion = u"1.01.07";
constexpr double kPlatformVersion = 4.2;

// The Ok/Cancel bar of the dialog open over the panel.
HWND DialogMenuBar = nullptr;

HWND CreateMenuBarFromResource(HWND owner, UINT resourceId) {
  SHMENUBARINFO info{};
  info.cbSize = sizeof(info);
  info.hwndParent = owner;
  info.dwFlags = 0;
  info.nToolBarId = resourceId;
  info.hInstRes = hInst;
  info.nBmpId = 0;
  info.cBmpImages = 0;
  // On failure CreateMainMenuBar gets null and skips the lock display.
  if (!SHCreateMenuBar(&info)) return nullptr;
  return info.hwndMB;
}

}  // namespace

HWND CreateMainMenuBar(HWND panel, BOOL locked) {
  HWND bar = CreateMenuBarFromResource(panel, shell_ids::kMainMenuResource);
  if (!bar) return nullptr;
  // The resource knows nothing of the stored lock, so the new bar is matched to it before the
  // panel gets it.
  ShowLockState(bar, locked);
  return bar;
}

void ShowLockState(HWND menuBar, BOOL locked) {
  TBBUTTONINFO info{};
  info.cbSize = sizeof(info);
  // Only lParam is asked for: on the File button it carries the menu handle that the check mark
  // needs.
  info.dwMask = TBIF_LPARAM;
  SendMessageW(menuBar, TB_GETBUTTONINFO, Program().fileButtonCommand,
               reinterpret_cast<LPARAM>(&info));
  HMENU fileMenu = reinterpret_cast<HMENU>(info.lParam);
  CheckMenuItem(fileMenu, Program().lockCommand, MF_BYCOMMAND | (locked ? MF_CHECKED : MF_UNCHECKED));
  // File stays usable so that the lock can be lifted and the program left.
  SendMessageW(menuBar, TB_ENABLEBUTTON, shell_ids::kCmdToolButton, !locked);
  SendMessageW(menuBar, TB_ENABLEBUTTON, Program().alarmButtonCommand, !locked);
}


void InitFullScreenDialog(HWND dialog) {
  SHINITDLGINFO init{};
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dialog;
  // The Done button arrives as a WM_COMMAND with IDOK, so a dialog using this must handle that id.
  init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&init);
}

void BeginDialogWithBar(HWND dialog) {
  // There is room for one bar, so a second such dialog may begin only after the first has ended.
  DialogMenuBar = CreateMenuBarFromResource(dialog, Program().dialogMenuBarId);
  InitFullScreenDialog(dialog);
}

void EndDialogWithBar(HWND dialog, INT_PTR result) {
  DestroyWindow(DialogMenuBar);
  DialogMenuBar = nullptr;
  EndDialog(dialog, result);
}

INT_PTR CALLBACK AboutDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      InitFullScreenDialog(hwnd);
      WCHAR line[64];
      wsprintfW(line, u"Version: %s/%.2f", kProgramVersion, kPlatformVersion);
      SetDlgItemTextW(hwnd, shell_ids::kAboutVersionLine, line);
      ExplainWindow(hwnd, HelpWindow::about);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hwnd, LOWORD(wParam));
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void ShowAboutBox(HWND panel) {
  // Without the template no box is shown.
  LPCDLGTEMPLATEW about = LoadDialogTemplate(shell_ids::kAboutDialogResource);
  if (about) DialogBoxIndirectParamW(hInst, about, panel, AboutDialogProc, 0);
}
