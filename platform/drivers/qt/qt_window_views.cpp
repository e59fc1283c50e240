// Desktop windows and dialog surfaces.
#include "qt_window_views.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "ce_driver.h"

#include "qt_geometry.h"
#include "qt_icons.h"
#include "qt_input.h"
#include "qt_menu_strip.h"
#include "qt_paint.h"
#include "qt_static_views.h"

namespace ce::qt {

namespace {
bool g_firstFrameWorkDone = false;
}  // namespace

void DoFirstFrameWork() {
  if (g_firstFrameWorkDone) return;
  g_firstFrameWorkDone = true;
  // The sound server is reached only now, so the start does not wait for it and the first
  // sound does not either; the start's other work that the frame does not need follows it.
  ce::Services().prepare_sound();
  ce::FirstFrameShown();
}

// A desktop window is split into a content surface, where child controls sit, and a menu strip
// below it. PlaceFor decides whether the window covers the work area and whether the strip shows,
// contentRect derives the split from those two facts, and resizeEvent applies it. Close requests,
// Enter and Esc are only queued for the core, so nothing here closes a window or answers a dialog
// by itself.
Surface::Surface(HWND hwnd, bool isDialog, QWidget* parent)
    : QWidget(parent), ControlView(hwnd), isDialog_(isDialog) {}

void Surface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  std::optional<QColor> background = isDialog_ ? AskDialogBackground(hwnd()) : std::nullopt;
  painter.fillRect(rect(), background ? *background : palette().color(QPalette::Window));
  // The timer runs after this paint's flush.
  if (!g_firstFrameWorkDone) QTimer::singleShot(0, DoFirstFrameWork);
}

TopWindow::TopWindow(const WindowInfo& info, QWidget* ownerWindow)
    : QWidget(ownerWindow, ownerWindow ? Qt::Dialog : Qt::Window), ControlView(info.hwnd) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  content_ = new Surface(info.hwnd, info.kind == ControlKind::Dialog, this);
  strip_ = new MenuStrip(info.hwnd, this);
  strip_->hide();
  QIcon icon = OwnWindowIcon(IconResource(info.icon));
  if (!icon.isNull()) setWindowIcon(icon);
}

QWidget* TopWindow::childArea() { return content_; }

void TopWindow::ShowState(const WindowInfo& info) {
  QString title = QString::fromStdU16String(info.text);
  if (windowTitle() != title) setWindowTitle(title);
  // The window itself stays enabled so that a disabled owner never disables its dialogs.
  content_->setEnabled(info.enabled);
  strip_->setEnabled(info.enabled);
  strip_->ShowDoneButton(info.doneButton);
}

// Asks isHidden rather than isVisible, since a child of a window not yet shown is never visible
// and its strip would be left out of the split.
QRect TopWindow::contentRect() const {
  bool withStrip = coversWorkArea_ || !strip_->isHidden();
  return QRect(0, 0, width(), height() - (withStrip ? MenuBarPixels() : 0));
}

void TopWindow::resizeEvent(QResizeEvent*) {
  QRect content = contentRect();
  content_->setGeometry(content);
  // For a height of 320 and a bar of 26 the content takes rows 0 to 293 and the strip starts at
  // 294. Without a strip its height comes out as 0.
  strip_->setGeometry(0, content.bottom() + 1, width(), height() - content.height());
  // The panel fills the client area of its frame.
  for (QWidget* child : content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->property("ceFillsParent").toBool()) child->setGeometry(content_->rect());
}

void TopWindow::PlaceFor(const WindowInfo& info) {
  QWidget* owner = parentWidget();
  bool hasBar = MenuBarOf(info.hwnd) != nullptr || info.doneButton;
  // Must be set before resizeEvent runs below, as contentRect reads it. A dialog keeps its
  // template's size only if it has dialog units, is not full screen and its parent is not a plain
  // window.
  coversWorkArea_ = info.kind == ControlKind::Window || info.fullScreen || !info.hasDialogUnits ||
                    (info.parent && GetWindowInfo(info.parent).kind == ControlKind::Window);
  strip_->setVisible(coversWorkArea_ || hasBar);
  QSize size = WorkAreaSize();
  if (!coversWorkArea_) {
    size = DialogUnitsToPixels(info.dlgRect).size();
    // The bar's height is added so that the content keeps the template's full height.
    if (hasBar) size.rheight() += MenuBarPixels();
  }
  setFixedSize(size);
  if (owner) {
    // A window of 200 by 100 gets its corner 100 left of and 50 above the owner's centre.
    QPoint at = coversWorkArea_ ? owner->pos() : owner->geometry().center() - QPoint(size.width() / 2, size.height() / 2);
    move(at);
  }
  // Setting an unchanged size brings no resize event, though the strip may have come or gone, so
  // the split is redone here. The handler must therefore not use its argument.
  resizeEvent(nullptr);
}

void TopWindow::closeEvent(QCloseEvent* event) {
  // The core decides: WM_CLOSE goes to the window, which may or may not go away.
  event->ignore();
  QueueClose(hwnd());
}

// Focus may rest on an inner widget of a control, so the walk goes up to the nearest ControlView.
HWND TopWindow::KeyboardTarget() const {
  for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
    if (auto* view = dynamic_cast<ControlView*>(w)) return view->hwnd();
  return hwnd();
}

// Keys the controls leave: Enter and Esc go to the core's dialog manager; F10, or Alt
// pressed and let go alone, opens the menu bar's first menu.
void TopWindow::keyPressEvent(QKeyEvent* event) {
  // Any other key press arriving here clears the flag, and so does a repeat of Alt itself.
  altAlone_ = event->key() == Qt::Key_Alt && !event->isAutoRepeat();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      QueueKey(KeyboardTarget(), VK_RETURN);
      return;
    case Qt::Key_Escape:
      QueueKey(KeyboardTarget(), VK_ESCAPE);
      return;
    case Qt::Key_F10:
      if (event->modifiers() == Qt::NoModifier && strip_->OpenMenu(0)) return;
      break;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void TopWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Alt && altAlone_) {
    altAlone_ = false;
    if (strip_->OpenMenu(0)) return;
  }
  QWidget::keyReleaseEvent(event);
}

}  // namespace ce::qt
