// What a screen reader calls a control: one rule for every driver.
#include "ce_wm.h"

namespace ce {
namespace {

bool IsBlankChar(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The text as read aloud: no mnemonic marks, line breaks as blanks, no blanks around it.
std::u16string SpokenText(const std::u16string& text, bool mnemonics) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (mnemonics && c == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += (c == u'\r' || c == u'\n' || c == u'\t') ? u' ' : c;
  }
  size_t start = 0, end = out.size();
  while (start < end && IsBlankChar(out[start])) ++start;
  while (end > start && IsBlankChar(out[end - 1])) --end;
  return out.substr(start, end - start);
}

bool NamedByLabel(ControlKind kind) { return kind == ControlKind::Edit || kind == ControlKind::ComboBox; }

}  // namespace

std::u16string AccessibleName(HWND control) {
  const WindowInfo info = GetWindowInfo(control);
  if (!info.hwnd) return {};
  if (!info.helpName.empty()) return info.helpName;
  if (!NamedByLabel(info.kind)) {
    if (info.kind == ControlKind::Icon) return {};
    const bool mnemonics = info.kind != ControlKind::Static || !(info.style & SS_NOPREFIX);
    return SpokenText(info.text, mnemonics);
  }
  // The nearest label before it in the template.
  std::u16string label;
  for (HWND sibling : ChildWindows(info.parent)) {
    if (sibling == control) break;
    const WindowInfo s = GetWindowInfo(sibling);
    if (s.kind != ControlKind::Static) continue;
    std::u16string spoken = SpokenText(s.text, !(s.style & SS_NOPREFIX));
    if (!spoken.empty()) label = spoken;
  }
  return label;
}

}  // namespace ce
