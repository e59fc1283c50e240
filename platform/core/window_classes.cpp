// Window classes: the registered ones of the program and the built-in control classes.
#include <map>

#include "wm_internal.h"

namespace ce {
namespace {

// Keeps one table of class records keyed by lower-cased name, so registering, finding and sorting
// classes into control kinds all ignore case. The table holds the built-in controls from its first
// use, and ResetClasses brings it back to just those. RegisterClassW adds the program's classes
// beside them and refuses a name already present, built-in names included. Window creation looks a
// class up here, then asks for its control kind from name and style together.
std::u16string Lower(std::u16string s) {
  for (char16_t& c : s) c = towlower16(c);
  return s;
}

struct ClassTable {
  std::map<std::u16string, ClassRecord> classes;  // by lower-cased name
  ClassTable() { AddBuiltins(); }
  void AddBuiltins() {
    auto add = [this](const char16_t* name, WNDPROC proc) {
      ClassRecord r;
      r.name = name;
      r.proc = proc;
      r.builtin = true;
      classes[Lower(name)] = r;
    };
    add(u"BUTTON", ButtonProc);
    add(u"STATIC", StaticProc);
    add(u"EDIT", EditProc);
    add(u"COMBOBOX", ComboProc);
    add(u"#32770", DialogWindowProc);
    add(u"menu_worker", MenuBarProc);
  }
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

}  // namespace

// The pointer leads into the map itself. Map nodes do not move when further classes are added, so
// it holds until ResetClasses clears the table.
const ClassRecord* FindClassRecord(LPCWSTR name) {
  if (!name) return nullptr;
  if (IS_INTRESOURCE(name)) return nullptr;
  auto it = Classes().classes.find(Lower(name));
  return it == Classes().classes.end() ? nullptr : &it->second;
}

ControlKind KindForClass(const std::u16string& className, DWORD style) {
  std::u16string c = Lower(className);
  if (c == u"button") {
    switch (style & BS_TYPEMASK) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return ControlKind::CheckBox;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return ControlKind::RadioButton;
      case BS_GROUPBOX:
        return ControlKind::GroupBox;
      default:
        return ControlKind::PushButton;
    }
  }
  if (c == u"static") return (style & SS_TYPEMASK) == SS_ICON ? ControlKind::Icon : ControlKind::Static;
  if (c == u"edit") return ControlKind::Edit;
  if (c == u"combobox") return ControlKind::ComboBox;
  if (c == u"#32770") return ControlKind::Dialog;
  if (c == u"menu_worker") return ControlKind::MenuBar;
  return ControlKind::Window;
}

void ResetClasses() {
  Classes().classes.clear();
  Classes().AddBuiltins();
}

}  // namespace ce

BOOL RegisterClassW(const WNDCLASSW* wc) {
  using namespace ce;
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string key = Lower(wc->lpszClassName);
  if (Classes().classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return FALSE;
  }
  ClassRecord r;
  r.name = wc->lpszClassName;
  r.proc = wc->lpfnWndProc;
  // CreateWindowFrom casts this to size_t, so a negative count must become 0 here.
  r.wndExtra = wc->cbWndExtra > 0 ? wc->cbWndExtra : 0;
  r.icon = wc->hIcon;
  r.background = wc->hbrBackground;
  // The answer counts the new entry: with the six built-ins present, the first registered class
  // yields 0xC007.
  Classes().classes[key] = r;
  // An atom: any non-zero number.
  return BOOL(0xC000 + Classes().classes.size());
}
