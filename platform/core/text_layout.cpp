// How a static control lays its text out in lines: the same rule for every driver, each
// measuring with its own fonts.
#include "ce_wm.h"

namespace ce {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// One paragraph (no line break in it) broken at blanks so that each line fits `width`.
// A word wider than the control keeps its line and is clipped, as the handheld does.
void BreakParagraph(std::u16string_view rest, int width, const TextMeasure& measure,
                    std::vector<std::u16string>& lines) {
  while (true) {
    if (measure(rest) <= width) {
      lines.emplace_back(rest);
      return;
    }
    // The longest run of whole words that fits; at least the first word.
    size_t end = 0;
    while (end < rest.size()) {
      size_t next = end;
      while (next < rest.size() && IsBlank(rest[next])) ++next;
      while (next < rest.size() && !IsBlank(rest[next])) ++next;
      if (end > 0 && measure(rest.substr(0, next)) > width) break;
      end = next;
    }
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.empty()) return;
  }
}

}  // namespace

bool StaticTextWraps(DWORD style) {
  const DWORD type = style & SS_TYPEMASK;
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
}

std::vector<std::u16string> StaticTextLines(std::u16string_view text, DWORD style, int width,
                                            const TextMeasure& measure) {
  std::vector<std::u16string> lines;
  const bool wraps = StaticTextWraps(style);
  size_t start = 0;
  while (true) {
    size_t newline = text.find(u'\n', start);
    std::u16string_view paragraph = text.substr(start, newline == std::u16string_view::npos ? text.npos : newline - start);
    if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
    if (wraps && !paragraph.empty()) BreakParagraph(paragraph, width, measure, lines);
    else lines.emplace_back(paragraph);
    if (newline == std::u16string_view::npos) break;
    start = newline + 1;
  }
  return lines;
}

}  // namespace ce
