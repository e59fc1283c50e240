// "Probe": a tiny program for the headless driver's script tests. A frame whose panel
// holds one control of each kind, a tick counter and wall-clock line on a timer, a count
// kept in the store, a wake-up through the run-at-time service, a modal dialog and the
// choosers, with the same single-instance start-up as the real programs.
#include <cstdlib>
#include <iterator>

#include "aygshell.h"
#include "runat_handshake.h"
#include "windows.h"

namespace {

// WinMain either hands its start to an instance already running or creates the frame, whose
// WM_CREATE builds the panel from the resource table below. PanelProc fills the controls, starts
// the timer and passes commands on to OnPanelCommand, which writes most results into static
// controls. A wake-up arrives at the frame as WM_APPRUNATTIME and is sent on to the panel. The
// click count lives in the registry and outlasts the process, while the ticks, starts, wakes and
// name are globals that end with it.
constexpr UINT_PTR kTickTimer = 1;

enum : int {
  kPanelDialog = 104, kNameDialog = 105, kMenu = 102,
  kTicks = 1001, kWallClock = 1002, kCount = 1003, kClicks = 1004, kLoud = 1005,
  kMaybe = 1006, kRed = 1007, kBlue = 1008, kNameEdit = 1009, kEcho = 1010, kFruit = 1011,
  kSize = 1012, kSizeShown = 1013, kNever = 1014, kName = 1015, kNameShown = 1016,
  kWakeLater = 1017, kWakes = 1018, kAsk = 1019, kAnswer = 1020, kFile = 1021, kColor = 1022,
  kStarts = 1024, kNap = 1025, kCrash = 1026, kVolume = 1027, kDialogEdit = 1101,
  kCmdExit = 40001, kCmdTool = 40010, kCmdLock = 40011,
  kExitLabel = 200, kToolLabel = 201,
};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | BS_PUSHBUTTON | WS_TABSTOP;

// WS_GROUP on Red opens the radio group that Blue continues, so choosing one clears the other. The
// height of 60 on the two combo boxes includes their dropped-down list.
const DialogItemTemplate kPanelItems[] = {
    {kTicks, u"STATIC", kChild | SS_LEFT, 0, 2, 2, 60, 8, u"Ticks 0"},
    {kWallClock, u"STATIC", kChild | SS_LEFT, 0, 70, 2, 60, 8, u""},
    {kCount, u"BUTTON", kPush, 0, 2, 12, 40, 12, u"Count"},
    {kClicks, u"STATIC", kChild | SS_LEFT, 0, 50, 14, 60, 8, u"Clicks 0"},
    {kLoud, u"BUTTON", kChild | BS_AUTOCHECKBOX, 0, 2, 26, 40, 10, u"Loud"},
    {kMaybe, u"BUTTON", kChild | BS_AUTO3STATE, 0, 50, 26, 40, 10, u"Maybe"},
    {kRed, u"BUTTON", kChild | BS_AUTORADIOBUTTON | WS_GROUP, 0, 2, 38, 40, 10, u"Red"},
    {kBlue, u"BUTTON", kChild | BS_AUTORADIOBUTTON, 0, 50, 38, 40, 10, u"Blue"},
    {kNameEdit, u"EDIT", kChild | ES_LEFT | WS_BORDER, 0, 2, 50, 60, 12, nullptr},
    {kEcho, u"STATIC", kChild | SS_LEFT, 0, 70, 52, 60, 8, u""},
    {kFruit, u"COMBOBOX", kChild | CBS_DROPDOWN, 0, 2, 64, 60, 60, nullptr},
    {kSize, u"COMBOBOX", kChild | CBS_DROPDOWNLIST, 0, 70, 64, 60, 60, nullptr},
    {kSizeShown, u"STATIC", kChild | SS_LEFT, 0, 2, 78, 60, 8, u""},
    {kNever, u"BUTTON", kPush | WS_DISABLED, 0, 70, 76, 40, 12, u"Never"},
    {kName, u"BUTTON", kPush, 0, 2, 90, 40, 12, u"Name..."},
    {kNameShown, u"STATIC", kChild | SS_LEFT, 0, 50, 92, 60, 8, u""},
    {kWakeLater, u"BUTTON", kPush, 0, 2, 104, 40, 12, u"Wake"},
    {kWakes, u"STATIC", kChild | SS_LEFT, 0, 50, 106, 60, 8, u"Wakes 0"},
    {kAsk, u"BUTTON", kPush, 0, 2, 118, 30, 12, u"Ask"},
    {kFile, u"BUTTON", kPush, 0, 35, 118, 30, 12, u"File"},
    {kColor, u"BUTTON", kPush, 0, 70, 118, 30, 12, u"Color"},
    {kAnswer, u"STATIC", kChild | SS_LEFT, 0, 2, 132, 130, 8, u""},
    {kStarts, u"STATIC", kChild | SS_LEFT, 0, 2, 142, 60, 8, u""},
    {kNap, u"BUTTON", kPush, 0, 105, 118, 30, 12, u"Nap"},
    {kCrash, u"BUTTON", kPush, 0, 105, 140, 30, 12, u"Crash"},
    {kVolume, u"BUTTON", kPush, 0, 70, 140, 30, 12, u"Volume"},
};
const DialogTemplate kPanel = {kChild | DS_SETFONT, 0, 0, 0, 140, 156, nullptr, 8, u"System",
                               kPanelItems, static_cast<int>(std::size(kPanelItems))};

const DialogItemTemplate kNameItems[] = {
    {kDialogEdit, u"EDIT", kChild | ES_LEFT | WS_BORDER, 0, 5, 5, 100, 12, nullptr},
    {IDOK, u"BUTTON", kPush, 0, 5, 25, 40, 12, u"OK"},
    {IDCANCEL, u"BUTTON", kPush, 0, 50, 25, 40, 12, u"Cancel"},
};
const DialogTemplate kNameBox = {WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 110, 45, u"Name",
                                 8, u"System", kNameItems, static_cast<int>(std::size(kNameItems))};

const MenuItemTemplate kToolItems[] = {{MF_STRING, kCmdLock, u"Lock", nullptr}};
const MenuTemplate kToolMenu = {kToolItems, 1};
const MenuItemTemplate kMenuItems[] = {{MF_POPUP, 0, u"Tool", &kToolMenu}};
const MenuTemplate kMainMenu = {kMenuItems, 1};
const MenuBarButtonTemplate kBarButtons[] = {
    {I_IMAGENONE, kCmdExit, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, kExitLabel, -1},
    {I_IMAGENONE, kCmdTool, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, kToolLabel, 0},
};
const MenuBarTemplate kBar = {kMenu, kBarButtons, 2};
const StringTemplate kStrings[] = {{kExitLabel, u"Exit"}, {kToolLabel, u"Tool"}};

// The menu bar and its popups share the number kMenu under two resource types; PanelProc passes
// that number as nToolBarId.
const ResourceEntry kEntries[] = {
    {RT_DIALOG, kPanelDialog, &kPanel, 0}, {RT_DIALOG, kNameDialog, &kNameBox, 0},
    {RT_MENU, kMenu, &kMainMenu, 0},       {RT_MENUBAR, kMenu, &kBar, 0},
    {RT_STRING, 0, kStrings, 2},
};
const ResourceTable kTable = {kEntries, static_cast<int>(std::size(kEntries))};

// Per-process state: a cold start must begin from these again.
HINSTANCE g_instance;
// Assigned only when CreateDialogParamW returns, so it is still null while the panel handles
// WM_INITDIALOG; the panel's code works with its own dlg instead.
HWND g_panel;
HWND g_bar;
// Raised at each WM_INITDIALOG, so a process that begins from fresh globals shows "Starts 1"; a
// higher number means the old value survived.
int g_starts;
int g_ticks;
int g_wakes;
WCHAR g_name[64] = u"nobody";

// wsprintfW is not told the size of the buffer, so labels must be short: a space, up to 11
// characters of number and the terminator leave 51 for the label.
void SetNumber(HWND dlg, int id, const WCHAR* label, int n) {
  WCHAR text[64];
  wsprintfW(text, u"%s %d", label, n);
  SetDlgItemTextW(dlg, id, text);
}

void ShowWallClock(HWND dlg) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  WCHAR text[32];
  wsprintfW(text, u"%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
  SetDlgItemTextW(dlg, kWallClock, text);
}

// Opens the key, creating it on first use. The caller owns the handle and has to close it.
HKEY OpenStore() {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Quorlane\\Probe", 0, nullptr, 0, KEY_ALL_ACCESS,
                  nullptr, &key, nullptr);
  return key;
}

// A missing value, one of another type or one larger than four bytes counts as 0, so the first
// click on a new store gives 1.
DWORD LoadClicks() {
  DWORD clicks = 0, size = sizeof clicks, type = 0;
  HKEY key = OpenStore();
  if (RegQueryValueExW(key, u"Clicks", nullptr, &type, reinterpret_cast<BYTE*>(&clicks), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    clicks = 0;
  RegCloseKey(key);
  return clicks;
}

void SaveClicks(DWORD clicks) {
  HKEY key = OpenStore();
  RegSetValueExW(key, u"Clicks", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&clicks), sizeof clicks);
  RegCloseKey(key);
}

// Asks for this same executable to be started again, about ten seconds from now. The seconds are
// added without a carry: 07:29:43 becomes 07:29:53, and the sum must stay below 60.
void ScheduleWake(HWND dlg) {
  WCHAR path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  SYSTEMTIME st;
  GetLocalTime(&st);
  st.wSecond = static_cast<WORD>(st.wSecond + 10);  // the scripts start well before :50
  // Cutting to the whole second shortens the wait a little: asked at 43.700, the wake-up is due at
  // 53.000, 9.3 seconds later.
  st.wMilliseconds = 0;
  if (!CeRunAppAtTime(path, &st)) MessageBoxW(dlg, u"CeRunAppAtTime failed.", u"Error message", MB_OK);
}

// The id given to EndDialog becomes the result of DialogBoxParamW, which the kName case compares
// with IDOK. Both buttons end the dialog, but only OK changes g_name.
INT_PTR NameDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextW(dlg, kDialogEdit, g_name);
    const CE_CONTROL_HELP edit{u"Your name", u"The name shown on the panel", u"Type a name"};
    const CE_CONTROL_HELP ok{nullptr, u"Keeps the name typed", u"Keep the name"};
    const CE_CONTROL_HELP cancel{nullptr, u"Leaves the name as it was", u"Keep the old name"};
    CeSetControlHelp(GetDlgItem(dlg, kDialogEdit), &edit);
    CeSetControlHelp(GetDlgItem(dlg, IDOK), &ok);
    CeSetControlHelp(GetDlgItem(dlg, IDCANCEL), &cancel);
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // The copy comes before EndDialog because the panel shows g_name as soon as the dialog
    // returns. The limit of 64 matches the array and includes the terminator, so 63 characters are
    // kept.
    if (LOWORD(wParam) == IDOK) GetDlgItemTextW(dlg, kDialogEdit, g_name, 64);
    EndDialog(dlg, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The count's description follows it; its name is the button's (a fault `expect help` finds).
void DescribeClicks(HWND dlg, DWORD clicks) {
  // Only a click on Count leads here, not the start of the panel, so the description first appears
  // with the first click.
  WCHAR text[32];
  wsprintfW(text, u"Counted %u times", static_cast<unsigned>(clicks));
  const CE_CONTROL_HELP help{u"Count", text, u"How often Count was clicked"};
  CeSetControlHelp(GetDlgItem(dlg, kClicks), &help);
}

// The edit field and the list send several notifications, so their cases test code; the buttons
// and menu commands act on the id alone.
void OnPanelCommand(HWND dlg, int id, int code) {
  WCHAR text[MAX_PATH + 16];
  switch (id) {
    case kCount: {
      // Reads the store again on each click instead of keeping a copy, so the count goes on from
      // where an earlier process left it.
      const DWORD clicks = LoadClicks() + 1;
      SaveClicks(clicks);
      SetNumber(dlg, kClicks, u"Clicks", static_cast<int>(clicks));
      DescribeClicks(dlg, clicks);
      break;
    }
    case kNameEdit:
      // The echo follows when the field loses the focus, not with each key, so text just typed
      // shows up only after moving to another control.
      if (code == EN_KILLFOCUS) {
        GetDlgItemTextW(dlg, kNameEdit, text, 64);
        SetDlgItemTextW(dlg, kEcho, text);
      }
      break;
    case kSize:
      // The index counts from 0 in the order of insertion, so picking Large shows "Size 1".
      if (code == CBN_SELCHANGE)
        SetNumber(dlg, kSizeShown, u"Size",
                  static_cast<int>(SendDlgItemMessageW(dlg, kSize, CB_GETCURSEL, 0, 0)));
      break;
    case kName:
      if (DialogBoxParamW(g_instance, MAKEINTRESOURCE(kNameDialog), dlg, NameDialogProc, 0) == IDOK)
        SetDlgItemTextW(dlg, kNameShown, g_name);
      break;
    case kWakeLater: ScheduleWake(dlg); break;
    case kNap: {
      // Both values are taken before the sleep. The handler does not return to the message loop
      // meanwhile, so ticks rise only if timer messages are dispatched during Sleep itself, and
      // the line shown tells whether they were. The unsigned subtraction stays right when the tick
      // count wraps: from 0xFFFFFF00 to 0x8C4 is still 2500.
      const DWORD before = GetTickCount();
      const int ticks = g_ticks;
      Sleep(2500);
      wsprintfW(text, u"Slept %u, ticks +%d", static_cast<unsigned>(GetTickCount() - before),
                g_ticks - ticks);
      SetDlgItemTextW(dlg, kAnswer, text);
      break;
    }
    case kAsk:
      // The number shown is the id of the button pressed: 6 for Yes, 7 for No.
      SetNumber(dlg, kAnswer, u"Answer", MessageBoxW(dlg, u"Really?", u"Probe", MB_YESNO));
      break;
    case kFile: {
      // The buffer works both ways: it proposes this path to the chooser and receives the one
      // picked.
      WCHAR file[MAX_PATH] = u"\\windows\\alarm1.wav";
      OPENFILENAMEW ofn{};
      ofn.lStructSize = sizeof ofn;
      ofn.hwndOwner = dlg;
      ofn.lpstrFile = file;
      ofn.nMaxFile = MAX_PATH;
      SetDlgItemTextW(dlg, kAnswer, GetOpenFileNameW(&ofn) ? file : u"no file");
      break;
    }
    case kColor: {
      COLORREF custom[16] = {};
      CHOOSECOLORW cc{};
      cc.lStructSize = sizeof cc;
      cc.hwndOwner = dlg;
      // A COLORREF keeps red in its lowest byte, so this start colour, accepted unchanged, is
      // shown as "Color 302010". CC_RGBINIT makes the chooser begin with it.
      cc.rgbResult = RGB(0x10, 0x20, 0x30);
      cc.lpCustColors = custom;
      cc.Flags = CC_RGBINIT;
      if (ChooseColor(&cc))
        wsprintfW(text, u"Color %06x", static_cast<unsigned>(cc.rgbResult));
      else
        wsprintfW(text, u"no color");
      SetDlgItemTextW(dlg, kAnswer, text);
      break;
    }
    case kCmdLock: {
      HMENU tool = reinterpret_cast<HMENU>(SendMessageW(g_bar, SHCMBM_GETSUBMENU, 0, kCmdTool));
      // The check mark itself is the state, with no variable beside it. The first choice finds no
      // mark, sets it and disables Count; the next one clears it and enables Count again.
      const bool locked = !(GetMenuState(tool, kCmdLock, MF_BYCOMMAND) & MF_CHECKED);
      CheckMenuItem(tool, kCmdLock, MF_BYCOMMAND | (locked ? MF_CHECKED : MF_UNCHECKED));
      EnableWindow(GetDlgItem(dlg, kCount), !locked);
      break;
    }
    case kVolume: {
      DWORD volume = 0;
      // Reads before it sets, so the first click shows the volume found and a later click shows
      // whether the new value was kept.
      waveOutGetVolume(nullptr, &volume);
      wsprintfW(text, u"Volume %08x", static_cast<unsigned>(volume));
      SetDlgItemTextW(dlg, kAnswer, text);
      waveOutSetVolume(nullptr, 0x59945994);
      break;
    }
    // Ends the process at once, without WM_DESTROY or the clean-up there. The clicks are already
    // in the store, but the globals are lost.
    case kCrash: std::abort();
    // The panel is a child of the frame, so its parent gets WM_CLOSE and the exit takes the same
    // path as closing the window.
    case kCmdExit: SendMessageW(GetParent(dlg), WM_CLOSE, 0, 0); break;
  }
}

INT_PTR PanelProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      SHMENUBARINFO mb{};
      mb.cbSize = sizeof mb;
      mb.hwndParent = dlg;
      mb.nToolBarId = kMenu;
      mb.hInstRes = g_instance;
      SHCreateMenuBar(&mb);
      g_bar = mb.hwndMB;
      SetNumber(dlg, kStarts, u"Starts", ++g_starts);
      SetNumber(dlg, kClicks, u"Clicks", static_cast<int>(LoadClicks()));
      // Inserting at -1 appends, which keeps the order written here; the index shown for kSize
      // depends on it.
      for (const WCHAR* fruit : {u"Apple", u"Pear", u"Plum"})
        SendDlgItemMessageW(dlg, kFruit, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(fruit));
      for (const WCHAR* size : {u"Small", u"Large"})
        SendDlgItemMessageW(dlg, kSize, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(size));
      // Setting the selection from code sends no CBN_SELCHANGE, so the kSizeShown text stays empty
      // until a size is picked.
      SendDlgItemMessageW(dlg, kSize, CB_SETCURSEL, 0, 0);
      // Shown once here because the first timer message comes only after a second.
      ShowWallClock(dlg);
      SetTimer(dlg, kTickTimer, 1000, nullptr);
      return TRUE;
    }
    case WM_TIMER:
      SetNumber(dlg, kTicks, u"Ticks", ++g_ticks);
      ShowWallClock(dlg);
      return TRUE;
    case WM_APPRUNATTIME:
      SetNumber(dlg, kWakes, u"Wakes", ++g_wakes);
      // SND_ASYNC lets the call return while the sound loops, so whoever sent the wake-up message
      // is not held up by it.
      sndPlaySoundW(u"\\windows\\alarm1.wav", SND_ASYNC | SND_LOOP);
      return TRUE;
    case WM_COMMAND:
      OnPanelCommand(dlg, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      KillTimer(dlg, kTickTimer);
      DestroyWindow(g_bar);
      return TRUE;
  }
  return FALSE;
}

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      g_panel = CreateDialogParamW(g_instance, MAKEINTRESOURCE(kPanelDialog), hwnd, PanelProc, 0);
      // Returning -1 makes CreateWindowExW in WinMain give null, and the program ends without
      // entering its message loop.
      return g_panel ? 0 : -1;
    case WM_APPRUNATTIME: SendMessageW(g_panel, WM_APPRUNATTIME, 0, 0); return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY:
      // Destroying the panel first lets it stop its timer and remove the menu bar before the quit
      // message is posted.
      DestroyWindow(g_panel);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Compares just the first 12 characters, the length of the word, so "AppRunAtTime 5" counts as a
// wake-up too.
bool IsWakeUp(LPCWSTR commandLine) { return wcsncmp(commandLine, u"AppRunAtTime", 12) == 0; }

}  // namespace

const ResourceTable& CeModuleResources() { return kTable; }

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int show) {
  g_instance = instance;
  // The search has to come before this process creates its own window, which would otherwise be
  // the one found.
  if (HWND running = FindWindowW(u"Probe", u"Probe")) {
    // The low bit set in the handle is the Windows CE way to bring forward windows the frame owns
    // as well, such as an open dialog.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(running) | 1));
    if (IsWakeUp(commandLine)) SendMessageW(running, WM_APPRUNATTIME, 0, 0);
    return 0;
  }
  WNDCLASSW wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = FrameProc;
  wc.hInstance = instance;
  wc.lpszClassName = u"Probe";
  RegisterClassW(&wc);
  HWND frame = CreateWindowExW(0, u"Probe", u"Probe", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!frame) return 0;
  // The panel exists by now, since WM_CREATE ran inside CreateWindowExW, so a cold start can count
  // its wake-up through the same message as a running instance.
  if (IsWakeUp(commandLine)) SendMessageW(frame, WM_APPRUNATTIME, 0, 0);
  ShowWindow(frame, show);
  UpdateWindow(frame);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
