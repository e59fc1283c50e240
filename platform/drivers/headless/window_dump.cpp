// Walking the window tree for `show` and for the script's control and command lookups.
#include "window_dump.h"

#include <functional>

#include "cestring.h"
#include "script.h"

namespace ce::headless {
namespace {

// Walks the window tree afresh on each call and turns it into lines for the script or into the
// control or menu command it asks for. ForEachDescendant is the base of the control listings, of
// FindControl and of MenuBarsUnder; the menu dump and the command search both start from the bars
// that MenuBarsUnder collects. Windows and dialogs are never listed as controls, but the controls
// inside them are. Menus are followed recursively through their popups.
bool IsContainer(ControlKind k) { return k == ControlKind::Window || k == ControlKind::Dialog; }

// Visits parents before their children and leaves out `parent` itself: a child A holding A1, then
// a child B, gives A, A1, B. The callback cannot stop the walk, so a search must ignore later
// matches itself.
void ForEachDescendant(HWND parent, const std::function<void(HWND, const WindowInfo&)>& fn) {
  for (HWND child : ChildWindows(parent)) {
    const WindowInfo info = GetWindowInfo(child);
    fn(child, info);
    ForEachDescendant(child, fn);
  }
}

// The owner is kept with the bar because menu commands are sent to it, not to the bar.
struct BarOfOwner {
  HWND owner;
  HWND bar;
};

// The menu bars of `top` and of the windows inside it, each once, in tree order.
std::vector<BarOfOwner> MenuBarsUnder(HWND top) {
  std::vector<BarOfOwner> bars;
  // A bar can turn up twice, as the bar of its owner and as a child window in the walk. The first
  // find is kept, and a window without a bar adds nothing.
  auto add = [&](HWND owner, HWND bar) {
    if (!bar) return;
    for (const BarOfOwner& b : bars)
      if (b.bar == bar) return;
    bars.push_back({owner, bar});
  };
  // The walk skips `top`, so its bar is added here, ahead of the others.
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
    out->push_back(line);
    // The items of a popup follow directly after its own line, without indentation.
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
    // The menu is listed even under a disabled button; its items show their own state.
    if (b.dropDown) DumpMenu(b.dropDown, out);
  }
}

std::optional<MenuCommandTarget> FindInMenu(HMENU menu, UINT command, HWND owner) {
  for (const MenuItemState& item : MenuItems(menu)) {
    // Only an item that opens no popup counts as a command; the id of a popup is passed over and
    // its items are searched instead.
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
  // Reached only for a kind that has no case above.
  return "control";
}

std::vector<std::string> DumpWindow(HWND top) {
  std::vector<std::string> out;
  if (!top) return out;
  ForEachDescendant(top, [&](HWND, const WindowInfo& info) {
    // Returning here drops just the line of this window; the walk still goes into its children.
    if (IsContainer(info.kind) || info.kind == ControlKind::MenuBar) return;
    std::u16string text = info.text;
    // An icon without text is shown by the name of its image, so that the line still tells which
    // icon it is.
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
  // Menu bars come after all the controls, whatever their place in the tree.
  for (const BarOfOwner& b : MenuBarsUnder(top)) DumpMenuBar(b.bar, &out);
  return out;
}

namespace {

// The controls a person meets in `top`: shown ones, panels and menu bars left out.
std::vector<WindowInfo> ShownControls(HWND top) {
  std::vector<WindowInfo> out;
  if (!top) return out;
  ForEachDescendant(top, [&](HWND, const WindowInfo& info) {
    // Hidden controls are left out, so they cause no help faults and cannot clash over a name.
    if (!IsContainer(info.kind) && info.kind != ControlKind::MenuBar && info.visible) out.push_back(info);
  });
  return out;
}

std::string Quoted16(const std::u16string& s) { return QuoteText(ce_utf16_to_utf8(s)); }

}  // namespace

std::vector<std::string> DumpHelp(HWND top) {
  std::vector<std::string> out;
  for (const WindowInfo& info : ShownControls(top))
    out.push_back(std::to_string(info.id) + " " + KindName(info) + " name=" + Quoted16(AccessibleName(info.hwnd)) +
                  " description=" + Quoted16(info.description) + " tip=" + Quoted16(info.tip));
  return out;
}

std::vector<std::string> HelpFaults(HWND top) {
  std::vector<std::string> faults;
  std::vector<std::pair<std::u16string, int>> names;
  for (const WindowInfo& info : ShownControls(top)) {
    const std::string control = std::to_string(info.id) + " " + KindName(info) + " " + Quoted16(info.text);
    const std::u16string name = AccessibleName(info.hwnd);
    if (name.empty()) faults.push_back(control + ": no name");
    if (info.description.empty()) faults.push_back(control + ": no description");
    if (info.tip.empty()) faults.push_back(control + ": no tip");
    // Only earlier controls are compared, so each clashing pair is reported once, on the later
    // control. Three controls with one name give three faults: one on the second and two on the
    // third. Empty names do not clash, as they are already reported as missing.
    for (const auto& [seen, id] : names)
      if (!name.empty() && seen == name)
        faults.push_back(control + ": named " + Quoted16(name) + " as control " + std::to_string(id) + " is");
    // Added after the comparison, or a control would clash with itself.
    names.emplace_back(name, info.id);
  }
  return faults;
}

HWND FindControl(HWND top, int id) {
  HWND found = nullptr;
  ForEachDescendant(top, [&](HWND w, const WindowInfo& info) {
    // With duplicate ids the first in tree order wins. Disabled and hidden controls are found too,
    // so callers must check the state before giving input.
    if (!found && info.id == id && !IsContainer(info.kind) && info.kind != ControlKind::MenuBar)
      found = w;
  });
  return found;
}

std::optional<MenuCommandTarget> FindMenuCommand(HWND top, UINT command) {
  for (const BarOfOwner& b : MenuBarsUnder(top)) {
    for (const MenuBarButtonState& button : GetWindowInfo(b.bar).buttons) {
      if (button.style & TBSTYLE_SEP) continue;
      // A drop-down button opens a menu, so its own id is not taken as a command; its items are
      // searched below.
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
