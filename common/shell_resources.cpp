// The shell's resources, built once per program from its values.
#include "shell_resources.h"

#include <iterator>
#include <string>

#include "aygshell.h"
#include "shell_ids.h"

namespace {

// Builds the dialog, menu, menu bar and string templates in the constructor as members of one
// object. Templates refer to each other by address: a bar or menu to its item array, the main menu
// to its two pop-ups, the table to them all. The caller's own entries and these are then joined in
// one list, which Table() hands out. The addresses hold only while the object lives and stays
// where it is.
constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kLeftText = kChild | SS_LEFT;
constexpr DWORD kCentredText = kChild | SS_CENTER;
// Only File and Tool use this style; their last fields, 0 and 1, match the places of their pop-ups
// in mainItems_.
constexpr BYTE kDropDown = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;

// The length is deduced from the array's type, so each count follows its initialiser, and a plain
// pointer does not compile.
template <class Item, size_t N>
int CountOf(const Item (&)[N]) { return static_cast<int>(N); }

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here.
// aboutText_ has to stay first, because the dialog caption and the File menu take its c_str(), and
// each item array has to precede the template that counts it.
ShellResources::ShellResources(const ShellResourceValues& v, std::vector<ResourceEntry> own)
    : aboutText_(std::u16string(u"About ") + v.name),
      aboutItems_{
          {kNoId, u"STATIC", kChild | SS_ICON, 0, 35, 10, v.iconWidth, 20,
           MAKEINTRESOURCE(shell_ids::kIconResource)},
          {kNoId, u"STATIC", kLeftText, 0, 70, 15, v.nameWidth, 8, v.name},
          {shell_ids::kAboutVersionLine, u"STATIC", kCentredText, 0, 0, 30, 135, 15, u"Version 1.00.00"},
          {kNoId, u"STATIC", kCentredText, 0, 0, 55, 135, 35, v.notice},
      },
      aboutDialog_{WS_POPUP | WS_CAPTION | DS_SETFONT, WS_EX_CAPTIONOKBTN, 0, 0, 135, 135,
                   aboutText_.c_str(), 8, u"System", aboutItems_, CountOf(aboutItems_)},
      fileItems_{
          {MF_STRING, v.lockCommand, u"Lock", nullptr},
          {MF_SEPARATOR, 0, nullptr, nullptr},
          {MF_STRING, shell_ids::kCmdAbout, aboutText_.c_str(), nullptr},
          {MF_STRING, shell_ids::kCmdExit, u"Exit", nullptr},
      },
      fileMenu_{fileItems_, CountOf(fileItems_)},
      toolItems_{
          {MF_STRING, v.allOnCommand, v.allOnText, nullptr},
          {MF_STRING, v.allOffCommand, v.allOffText, nullptr},
          {MF_SEPARATOR, 0, nullptr, nullptr},
          {MF_STRING, v.alarmCommand, u"Alarm...", nullptr},
          {MF_STRING, v.fontCommand, u"Font...", nullptr},
          {MF_STRING, shell_ids::kCmdOption, u"Option...", nullptr},
      },
      toolMenu_{toolItems_, CountOf(toolItems_)},
      // Menu 102: the pop-ups the main menu bar drops down, and Alarm...
      mainItems_{
          {MF_POPUP, 0, u"File", &fileMenu_},
          {MF_POPUP, 0, u"Tool", &toolMenu_},
          {MF_STRING, v.alarmCommand, u"Alarm...", nullptr},
      },
      mainMenu_{mainItems_, CountOf(mainItems_)},
      // What the dialogs' Ok/Cancel bar stands for.
      okCancelItems_{
          {MF_STRING, IDOK, u"Ok", nullptr},
          {MF_STRING, IDCANCEL, u"Cancel", nullptr},
      },
      okCancelMenu_{okCancelItems_, CountOf(okCancelItems_)},
      // Menu bar 102: File and Tool drop-downs, a separator, the Alarm... button.
      mainButtons_{
          {I_IMAGENONE, v.fileButton, TBSTATE_ENABLED, kDropDown, v.fileLabel, 0},
          {I_IMAGENONE, shell_ids::kCmdToolButton, TBSTATE_ENABLED, kDropDown, v.toolLabel, 1},
          {I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},
          {I_IMAGENONE, v.alarmCommand, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, v.alarmLabel, -1},
      },
      mainBar_{shell_ids::kMainMenuResource, mainButtons_, CountOf(mainButtons_)},
      // Ok and Cancel of every settings and alarm dialog.
      okCancelButtons_{
          {I_IMAGENONE, IDOK, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, v.okLabel, -1},
          {I_IMAGENONE, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, v.cancelLabel, -1},
      },
      okCancelBar_{v.okCancelMenu, okCancelButtons_, CountOf(okCancelButtons_)},
      strings_{
          {v.fileLabel, u"File"}, {v.toolLabel, u"Tool"}, {v.alarmLabel, u"Alarm..."},
          {v.okLabel, u"Ok"}, {v.cancelLabel, u"Cancel"},
      },
      entries_(std::move(own)),
      table_{} {
  // A menu and a bar may share a number because their types differ. The string entry has number 0
  // and passes the array's length, 5; the others point to a single template and pass 0.
  entries_.insert(entries_.end(), {
      {RT_DIALOG, shell_ids::kAboutDialogResource, &aboutDialog_, 0},
      {RT_MENU, shell_ids::kMainMenuResource, &mainMenu_, 0},
      {RT_MENU, v.okCancelMenu, &okCancelMenu_, 0},
      {RT_MENUBAR, shell_ids::kMainMenuResource, &mainBar_, 0},
      {RT_MENUBAR, v.okCancelMenu, &okCancelBar_, 0},
      {RT_STRING, 0, strings_, CountOf(strings_)},
  });
  // Taken last, since the insert can move the vector's storage. Adding to entries_ later would
  // leave this pointer and count stale.
  table_ = {entries_.data(), static_cast<int>(entries_.size())};
}
