// The menu-bar strip and its drop-down menus.
#include "qt_menu_strip.h"

#include <QCursor>
#include <QShortcut>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>
#include <QMenu>
#include <QToolButton>

#include "qt_geometry.h"
#include "qt_input.h"
#include "qt_mnemonics.h"

#include <algorithm>
#include <functional>

namespace ce::qt {
namespace {

// Mirrors a menu bar as a row of tool buttons and sends what is chosen to the input queue. ShowBar
// compares the core's buttons with those last shown and calls Rebuild only on a difference, while
// FillMenu reads a menu's items anew each time it opens. Buttons own their menus and shortcuts, so
// deleting the buttons clears a whole bar. The mouse, mnemonic letters and the arrow keys all lead
// to the same menus and commands.
bool SameButtons(const std::vector<MenuBarButtonState>& a, const std::vector<MenuBarButtonState>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].command != b[i].command || a[i].label != b[i].label || a[i].style != b[i].style ||
        a[i].enabled != b[i].enabled || a[i].dropDown != b[i].dropDown)
      return false;
  return true;
}

// The handheld's menus open upwards from the bar at the bottom of the screen, in the
// bar's font (a menu is a window of its own and would take the desktop's).
class UpwardMenu : public QMenu {
 public:
  UpwardMenu(QToolButton* button, MenuStrip* strip) : QMenu(button), button_(button), strip_(strip) {}

 protected:
  // Left and Right go on to the neighbouring drop-down, as in a desktop menu bar.
  void keyPressEvent(QKeyEvent* event) override {
    const bool left = event->key() == Qt::Key_Left;
    // Right on an item with a submenu stays with QMenu, which opens that submenu.
    const bool right = event->key() == Qt::Key_Right && !(activeAction() && activeAction()->menu());
    if (left || right) {
      strip_->OpenNeighbourOf(this, left ? -1 : 1);
      return;
    }
    // An item's mnemonic letter chooses it (its text has no "&": the underline is drawn).
    if (event->modifiers() == Qt::NoModifier && !event->text().isEmpty()) {
      const QChar letter = event->text().front().toLower();
      for (QAction* action : actions()) {
        const QVariant mnemonic = action->property("ceMnemonic");
        // Disabled items are passed over, and the first match wins.
        if (!mnemonic.isValid() || !action->isEnabled() || MnemonicLetter(action->text(), mnemonic.toInt()) != letter)
          continue;
        if (action->menu()) {
          setActiveAction(action);
          return;
        }
        // Triggering only queues the command, so no program code runs inside this key handler.
        hide();
        action->trigger();
        return;
      }
    }
    QMenu::keyPressEvent(event);
  }

  void showEvent(QShowEvent* event) override {
    const QPoint corner = button_->mapToGlobal(QPoint(0, 0));
    // The menu's bottom edge meets the button's top: a button at y 600 and a menu 250 high give
    // 350. A menu taller than the space above starts at 0.
    move(corner.x(), std::max(0, corner.y() - height()));
    QMenu::showEvent(event);
  }

 private:
  QToolButton* button_;
  MenuStrip* strip_;
};

// A bar button that opens a menu, drawn as the handheld's: without the small arrow the
// desktop style adds in its corner. (A style sheet would do the same for every button and
// menu of the bar through Qt's style-sheet machinery, which stays resident once loaded.)
// Its menu is made when it first opens: most starts never open one, and a menu made at
// start keeps Qt's menu code resident for nothing.
class MenuOpeningButton : public QToolButton {
 public:
  MenuOpeningButton(QWidget* parent, MenuStrip* strip, HMENU source, HWND owner)
      : QToolButton(parent), strip_(strip), source_(source), owner_(owner) {
    setPopupMode(QToolButton::InstantPopup);
    // A click that comes before the menu exists (an assistive tool's press) opens it.
    connect(this, &QToolButton::clicked, this, [this] {
      if (!menu()) OpenMenu();
    });
  }

  // Opens the menu, made first if it was never opened.
  void OpenMenu() {
    MakeMenu();
    showMenu();
  }

  QMenu* MakeMenu() {
    if (menu()) return menu();
    auto* menu = new UpwardMenu(this, strip_);
    HMENU source = source_;
    HWND owner = owner_;
    connect(menu, &QMenu::aboutToShow, menu, [this, menu, source, owner] {
      menu->setFont(font());
      FillMenu(menu, source, owner);
    });
    // What the menu starts (a dialog over the window) can take the cursor away without
    // the button hearing of it: it would stay raised as if pointed at.
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] {
        if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
        setAttribute(Qt::WA_UnderMouse, false);
        update();
      });
    });
    setMenu(menu);
    return menu;
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) MakeMenu();
    QToolButton::mousePressEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
  }

 private:
  MenuStrip* strip_;
  HMENU source_;
  HWND owner_;
};

// Alt and the button's mnemonic letter, anywhere in its window.
void AddMnemonicKey(QToolButton* button, int mnemonic, std::function<void()> act) {
  const QChar letter = MnemonicLetter(button->text(), mnemonic);
  if (letter.isNull()) return;
  // Qt's key codes for letters are those of the capitals, hence toUpper(). The button is the
  // parent, so the shortcut goes when Rebuild deletes it.
  auto* key = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter.toUpper().unicode()))), button);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, button, std::move(act));
}

}  // namespace

// Builds one level only. Each submenu is filled by its own aboutToShow, so its items are as
// current as the moment it opens.
void FillMenu(QMenu* menu, HMENU source, HWND owner) {
  menu->clear();
  const std::vector<MenuItemState> items = MenuItems(source);
  QStringList labels;
  for (const MenuItemState& item : items)
    if (!item.separator) labels << QString::fromStdU16String(item.text);
  const std::vector<int> mnemonics = MnemonicPositions(labels);
  // Counts items without separators, to match `labels`: with Open, a separator and Exit, Exit is
  // item 2 but takes mnemonics[1].
  size_t labelled = 0;
  for (const MenuItemState& item : items) {
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    QString text = QString::fromStdU16String(item.text);
    const int mnemonic = mnemonics[labelled++];
    if (item.popup) {
      QMenu* sub = menu->addMenu(text);
      if (mnemonic >= 0) sub->menuAction()->setProperty("ceMnemonic", mnemonic);
      sub->setFont(menu->font());
      sub->setEnabled(!item.grayed);
      HMENU popup = item.popup;
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, owner] { FillMenu(sub, popup, owner); });
      continue;
    }
    QAction* action = menu->addAction(text);
    if (mnemonic >= 0) action->setProperty("ceMnemonic", mnemonic);
    // An unchecked item is not checkable at all. Qt's own toggling of a checked one does not last,
    // because the next opening builds the items again from the core.
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    action->setEnabled(!item.grayed);
    UINT command = item.id;
    QObject::connect(action, &QAction::triggered, menu, [owner, command] { QueueMenuCommand(owner, command); });
  }
}

MenuStrip::MenuStrip(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
  setAutoFillBackground(true);
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(ScaledPixels(2), ScaledPixels(1), ScaledPixels(2), ScaledPixels(1));
  layout_->setSpacing(ScaledPixels(2));
  buttons_ = new QWidget(this);
  auto* row = new QHBoxLayout(buttons_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(ScaledPixels(2));
  layout_->addWidget(buttons_);
  layout_->addStretch(1);
  done_ = new QToolButton(this);
  done_->setText(QStringLiteral("OK"));
  // Without focus the click does not make an edit field commit by being left; QueueDone hands over
  // its text instead.
  done_->setFocusPolicy(Qt::NoFocus);
  done_->hide();
  connect(done_, &QToolButton::clicked, this, [this] { QueueDone(window_); });
  layout_->addWidget(done_);
}

void MenuStrip::ShowDoneButton(bool shown) { done_->setVisible(shown); }

bool MenuStrip::OpenMenu(int index) {
  if (index < 0 || size_t(index) >= dropDowns_.size()) return false;
  QToolButton* button = dropDowns_[size_t(index)];
  if (!button->isEnabled() || !button->isVisible()) return false;
  // Opened once the key's own handling is over; the menu then runs as a click's would.
  QTimer::singleShot(0, button, [button] { OpenBarMenu(button); });
  return true;
}

void MenuStrip::OpenNeighbourOf(QMenu* menu, int step) {
  const int count = int(dropDowns_.size());
  for (int i = 0; i < count; ++i) {
    if (dropDowns_[size_t(i)]->menu() != menu) continue;
    menu->hide();
    // Tries the others in the step's direction, wrapping round and skipping those OpenMenu
    // refuses. With 3 menus, from 0 going left: -1 becomes 2, then -2 becomes 1. Adding `count` is
    // needed because % keeps the minus sign. If none can open, the menu just stays closed.
    for (int k = 1; k < count; ++k)
      if (OpenMenu(((i + step * k) % count + count) % count)) return;
    return;
  }
}

void MenuStrip::ShowBar(HWND bar) {
  // Forgetting the bar makes the next one rebuild, even if it is the same bar again.
  if (!bar) {
    bar_ = barOwner_ = nullptr;
    shown_.clear();
    dropDowns_.clear();
    qDeleteAll(buttons_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    return;
  }
  WindowInfo info = GetWindowInfo(bar);
  // Leaving an unchanged bar alone keeps its widgets, and with them a menu that is open. The
  // parent counts too, because the buttons' handlers hold it as the commands' receiver.
  if (bar == bar_ && info.parent == barOwner_ && SameButtons(info.buttons, shown_)) return;
  bar_ = bar;
  barOwner_ = info.parent;
  Rebuild(info);
}

void MenuStrip::Rebuild(const WindowInfo& bar) {
  qDeleteAll(buttons_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  dropDowns_.clear();
  auto* row = static_cast<QHBoxLayout*>(buttons_->layout());
  shown_ = bar.buttons;
  HWND owner = barOwner_;
  QStringList labels;
  for (const MenuBarButtonState& state : bar.buttons)
    if (!(state.style & TBSTYLE_SEP)) labels << QString::fromStdU16String(state.label);
  const std::vector<int> mnemonics = MnemonicPositions(labels);
  size_t labelled = 0;
  for (const MenuBarButtonState& state : bar.buttons) {
    if (state.style & TBSTYLE_SEP) {
      auto* gap = new QWidget(buttons_);
      gap->setFixedWidth(ScaledPixels(6));
      row->addWidget(gap);
      continue;
    }
    const bool opensMenu = state.dropDown && (state.style & TBSTYLE_DROPDOWN);
    QToolButton* button = opensMenu ? new MenuOpeningButton(buttons_, this, state.dropDown, owner)
                                    : new QToolButton(buttons_);
    button->setText(QString::fromStdU16String(state.label));
    const int mnemonic = mnemonics[labelled++];
    if (mnemonic >= 0) button->setProperty("ceMnemonic", mnemonic);
    button->setEnabled(state.enabled);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setProperty("ceCommand", uint(state.command));
    if (opensMenu) {
      dropDowns_.push_back(button);
      const int index = int(dropDowns_.size()) - 1;
      AddMnemonicKey(button, mnemonic, [this, index] { OpenMenu(index); });
    } else {
      UINT command = state.command;
      connect(button, &QToolButton::clicked, button, [owner, command] { QueueMenuCommand(owner, command); });
      AddMnemonicKey(button, mnemonic, [button] {
        if (button->isEnabled()) button->click();
      });
    }
    row->addWidget(button);
  }
}

bool OpensBarMenu(const QWidget* widget) { return dynamic_cast<const MenuOpeningButton*>(widget); }

QMenu* BarMenu(QWidget* button) { return static_cast<MenuOpeningButton*>(button)->MakeMenu(); }

void OpenBarMenu(QWidget* button) { static_cast<MenuOpeningButton*>(button)->OpenMenu(); }

}  // namespace ce::qt
