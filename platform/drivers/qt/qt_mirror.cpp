// The widget of each core window: made on creation, shown again on every change.
#include "qt_mirror.h"

#include <QApplication>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <unordered_map>

#include "ce_wm.h"
#include "qt_button_views.h"
#include "qt_edit_views.h"
#include "qt_fonts.h"
#include "qt_geometry.h"
#include "qt_menu_strip.h"
#include "qt_static_views.h"
#include "qt_window_views.h"

namespace ce::qt {
namespace {

struct Mirror {
  HWND parent = nullptr;
  ControlKind kind = ControlKind::Window;
  bool topLevel = false;
  ControlView* view = nullptr;  // nullptr for a menu bar: its buttons live in a strip
  QPointer<QWidget> widget;
};

std::unordered_map<HWND, Mirror>& Mirrors() {
  static std::unordered_map<HWND, Mirror> mirrors;
  return mirrors;
}

Mirror* Find(HWND hwnd) {
  auto it = Mirrors().find(hwnd);
  if (it == Mirrors().end()) return nullptr;
  if (it->second.kind != ControlKind::MenuBar && !it->second.widget) return nullptr;
  return &it->second;
}

HWND DesktopHwndOf(HWND hwnd) {
  for (Mirror* m = Find(hwnd); m; m = Find(m->parent)) {
    if (m->topLevel) return hwnd;
    hwnd = m->parent;
  }
  return nullptr;
}

TopWindow* TopWindowOf(HWND hwnd) {
  Mirror* top = Find(DesktopHwndOf(hwnd));
  return top ? static_cast<TopWindow*>(top->view) : nullptr;
}

ControlView* MakeView(const WindowInfo& info, QWidget* area) {
  switch (info.kind) {
    case ControlKind::Window: return new Surface(info.hwnd, false, area);
    case ControlKind::Dialog: return new Surface(info.hwnd, true, area);
    case ControlKind::PushButton: return new PushButtonView(info.hwnd, area);
    case ControlKind::CheckBox: return new CheckView(info.hwnd, false, area);
    case ControlKind::RadioButton: return new CheckView(info.hwnd, true, area);
    case ControlKind::GroupBox: return new GroupBoxView(info.hwnd, area);
    case ControlKind::Static: return new StaticTextView(info.hwnd, area);
    case ControlKind::Icon: return new IconView(info.hwnd, area);
    case ControlKind::Edit: return new EditView(info.hwnd, area);
    case ControlKind::ComboBox:
      return new ComboView(info.hwnd, (info.style & 0x3) != CBS_DROPDOWNLIST, area);
    case ControlKind::MenuBar: return nullptr;
  }
  return nullptr;
}


Qt::FocusPolicy FocusPolicyFor(const WindowInfo& info) {
  switch (info.kind) {
    case ControlKind::Static:
    case ControlKind::Icon:
    case ControlKind::GroupBox:
    case ControlKind::Window:
    case ControlKind::Dialog:
    case ControlKind::MenuBar: return Qt::NoFocus;
    default: return (info.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
  }
}

// The panel, a child dialog of the frame, fills the frame's client area.
bool FillsParent(const WindowInfo& info) {
  return info.kind == ControlKind::Dialog && info.parent &&
         GetWindowInfo(info.parent).kind == ControlKind::Window;
}

void Place(const WindowInfo& info, Mirror& m) {
  if (m.topLevel) {
    if (!m.widget->isVisible()) static_cast<TopWindow*>(m.view)->PlaceFor(info);
    return;
  }
  QWidget* w = m.widget;
  if (FillsParent(info)) {
    w->setProperty("ceFillsParent", true);
    w->setGeometry(w->parentWidget()->rect());
    return;
  }
  QRect r = info.hasDialogUnits ? DialogUnitsToPixels(info.dlgRect) : HandheldPixelsToPixels(info.pixelRect);
  if (info.kind == ControlKind::ComboBox) {
    static_cast<ComboView*>(m.view)->SetTemplateHeight(r.height());
    r.setHeight(ComboView::EditHeight(r.height()));
  }
  w->setGeometry(r);
}

void ShowVisibility(const WindowInfo& info, Mirror& m) {
  QWidget* w = m.widget;
  if (!m.topLevel) {
    w->setVisible(info.visible);
    return;
  }
  if (!info.visible) {
    w->hide();
    return;
  }
  if (w->isVisible()) return;
  static_cast<TopWindow*>(m.view)->PlaceFor(info);
  w->show();
  BringForward(w);
  if (QWidget* first = w->nextInFocusChain(); first && first != w && first->focusPolicy() & Qt::TabFocus)
    first->setFocus(Qt::TabFocusReason);
}

// The name, description and tooltip. A field without a given name is named by the label
// before it, which exists already (see qt_accessible). Qt tells assistive technology of
// each change.
void ShowHelp(const WindowInfo& info, QWidget* w) {
  const bool field = info.kind == ControlKind::Edit || info.kind == ControlKind::ComboBox;
  if (field || !info.helpName.empty()) w->setAccessibleName(QString::fromStdU16String(AccessibleName(info.hwnd)));
  w->setAccessibleDescription(QString::fromStdU16String(info.description));
  w->setToolTip(QString::fromStdU16String(info.tip));
}

// repaintAll: false when the view repaints what a change of its own state touches.
void ShowAll(const WindowInfo& info, Mirror& m, bool repaintAll = true) {
  QWidget* w = m.widget;
  const QSignalBlocker blocker(w);
  // The font first: the state is measured in it, and a combo box lays its whole list out
  // again when its font changes.
  w->setFont(FontOf(info));
  m.view->ShowState(info);
  if (!m.topLevel) w->setEnabled(info.enabled);
  Place(info, m);
  ShowVisibility(info, m);
  if (repaintAll) w->update();
}

void AttachMenuBar(const WindowInfo& info) {
  Mirrors()[info.hwnd] = Mirror{info.parent, ControlKind::MenuBar, false, nullptr, nullptr};
  TopWindow* top = TopWindowOf(info.parent);
  if (!top) return;
  top->strip()->ShowBar(info.hwnd);
  // A dialog gains its strip with its bar: give it room.
  top->PlaceFor(GetWindowInfo(top->hwnd()));
}

// On the handheld the first control of a template is on top where controls overlap (a
// combo box over the check box below it), and it takes the click there; group boxes stay
// behind everything.
void StackUnderEarlierSiblings(HWND parent, QWidget* widget) {
  widget->lower();
  for (auto& [hwnd, m] : Mirrors())
    if (m.parent == parent && m.kind == ControlKind::GroupBox && m.widget) m.widget->lower();
}

Mirror* Create(HWND hwnd);

Mirror* Ensure(HWND hwnd) {
  if (Mirror* m = Find(hwnd)) return m;
  return IsWindow(hwnd) ? Create(hwnd) : nullptr;
}

Mirror* Create(HWND hwnd) {
  WindowInfo info = GetWindowInfo(hwnd);
  if (info.kind == ControlKind::MenuBar) {
    AttachMenuBar(info);
    return Find(hwnd);
  }
  ControlView* view = nullptr;
  if (info.topLevel) {
    TopWindow* owner = nullptr;
    if (info.parent && Ensure(info.parent)) owner = TopWindowOf(info.parent);
    view = new TopWindow(info, owner);
  } else {
    Mirror* parent = Ensure(info.parent);
    if (!parent || !parent->view) return nullptr;
    QWidget* area = parent->view->childArea() ? parent->view->childArea() : parent->widget.data();
    view = MakeView(info, area);
  }
  if (!view) return nullptr;
  if (!info.topLevel) StackUnderEarlierSiblings(info.parent, view->widget());
  Mirror& m = Mirrors()[hwnd];
  m = Mirror{info.parent, info.kind, info.topLevel, view, view->widget()};
  view->widget()->setFocusPolicy(FocusPolicyFor(info));
  ShowHelp(info, view->widget());
  ShowAll(info, m);
  return &m;
}

void Forget(HWND hwnd) {
  auto it = Mirrors().find(hwnd);
  if (it == Mirrors().end()) return;
  Mirror m = it->second;
  Mirrors().erase(it);
  if (m.kind == ControlKind::MenuBar) {
    if (TopWindow* top = TopWindowOf(m.parent); top && top->strip()->bar() == hwnd) top->strip()->ShowBar(nullptr);
    return;
  }
  if (m.widget) {
    m.widget->hide();
    m.widget->deleteLater();
  }
}

// Combo boxes whose state changed since they were last shown. A list is filled one
// CB_ADDSTRING at a time, and showing each step would rebuild the whole list again.
std::vector<HWND>& PendingCombos() {
  static std::vector<HWND> pending;
  return pending;
}

void ShowComboLater(HWND hwnd) {
  std::vector<HWND>& pending = PendingCombos();
  if (std::find(pending.begin(), pending.end(), hwnd) != pending.end()) return;
  // Also shown from a zero timer, for an event loop of Qt's own (a chooser) that runs
  // before our next wait.
  if (pending.empty()) QTimer::singleShot(0, qApp, [] { ShowPendingChanges(); });
  pending.push_back(hwnd);
}

void Repaint(HWND hwnd) {
  if (Mirror* m = Find(hwnd); m && m->widget) m->widget->update();
  for (HWND child : ChildWindows(hwnd)) Repaint(child);
}

}  // namespace

void BringForward(QWidget* window) {
  // A minimised window comes back first: raising an iconified window shows nothing.
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  // The offscreen platform has no stacking and says so on every call.
  if (QGuiApplication::platformName() != QStringLiteral("offscreen")) window->raise();
  window->activateWindow();
}

void OnWindowChanged(HWND hwnd, WindowChange what) {
  if (what == WindowChange::Created) {
    Ensure(hwnd);
    return;
  }
  if (what == WindowChange::Destroyed) {
    Forget(hwnd);
    return;
  }
  Mirror* m = Find(hwnd);
  if (!m) return;
  if (m->kind == ControlKind::MenuBar) {
    if (TopWindow* top = TopWindowOf(m->parent)) top->strip()->ShowBar(hwnd);
    return;
  }
  switch (what) {
    case WindowChange::Redraw: Repaint(hwnd); break;
    case WindowChange::Help:
      if (m->widget) ShowHelp(GetWindowInfo(hwnd), m->widget);
      break;
    case WindowChange::Foreground:
      if (QWidget* w = DesktopWindowOf(hwnd)) BringForward(w);
      break;
    default:
      if (m->kind == ControlKind::ComboBox) ShowComboLater(hwnd);
      // A static repaints only the pixels its new text changes (see StaticTextView).
      else ShowAll(GetWindowInfo(hwnd), *m, !(what == WindowChange::Text && m->kind == ControlKind::Static));
      break;
  }
}

void ShowPendingChanges() {
  std::vector<HWND> pending;
  pending.swap(PendingCombos());
  for (HWND hwnd : pending) ShowCoreState(hwnd);
}

void ShowCoreState(HWND hwnd) {
  Mirror* m = Find(hwnd);
  if (!m || !IsWindow(hwnd)) return;
  if (m->kind == ControlKind::MenuBar) return;
  ShowAll(GetWindowInfo(hwnd), *m);
}

void ShowCoreStateLater(HWND hwnd) {
  QTimer::singleShot(0, qApp, [hwnd] { ShowCoreState(hwnd); });
}

QWidget* WidgetOf(HWND hwnd) {
  Mirror* m = Find(hwnd);
  return m ? m->widget.data() : nullptr;
}

QWidget* DesktopWindowOf(HWND hwnd) {
  Mirror* m = Find(DesktopHwndOf(hwnd));
  return m ? m->widget.data() : nullptr;
}

bool UncommittedTyping(HWND target, HWND* edit, std::u16string* text) {
  ShowPendingChanges();  // a field not yet shown would look typed into
  HWND top = DesktopHwndOf(target);
  if (!top) return false;
  for (auto& [hwnd, m] : Mirrors()) {
    if (!m.view || !m.widget || (m.kind != ControlKind::Edit && m.kind != ControlKind::ComboBox)) continue;
    if (DesktopHwndOf(hwnd) != top) continue;
    if (m.view->TakeUncommittedText(text)) {
      *edit = hwnd;
      return true;
    }
  }
  return false;
}

void ForgetAllWindows() {
  PendingCombos().clear();
  for (auto& [hwnd, m] : Mirrors())
    if (m.widget && m.topLevel) delete m.widget.data();
  Mirrors().clear();
}

}  // namespace ce::qt
