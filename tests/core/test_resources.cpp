// The resource table the core tests run with: a menu with two pop-ups, a menu bar over
// it, an Ok/Cancel bar, strings and an icon.
#include "test_resources.h"

namespace {

const MenuItemTemplate kFileItems[] = {
    {MF_STRING, kCmdLock, u"Lock", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, kCmdExit, u"Exit", nullptr},
};
// The count is written by hand, so a row added to kFileItems needs it raised too; the same goes
// for the other tables here that pair an array with a number.
const MenuTemplate kFileMenu{kFileItems, 3};
const MenuItemTemplate kToolItems[] = {
    {MF_STRING, kCmdStartAll, u"Start All", nullptr},
    {MF_STRING | MF_GRAYED, kCmdGrayed, u"Grayed", nullptr},
};
const MenuTemplate kToolMenu{kToolItems, 2};
// A pop-up row has id 0 and points to its menu instead, while Alarm... carries a command and no
// menu.
const MenuItemTemplate kMainItems[] = {
    {MF_POPUP, 0, u"File", &kFileMenu},
    {MF_POPUP, 0, u"Tool", &kToolMenu},
    {MF_STRING, kCmdAlarm, u"Alarm...", nullptr},
};
const MenuTemplate kMainMenu{kMainItems, 3};

// The two dropdown buttons end in 0 and 1, the positions of File and Tool in kMainItems, and the
// others end in -1. Reordering kMainItems means changing these as well.
const MenuBarButtonTemplate kMainButtons[] = {
    {I_IMAGENONE, kCmdFile, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, kStrFile, 0},
    {I_IMAGENONE, kCmdTool, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, kStrTool, 1},
    {I_IMAGENONE, 0, TBSTATE_ENABLED, TBSTYLE_SEP, 0, -1},
    {I_IMAGENONE, kCmdAlarm, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, kStrAlarm, -1},
};
const MenuBarTemplate kMainBar{kMenuMain, kMainButtons, 4};

const MenuBarButtonTemplate kOkButtons[] = {
    {I_IMAGENONE, IDOK, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, kStrOk, -1},
    {I_IMAGENONE, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, kStrCancel, -1},
};
const MenuBarTemplate kOkBar{kMenuOkCancel, kOkButtons, 2};
const MenuItemTemplate kOkItems[] = {{MF_STRING, IDOK, u"Ok", nullptr}, {MF_STRING, IDCANCEL, u"Cancel", nullptr}};
const MenuTemplate kOkMenu{kOkItems, 2};

const StringTemplate kStrings[] = {
    {kStrFile, u"File"}, {kStrTool, u"Tool"}, {kStrAlarm, u"Alarm..."}, {kStrOk, u"Ok"}, {kStrCancel, u"Cancel"},
};
const IconTemplate kIcon{u"testicon", RGB(1, 2, 3)};

// The icon static carries a resource number in its text pointer, made by MAKEINTRESOURCE, so that
// pointer must not be read as a string.
const DialogItemTemplate kAboutItems[] = {
    {0xFFFF, u"STATIC", WS_VISIBLE | SS_ICON, 0, 35, 10, 21, 20, MAKEINTRESOURCE(kIconApp)},
    {1062, u"STATIC", WS_VISIBLE | SS_CENTER, 0, 0, 30, 135, 15, u"Version"},
};
const DialogTemplate kAbout{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 135, 135, u"About", 8, u"System",
                            kAboutItems, 2};

// A menu and its bar share one number and are told apart by type. The strings form a single entry
// with number 0, and only that entry uses the count.
const ResourceEntry kEntries[] = {
    {RT_MENU, kMenuMain, &kMainMenu, 0},
    {RT_MENUBAR, kMenuMain, &kMainBar, 0},
    {RT_MENU, kMenuOkCancel, &kOkMenu, 0},
    {RT_MENUBAR, kMenuOkCancel, &kOkBar, 0},
    {RT_STRING, 0, kStrings, 5},
    {RT_GROUP_ICON, kIconApp, &kIcon, 0},
    {RT_DIALOG, kDialogAbout, &kAbout, 0},
};
const ResourceTable kTable{kEntries, 7};

}  // namespace

const ResourceTable& CeModuleResources() { return kTable; }
