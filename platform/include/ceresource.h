// Resources as C++ tables: each program hands its table to the layer at start
// (CeModuleResources), and FindResourceW / LoadResource / LoadStringW look in it.
#pragma once

#include "windef.h"

// One control of a dialog template; positions and sizes in dialog units.
struct DialogItemTemplate {
  WORD id;               // control id (0xFFFF for none)
  LPCWSTR className;     // u"BUTTON", u"STATIC", u"EDIT", u"COMBOBOX"
  DWORD style;           // WS_* | control style bits
  DWORD exStyle;
  SHORT x, y, cx, cy;
  LPCWSTR text;          // may be nullptr; for an SS_ICON static, MAKEINTRESOURCE of the icon
};

// What LoadResource of an RT_DIALOG gives: LPCDLGTEMPLATEW points at one of these.
struct DialogTemplate {
  DWORD style;           // WS_CHILD | WS_VISIBLE | DS_SETFONT ...
  DWORD exStyle;
  SHORT x, y, cx, cy;
  LPCWSTR caption;
  WORD pointSize;        // DS_SETFONT font
  LPCWSTR faceName;
  const DialogItemTemplate* items;
  int itemCount;
};
typedef const DialogTemplate* LPCDLGTEMPLATEW;
typedef LPCDLGTEMPLATEW LPCDLGTEMPLATE;

// A menu (RT_MENU): items of a pop-up or of the top level.
struct MenuTemplate;
struct MenuItemTemplate {
  UINT flags;            // MF_STRING, MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_CHECKED
  UINT id;               // command id (0 for separators and pop-ups)
  LPCWSTR text;
  const MenuTemplate* popup;  // for MF_POPUP
};
struct MenuTemplate {
  const MenuItemTemplate* items;
  int itemCount;
};

// The Pocket PC shell's menu-bar template (resource type RT_MENUBAR): which menu
// gives the drop-downs, and the buttons in order.
struct MenuBarButtonTemplate {
  int image;             // I_IMAGENONE
  UINT command;
  BYTE state;            // TBSTATE_ENABLED
  BYTE style;            // TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, TBSTYLE_SEP ...
  UINT stringId;         // label from the string table, 0 for none
  int popupIndex;        // index of the pop-up of menuId used as drop-down, -1 for none
};
struct MenuBarTemplate {
  UINT menuId;
  const MenuBarButtonTemplate* buttons;
  int buttonCount;
};

// One size of an icon's image carried in the program: `side` x `side` pixels, row after
// row, each 0xAARRGGBB with its colour premultiplied by its alpha.
struct IconImageTemplate {
  int side;
  const DWORD* pixels;
};
struct IconImageSet {
  const IconImageTemplate* images;  // smallest first
  int count;
};

// An icon (RT_ICON / RT_GROUP_ICON): the name of its image files beside the program's
// data, a fallback colour the drivers use to draw a plain square, and the sizes a window
// shows as the program carries them (the files give those too where it carries none).
struct IconTemplate {
  LPCWSTR imageName;     // for example u"ticora" (the driver finds ticora.png)
  COLORREF color;
  const IconImageSet* windowImages = nullptr;
};

struct StringTemplate {
  UINT id;
  LPCWSTR text;
};

// One entry of a program's resource table.
struct ResourceEntry {
  LPCWSTR type;          // RT_DIALOG, RT_MENU, RT_MENUBAR, RT_STRING, RT_GROUP_ICON
  UINT id;               // for RT_STRING: 0, data is the whole string table
  const void* data;      // DialogTemplate, MenuTemplate, MenuBarTemplate, IconTemplate,
                         // or for RT_STRING a StringTemplate array
  int count;             // RT_STRING: number of strings
};
struct ResourceTable {
  const ResourceEntry* entries;
  int count;
};

#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_MENUBAR MAKEINTRESOURCE(240)

// Defined by each program: its resources, handed to the layer at start.
const ResourceTable& CeModuleResources();
