// Accessible interfaces of the driver's widgets. The widgets paint themselves, so Qt alone
// would call a check box a push button and a static text a filler; the state and the names
// come from the core, as the widgets' own drawing does.
#include "qt_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QToolButton>

#include "qt_button_views.h"
#include "qt_control_view.h"
#include "qt_edit_views.h"
#include "qt_menu_strip.h"
#include "qt_mirror.h"
#include "qt_static_views.h"
#include "qt_window_views.h"

namespace ce::qt {
namespace {

QString NameOf(HWND hwnd) { return QString::fromStdU16String(AccessibleName(hwnd)); }

// A check box, radio button, push button, static text, icon or group box.
class ControlAccessible : public QAccessibleWidget {
 public:
  ControlAccessible(QWidget* widget, HWND hwnd, QAccessible::Role role)
      : QAccessibleWidget(widget, role), hwnd_(hwnd) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return NameOf(hwnd_);
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const WindowInfo info = GetWindowInfo(hwnd_);
    if (info.kind == ControlKind::CheckBox || info.kind == ControlKind::RadioButton) {
      s.checkable = true;
      s.checked = info.check == BST_CHECKED;
      s.checkStateMixed = info.check == BST_INDETERMINATE;
    }
    if (info.kind == ControlKind::Static || info.kind == ControlKind::GroupBox || info.kind == ControlKind::Icon)
      s.focusable = false;
    return s;
  }

 private:
  HWND hwnd_;
};

// A combo box. Qt on Linux names a combo box by its value, whatever its accessible name;
// ours is named as every control is, says its value apart, and keeps Qt's children (its
// edit field, its list) and its action that opens the list.
class ComboAccessible : public QAccessibleWidget {
 public:
  ComboAccessible(ComboView* combo, HWND hwnd) : QAccessibleWidget(combo, QAccessible::ComboBox), hwnd_(hwnd) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return NameOf(hwnd_);
    if (t == QAccessible::Value) return Combo()->currentText();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = Combo()->DroppedDown();
    s.editable = Combo()->isEditable();
    return s;
  }

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QObject*> children = Children();
    if (index < 0 || size_t(index) >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[size_t(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QObject*> children = Children();
    for (size_t i = 0; i < children.size(); ++i)
      if (child && child->object() == children[i]) return int(i);
    return -1;
  }

  QStringList actionNames() const override { return {showMenuAction()}; }
  void doAction(const QString& action) override {
    if (action == showMenuAction()) Combo()->showPopup();
  }

 private:
  ComboView* Combo() const { return static_cast<ComboView*>(widget()); }
  std::vector<QObject*> Children() const {
    std::vector<QObject*> out;
    if (QLineEdit* edit = Combo()->lineEdit()) out.push_back(edit);
    out.push_back(Combo()->DropDownList());
    return out;
  }
  HWND hwnd_;
};

// A bar button with a drop-down: a menu button, whether or not its menu was made yet
// (Qt would call it a push button until then).
class BarMenuButtonAccessible : public QAccessibleWidget {
 public:
  explicit BarMenuButtonAccessible(QToolButton* button) : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<QToolButton*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = true;
    return s;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if ((action == showMenuAction() || action == pressAction()) && widget()->isEnabled()) OpenBarMenu(widget());
  }
};

// A dialog surface: its children in the template's order, whatever their stacking (the
// widgets are stacked so that earlier controls lie over later ones).
class SurfaceAccessible : public QAccessibleWidget {
 public:
  SurfaceAccessible(QWidget* widget, HWND hwnd) : QAccessibleWidget(widget, QAccessible::Pane), hwnd_(hwnd) {}

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> children = Children();
    if (index < 0 || size_t(index) >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[size_t(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QWidget*> children = Children();
    for (size_t i = 0; i < children.size(); ++i)
      if (child && child->object() == children[i]) return int(i);
    return -1;
  }

 private:
  std::vector<QWidget*> Children() const {
    std::vector<QWidget*> out;
    for (HWND child : ChildWindows(hwnd_))
      if (QWidget* w = WidgetOf(child); w && w->parentWidget() == widget() && !w->isHidden()) out.push_back(w);
    return out;
  }
  HWND hwnd_;
};

QAccessible::Role RoleOf(ControlKind kind, DWORD style) {
  switch (kind) {
    case ControlKind::CheckBox: return QAccessible::CheckBox;
    case ControlKind::RadioButton: return QAccessible::RadioButton;
    case ControlKind::PushButton: return QAccessible::PushButton;
    case ControlKind::Static: return QAccessible::StaticText;
    case ControlKind::Icon: return QAccessible::Graphic;
    case ControlKind::GroupBox: return QAccessible::Grouping;
    default: return QAccessible::NoRole;
  }
}

QAccessibleInterface* ViewInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (auto* surface = dynamic_cast<Surface*>(widget)) return new SurfaceAccessible(widget, surface->hwnd());
  // A desktop window, named by its title.
  if (dynamic_cast<TopWindow*>(widget)) return new QAccessibleWidget(widget, QAccessible::Window);
  if (auto* combo = dynamic_cast<ComboView*>(widget)) return new ComboAccessible(combo, combo->hwnd());
  if (OpensBarMenu(widget)) return new BarMenuButtonAccessible(static_cast<QToolButton*>(widget));
  const bool ours = dynamic_cast<CheckView*>(widget) || dynamic_cast<PushButtonView*>(widget) ||
                    dynamic_cast<StaticTextView*>(widget) || dynamic_cast<IconView*>(widget) ||
                    dynamic_cast<GroupBoxView*>(widget);
  if (!ours) return nullptr;
  const HWND hwnd = dynamic_cast<ControlView*>(widget)->hwnd();
  const WindowInfo info = GetWindowInfo(hwnd);
  return new ControlAccessible(widget, hwnd, RoleOf(info.kind, info.style));
}

}  // namespace

void InstallAccessibility() { QAccessible::installFactory(ViewInterface); }

}  // namespace ce::qt
