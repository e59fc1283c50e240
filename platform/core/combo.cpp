// Combo boxes with an edit field (CBS_DROPDOWN) or as a drop-down list
// (CBS_DROPDOWNLIST): the item list, the selection and the edit text.
#include "wm_internal.h"

namespace ce {
namespace {

// Keeps a combo box's items, item data, selection and text in step while answering its messages.
// ComboProc finds the window record, checks the index or searches the list, and then changes the
// record through Select and Insert or directly. items and itemData are parallel, so an insertion
// or removal must touch both at the same position. Changes to the list, selection or text are
// reported through Changed.
bool HasEditField(const Window& w) { return (w.style & 3) != CBS_DROPDOWNLIST; }

// The edit text follows the selection; a drop-down list shows its selected item.
void Select(Window& w, int index) {
  // The index must be -1 or already valid, since the item is read without a check.
  w.curSel = index;
  w.text = index >= 0 ? w.items[size_t(index)] : std::u16string();
  Changed(w.hwnd, WindowChange::State);
  Changed(w.hwnd, WindowChange::Text);
}

// A position of -1 appends; other positions outside 0 to count are refused with CB_ERR and change
// nothing.
int Insert(Window& w, int at, const std::u16string& text) {
  int count = int(w.items.size());
  if (at < 0 || at > count) {
    if (at != -1) return CB_ERR;
    at = count;
  }
  w.items.insert(w.items.begin() + at, text);
  w.itemData.insert(w.itemData.begin() + at, 0);
  // Keeps the same item selected: with item 1 selected, an insertion at 1 moves the selection to
  // 2. With no selection, -1 is below any position and stays.
  if (w.curSel >= at) ++w.curSel;
  Changed(w.hwnd, WindowChange::State);
  return at;
}

// Gives the place after all leading items that sort at or before the text, so equal texts keep
// their order of arrival. The result is sorted only if the list already was.
int SortedPosition(const Window& w, const std::u16string& text) {
  int at = 0;
  while (at < int(w.items.size()) && CompareNoCase(w.items[size_t(at)], text) <= 0) ++at;
  return at;
}

// Searches after `start` (-1: from the top), wrapping round to `start` itself.
int Find(const Window& w, WPARAM start, const std::u16string& text, bool exact) {
  int count = int(w.items.size());
  if (count == 0) return CB_ERR;
  int from = int(INT_PTR(start));
  // A start outside the list counts as -1, so the search begins at item 0.
  if (from < -1 || from >= count) from = -1;
  for (int step = 1; step <= count; ++step) {
    // With three items and start 1, the steps visit 2, 0 and then 1; with start -1 they visit 0,
    // 1, 2.
    int i = (from + step) % count;
    const std::u16string& item = w.items[size_t(i)];
    bool hit = exact ? SameTextNoCase(item, text)
                     : item.size() >= text.size() && SameTextNoCase(item.substr(0, text.size()), text);
    if (hit) return i;
  }
  return CB_ERR;
}

bool ValidIndex(const Window& w, WPARAM index) { return INT_PTR(index) >= 0 && index < w.items.size(); }

}  // namespace

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = FindWindowRecord(hwnd);
  if (!w) return 0;
  switch (msg) {
    case CB_ADDSTRING: {
      std::u16string text = TextFrom(lParam);
      return Insert(*w, (w->style & CBS_SORT) ? SortedPosition(*w, text) : -1, text);
    }
    case CB_INSERTSTRING:
      return Insert(*w, int(INT_PTR(wParam)), TextFrom(lParam));
    case CB_DELETESTRING: {
      if (!ValidIndex(*w, wParam)) return CB_ERR;
      int at = int(wParam);
      w->items.erase(w->items.begin() + at);
      w->itemData.erase(w->itemData.begin() + at);
      // Later items have moved down by one: deleting item 1 while item 3 is selected leaves 2
      // selected.
      if (w->curSel == at)
        w->curSel = -1;
      else if (w->curSel > at)
        --w->curSel;
      Changed(w->hwnd, WindowChange::State);
      return LRESULT(w->items.size());
    }
    case CB_RESETCONTENT:
      w->items.clear();
      w->itemData.clear();
      Select(*w, -1);
      return 0;
    case CB_GETCOUNT:
      return LRESULT(w->items.size());
    case CB_GETCURSEL:
      return w->curSel;
    case CB_SETCURSEL:
      if (!ValidIndex(*w, wParam)) {
        // An invalid index, including -1, is how the selection and text get cleared, although the
        // answer is CB_ERR.
        Select(*w, -1);
        return CB_ERR;
      }
      Select(*w, int(wParam));
      return w->curSel;
    case CB_GETLBTEXT:
      if (!ValidIndex(*w, wParam) || !lParam) return CB_ERR;
      // The message carries no buffer size, so the caller must provide room for the item's length
      // plus the terminator.
      return CopyTextOut(w->items[wParam], w->items[wParam].size() + 1, lParam);
    case CB_GETLBTEXTLEN:
      if (!ValidIndex(*w, wParam)) return CB_ERR;
      return LRESULT(w->items[wParam].size());
    case CB_FINDSTRINGEXACT:
      return Find(*w, wParam, TextFrom(lParam), true);
    case CB_FINDSTRING:
      return Find(*w, wParam, TextFrom(lParam), false);
    case CB_SELECTSTRING: {
      int i = Find(*w, wParam, TextFrom(lParam), false);
      // Without a match the old selection and text stay as they were.
      if (i != CB_ERR) Select(*w, i);
      return i;
    }
    case CB_GETITEMDATA:
      return ValidIndex(*w, wParam) ? w->itemData[wParam] : CB_ERR;
    case CB_SETITEMDATA:
      if (!ValidIndex(*w, wParam)) return CB_ERR;
      w->itemData[wParam] = lParam;
      return TRUE;
    case CB_LIMITTEXT:
      w->textLimit = int(wParam);
      Changed(w->hwnd, WindowChange::State);
      return TRUE;
    case CB_SHOWDROPDOWN:
      return TRUE;
    case CB_GETEDITSEL:
      return MAKELONG(0, w->text.size());
    case CB_SETEDITSEL:
      return TRUE;
    case WM_SETTEXT: {
      std::u16string text = TextFrom(lParam);
      if (!HasEditField(*w)) {
        // A drop-down list can only show one of its items, so the text must match one in full,
        // ignoring case; the item's own spelling is then shown.
        int i = Find(*w, WPARAM(-1), text, true);
        if (i == CB_ERR) return CB_ERR;
        Select(*w, i);
        return TRUE;
      }
      // The selection stays only while the edit text still is the selected item.
      if (w->curSel >= 0 && w->items[size_t(w->curSel)] != text) {
        // The new text is not looked up in the list, so even text equal to another item leaves
        // nothing selected.
        w->curSel = -1;
        Changed(w->hwnd, WindowChange::State);
      }
      w->text = text;
      Changed(w->hwnd, WindowChange::Text);
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace ce
