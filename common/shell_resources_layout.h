// The shell's resources both programs have in the same shape, for their resource tables:
// the About box (103), menu 102 with the main menu bar, the Ok/Cancel menu and bar and the
// bars' labels, with each program's numbers and names filled in.
#pragma once

#include "aygshell.h"
#include "ceresource.h"
#include "windows.h"

namespace shell_resource_layout {

inline constexpr WORD kNoId = 0xFFFF;
inline constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
inline constexpr DWORD kLeftText = kChild | SS_LEFT;
inline constexpr DWORD kCentredText = kChild | SS_CENTER;
inline constexpr DWORD kPushButton = kChild | BS_PUSHBUTTON | WS_TABSTOP;
inline constexpr DWORD kBoxDialog = WS_POPUP | WS_CAPTION | DS_SETFONT;

// What the dialogs' Ok/Cancel bar stands for, the same in both programs.
extern const MenuTemplate OkCancelMenu;

}  // namespace shell_resource_layout

// Dialog 103: icon, name, version line (rewritten when the box opens), maker's notice.
#define ABOUT_DIALOG_ITEMS(iconId, iconWidth, name, nameWidth, versionLine, notice)                    \
  {shell_resource_layout::kNoId, u"STATIC", shell_resource_layout::kChild | SS_ICON, 0, 35, 10,        \
   iconWidth, 20, MAKEINTRESOURCE(iconId)},                                                            \
  {shell_resource_layout::kNoId, u"STATIC", shell_resource_layout::kLeftText, 0, 70, 15, nameWidth, 8, \
   name},                                                                                              \
  {versionLine, u"STATIC", shell_resource_layout::kCentredText, 0, 0, 30, 135, 15, u"Version 1.00.00"}, \
  {shell_resource_layout::kNoId, u"STATIC", shell_resource_layout::kCentredText, 0, 0, 55, 135, 35,    \
   notice}

// Menu 102's File pop-up: Lock, a separator, About and Exit.
#define FILE_MENU_ITEMS(lockCommand, aboutCommand, aboutText, exitCommand) \
  {MF_STRING, lockCommand, u"Lock", nullptr},                              \
  {MF_SEPARATOR, 0, nullptr, nullptr},                                     \
  {MF_STRING, aboutCommand, aboutText, nullptr},                           \
  {MF_STRING, exitCommand, u"Exit", nullptr}

// Menu 102's Tool pop-up: both commands for all channels, a separator and the dialogs.
#define TOOL_MENU_ITEMS(allOnCommand, allOnText, allOffCommand, allOffText, alarmCommand, fontCommand, \
                        optionCommand)                                                                 \
  {MF_STRING, allOnCommand, allOnText, nullptr},                                                       \
  {MF_STRING, allOffCommand, allOffText, nullptr},                                                     \
  {MF_SEPARATOR, 0, nullptr, nullptr},                                                                 \
  {MF_STRING, alarmCommand, u"Alarm...", nullptr},                                                     \
  {MF_STRING, fontCommand, u"Font...", nullptr},                                                       \
  {MF_STRING, optionCommand, u"Option...", nullptr}

// Menu 102 itself: the two pop-ups the main menu bar drops down, and Alarm...
#define MAIN_MENU_ITEMS(fileMenu, toolMenu, alarmCommand) \
  {MF_POPUP, 0, u"File", &(fileMenu)},                    \
  {MF_POPUP, 0, u"Tool", &(toolMenu)},                    \
  {MF_STRING, alarmCommand, u"Alarm...", nullptr}

// Menu bar 102: File and Tool drop-downs, a separator, the Alarm... button.
#define MAIN_BAR_BUTTONS(fileButton, fileLabel, toolButton, toolLabel, alarmCommand, alarmLabel)      \
  {I_IMAGENONE, fileButton, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, fileLabel, 0},     \
  {I_IMAGENONE, toolButton, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, toolLabel, 1},     \
  {I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},                                             \
  {I_IMAGENONE, alarmCommand, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, alarmLabel, -1}

// The Ok/Cancel bar of every settings and alarm dialog.
#define OK_CANCEL_BAR_BUTTONS(okLabel, cancelLabel)                     \
  {I_IMAGENONE, IDOK, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, okLabel, -1}, \
  {I_IMAGENONE, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, cancelLabel, -1}

// The bars' labels in the string table.
#define MENU_BAR_STRINGS(fileLabel, toolLabel, alarmLabel, okLabel, cancelLabel)                    \
  {fileLabel, u"File"}, {toolLabel, u"Tool"}, {alarmLabel, u"Alarm..."}, {okLabel, u"Ok"}, \
  {cancelLabel, u"Cancel"}
