// Walking the window tree for `show` and for the script's control and command lookups.
#include "window_dump.h"

#include <functional>

#include "cestring.h"
#include "script.h"

namespace ce::headless {
namespace {

// Reads the window tree afresh on each call, to print it for `show` and to find controls and menu
// commands by id. ForEachDescendant is the shared walk, and MenuBarsUnder builds on it to collect
// each bar with its owner. DumpWindow and FindMenuCommand both go through that list, so what is
// printed and what can be commanded come from the same bars in the same order. Controls and menu
// bars are kept apart: FindControl passes over bars, and their commands are reached only through
// FindMenuCommand.
bool IsContainer(ControlKind k) { return k == ControlKind::Window || k == ControlKind::Dialog; }

// Depth first, with a window reported before its children. The parent itself is not reported, so
// callers that need it must handle it separately.
void ForEachDescendant(HWND parent, const std::function<void(HWND, const WindowInfo&)>& fn) {
  for (HWND child : ChildWindows(parent)) {
    const WindowInfo info = GetWindowInfo(child);
    fn(child, info);
    ForEachDescendant(child, fn);
  }
}

struct BarOfOwner {
  HWND owner;
  HWND bar;
};

// The menu bars of `top` and of the windows inside it, each once, in tree order.
std::vector<BarOfOwner> MenuBarsUnder(HWND top) {
  std::vector<BarOfOwner> bars;
  auto add = [&](HWND owner, HWND bar) {
    if (!bar) return;
    // A bar can turn up twice, once through MenuBarOf its owner and once as a child window in the
    // walk. The first find is kept, so its commands are not listed twice.
    for (const BarOfOwner& b : bars)
      if (b.bar == bar) return;
    bars.push_back({owner, bar});
  };
  // The walk leaves out `top`, so its own bar is added here, and being first it also wins when two
  // bars hold the same command.
  add(top, MenuBarOf(top));
  ForEachDescendant(top, [&](HWND w, const WindowInfo& info) {
    if (info.kind == ControlKind::MenuBar)
      add(info.parent, w);
    else
      add(w, MenuBarOf(w));
  });
  return bars;
}

std::string Line(int id, const char* kind, const std::u16string& text) {
  return std::to_string(id) + " " + kind + " " + QuoteText(ce_utf16_to_utf8(text));
}

void DumpMenu(HMENU menu, std::vector<std::string>* out) {
  for (const MenuItemState& item : MenuItems(menu)) {
    if (item.separator) continue;
    std::string line = Line(static_cast<int>(item.id), item.popup ? "submenu" : "menuitem", item.text);
    if (item.checked) line += " checked";
    if (item.grayed) line += " disabled";
    // The submenu's line goes out before the recursion, so its items follow it directly. The list
    // is flat, without any mark of depth.
    out->push_back(line);
    if (item.popup) DumpMenu(item.popup, out);
  }
}

void DumpMenuBar(HWND bar, std::vector<std::string>* out) {
  const WindowInfo info = GetWindowInfo(bar);
  out->push_back(Line(info.id, "menubar", info.text));
  for (const MenuBarButtonState& b : info.buttons) {
    if (b.style & TBSTYLE_SEP) continue;
    std::string line = Line(static_cast<int>(b.command), "menubutton", b.label);
    if (!b.enabled) line += " disabled";
    out->push_back(line);
    if (b.dropDown) DumpMenu(b.dropDown, out);
  }
}

std::optional<MenuCommandTarget> FindInMenu(HMENU menu, UINT command, HWND owner) {
  for (const MenuItemState& item : MenuItems(menu)) {
    // A popup entry is not a command even if its id matches; only its items are searched. The
    // owner is passed down unchanged, since it belongs to the bar and not to a submenu.
    if (!item.separator && !item.popup && item.id == command)
      return MenuCommandTarget{owner, !item.grayed, item.text};
    if (item.popup)
      if (auto found = FindInMenu(item.popup, command, owner)) return found;
  }
  return std::nullopt;
}

}  // namespace

const char* KindName(const WindowInfo& info) {
  switch (info.kind) {
    case ControlKind::Window: return "window";
    case ControlKind::Dialog: return "dialog";
    case ControlKind::PushButton: return "button";
    case ControlKind::CheckBox: return "checkbox";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::GroupBox: return "groupbox";
    case ControlKind::Static: return "static";
    case ControlKind::Icon: return "icon";
    case ControlKind::Edit: return "edit";
    case ControlKind::ComboBox:
      return (info.style & 0x3) == CBS_DROPDOWNLIST ? "droplist" : "combobox";
    case ControlKind::MenuBar: return "menubar";
  }
  // Reached only by a kind outside the cases above; the switch has no default.
  return "control";
}

std::vector<std::string> DumpWindow(HWND top) {
  std::vector<std::string> out;
  if (!top) return out;
  ForEachDescendant(top, [&](HWND, const WindowInfo& info) {
    // This skips only the line for a panel, not its contents: the walk descends after the callback
    // returns, so controls inside a panel are still listed.
    if (IsContainer(info.kind) || info.kind == ControlKind::MenuBar) return;
    std::u16string text = info.text;
    // An icon without text would print as an empty string, so the name of its image stands in for
    // it.
    if (info.kind == ControlKind::Icon && text.empty() && info.icon) text = IconImageName(info.icon);
    std::string line = Line(info.id, KindName(info), text);
    if (info.kind == ControlKind::CheckBox || info.kind == ControlKind::RadioButton)
      line += info.check == BST_CHECKED         ? " checked"
              : info.check == BST_INDETERMINATE ? " indeterminate"
                                                : " unchecked";
    if (!info.enabled) line += " disabled";
    if (!info.visible) line += " hidden";
    if (info.kind == ControlKind::ComboBox) line += " sel=" + std::to_string(info.curSel);
    out.push_back(line);
  });
  for (const BarOfOwner& b : MenuBarsUnder(top)) DumpMenuBar(b.bar, &out);
  return out;
}

HWND FindControl(HWND top, int id) {
  HWND found = nullptr;
  ForEachDescendant(top, [&](HWND w, const WindowInfo& info) {
    // The walk cannot be stopped early, so `!found` keeps the first match when an id occurs twice.
    // The result is null when nothing matches.
    if (!found && info.id == id && !IsContainer(info.kind) && info.kind != ControlKind::MenuBar)
      found = w;
  });
  return found;
}

std::optional<MenuCommandTarget> FindMenuCommand(HWND top, UINT command) {
  for (const BarOfOwner& b : MenuBarsUnder(top)) {
    for (const MenuBarButtonState& button : GetWindowInfo(b.bar).buttons) {
      if (button.style & TBSTYLE_SEP) continue;
      // A drop-down button opens a menu and sends no command of its own, so its id does not count
      // as a match, though its menu is still searched below.
      if (button.command == command && !(button.style & TBSTYLE_DROPDOWN))
        return MenuCommandTarget{b.owner, button.enabled, button.label};
      if (button.dropDown)
        if (auto found = FindInMenu(button.dropDown, command, b.owner)) {
          if (!button.enabled) found->enabled = false;  // its menu cannot be opened
          return found;
        }
    }
  }
  return std::nullopt;
}

}  // namespace ce::headless
