// Menus: loaded from templates or built with AppendMenuW; check and grey marks by
// command (searching the sub-menus) or by position.
#include <map>

#include "wm_internal.h"

namespace ce {
namespace {

// Holds the menus as lists of item records in one map keyed by handle value; a sub-menu is a
// further entry in that map, and its parent's item keeps the handle. Templates and AppendMenuW
// produce the same records. Calls look a handle up through FindMenu, so an unknown or destroyed
// one is answered with a failure value. The check and grey calls find their item with FindItem,
// change it in place, then notify the bar through TellBar.
struct Menu {
  std::vector<MenuItemState> items;
  HWND bar = nullptr;  // the menu bar showing it, told of every change
};

std::map<uintptr_t, Menu>& Menus() {
  static std::map<uintptr_t, Menu> menus;
  return menus;
}

Menu* FindMenu(HMENU menu) {
  if (!menu) return nullptr;
  auto it = Menus().find(HandleValue(menu));
  return it == Menus().end() ? nullptr : &it->second;
}

HMENU NewMenu() {
  HMENU h = reinterpret_cast<HMENU>(NewHandleValue());
  Menus()[HandleValue(h)] = Menu{};
  return h;
}

HMENU BuildMenu(const MenuTemplate* t) {
  HMENU h = NewMenu();
  // A null template still gives a valid, empty menu, so a template item marked MF_POPUP ends up
  // with a non-null popup handle.
  if (!t) return h;
  for (int i = 0; i < t->itemCount; ++i) {
    const MenuItemTemplate& it = t->items[i];
    MenuItemState item;
    item.separator = (it.flags & MF_SEPARATOR) != 0;
    item.checked = (it.flags & MF_CHECKED) != 0;
    item.grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    item.text = it.text ? it.text : u"";
    if (it.flags & MF_POPUP)
      item.popup = BuildMenu(it.popup);
    else
      item.id = it.id;
    FindMenu(h)->items.push_back(item);
  }
  return h;
}

// The item with this command in the menu or its sub-menus, or at this position.
MenuItemState* FindItem(HMENU menu, UINT id, UINT flags, HMENU* owner) {
  Menu* m = FindMenu(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    // A position counts separators and popups and looks only in this menu: in Open, separator,
    // Exit, position 2 is Exit.
    if (id >= m->items.size()) return nullptr;
    *owner = menu;
    return &m->items[id];
  }
  // Depth first in item order, so with duplicate commands the first one met wins. The owner is set
  // only on success, to the menu that directly holds the item.
  for (MenuItemState& item : m->items) {
    if (!item.popup && !item.separator && item.id == id) {
      *owner = menu;
      return &item;
    }
    if (item.popup)
      if (MenuItemState* found = FindItem(item.popup, id, flags, owner)) return found;
  }
  return nullptr;
}

void TellBar(HMENU menu) {
  if (Menu* m = FindMenu(menu); m && m->bar && FindWindowRecord(m->bar)) Changed(m->bar, WindowChange::State);
}

UINT StateBits(const MenuItemState& item) {
  UINT bits = 0;
  if (item.checked) bits |= MF_CHECKED;
  if (item.grayed) bits |= MF_GRAYED;
  if (item.separator) bits |= MF_SEPARATOR;
  if (item.popup) bits |= MF_POPUP;
  return bits;
}

}  // namespace

void SetMenuOwnerBar(HMENU menu, HWND bar) {
  Menu* m = FindMenu(menu);
  if (!m) return;
  // The bar is handed down to the sub-menus because TellBar looks only at the menu that owns the
  // changed item.
  m->bar = bar;
  for (const MenuItemState& item : m->items)
    if (item.popup) SetMenuOwnerBar(item.popup, bar);
}

std::vector<MenuItemState> MenuItems(HMENU menu) {
  Menu* m = FindMenu(menu);
  return m ? m->items : std::vector<MenuItemState>{};
}

void ResetMenus() { Menus().clear(); }

}  // namespace ce

using namespace ce;

HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
  HRSRC res = FindResourceW(nullptr, name, RT_MENU);
  if (!res) return nullptr;
  return BuildMenu(static_cast<const MenuTemplate*>(LockResource(LoadResource(nullptr, res))));
}

HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // Copied first, because the erase destroys the vector m points to. Erasing before the recursion
  // also makes it end if a menu is reached again through its own popups.
  std::vector<MenuItemState> items = m->items;
  Menus().erase(HandleValue(menu));
  for (const MenuItemState& item : items)
    if (item.popup) DestroyMenu(item.popup);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  Menu* m = FindMenu(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return nullptr;
  return m->items[size_t(pos)].popup;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
  HMENU owner = nullptr;
  MenuItemState* item = FindItem(menu, id, flags, &owner);
  if (!item) return DWORD(-1);
  // The flags do double duty: MF_BYPOSITION steers the search, MF_CHECKED gives the new state. The
  // old state must be read before it is overwritten.
  DWORD previous = item->checked ? MF_CHECKED : MF_UNCHECKED;
  item->checked = (flags & MF_CHECKED) != 0;
  TellBar(owner);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
  HMENU owner = nullptr;
  MenuItemState* item = FindItem(menu, id, flags, &owner);
  if (!item) return -1;
  BOOL previous = item->grayed ? MF_GRAYED : MF_ENABLED;
  // Grey and disabled are kept as one state, so a disabled item is reported as MF_GRAYED
  // afterwards.
  item->grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  TellBar(owner);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  HMENU owner = nullptr;
  MenuItemState* item = FindItem(menu, id, flags, &owner);
  return item ? StateBits(*item) : UINT(-1);
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  MenuItemState item;
  item.separator = (flags & MF_SEPARATOR) != 0;
  item.checked = (flags & MF_CHECKED) != 0;
  item.grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  item.text = text && !item.separator ? text : u"";
  // With MF_POPUP the id argument carries the sub-menu's handle, so such an item has no command of
  // its own.
  if (flags & MF_POPUP)
    item.popup = reinterpret_cast<HMENU>(id);
  else
    item.id = UINT(id);
  m->items.push_back(item);
  // A sub-menu added to a menu already on show must learn the bar, or later changes inside it
  // would go untold.
  if (item.popup && m->bar) SetMenuOwnerBar(item.popup, m->bar);
  TellBar(menu);
  return TRUE;
}
