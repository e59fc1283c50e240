// The handheld's menu bar along the bottom of a window: a row of buttons, some with a
// drop-down menu read from the core each time it opens, and the Done button of a dialog.
#pragma once

#include <QWidget>
#include <vector>

#include "ce_wm.h"

class QHBoxLayout;
class QMenu;
class QToolButton;

namespace ce::qt {

class MenuStrip : public QWidget {
 public:
  MenuStrip(HWND window, QWidget* parent);
  // Shows the bar's buttons as the core holds them (nullptr: no bar).
  void ShowBar(HWND bar);
  void ShowDoneButton(bool shown);
  // Opens drop-down `index` (0: the first) from the keyboard; false when there is none.
  bool OpenMenu(int index);
  // The drop-down beside the one at `index` (`step` -1 or +1, wrapping round).
  void OpenNeighbourOf(QMenu* menu, int step);
  HWND bar() const { return bar_; }

 private:
  void Rebuild(const WindowInfo& bar);
  HWND window_;
  HWND bar_ = nullptr;
  HWND barOwner_ = nullptr;
  std::vector<MenuBarButtonState> shown_;
  std::vector<QToolButton*> dropDowns_;  // the buttons with a menu, left to right
  QHBoxLayout* layout_;
  QWidget* buttons_;
  QToolButton* done_;
};

// Fills `menu` with the items of `source` as the core holds them now; a chosen command
// goes to `owner`.
void FillMenu(QMenu* menu, HMENU source, HWND owner);

// A bar button that opens a drop-down (its menu is made when it first opens), and the
// its menu (made now if it was not yet) and the opening of it.
bool OpensBarMenu(const QWidget* widget);
QMenu* BarMenu(QWidget* button);
void OpenBarMenu(QWidget* button);

}  // namespace ce::qt
