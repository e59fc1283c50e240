// Mnemonic letters and their underline.
#include "qt_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace ce::qt {
namespace {

// The label as Qt's text drawing reads a mnemonic: "&&" for a literal "&", "&" before the letter.
QString Marked(const QString& label, int position) {
  // Doubling comes after the marker, so both can stand side by side: "A&B" with position 2 becomes
  // "A&&&B", a literal ampersand and then an underlined B.
  QString out;
  for (int i = 0; i < label.size(); ++i) {
    if (i == position) out += u'&';
    out += label[i];
    if (label[i] == u'&') out += u'&';
  }
  return out;
}

// A null object, or one whose property is unset or not a number, gives -1. Position 0 is a real
// mnemonic, so callers test for >= 0.
int MnemonicOf(const QObject* object) {
  bool ok = false;
  const int position = object ? object->property("ceMnemonic").toInt(&ok) : -1;
  return ok ? position : -1;
}

// Puts the ampersands into a copy of the style option just before the base style draws it, so the
// widget's or action's own text is never altered.
class UnderliningStyle : public QProxyStyle {
 public:
  explicit UnderliningStyle(QStyle* base) : QProxyStyle(base) {}

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_ToolButtonLabel) {
      if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
        const int position = MnemonicOf(widget);
        if (position >= 0) {
          QStyleOptionToolButton marked(*tool);
          marked.text = Marked(tool->text, position);
          return QProxyStyle::drawControl(element, &marked, painter, widget);
        }
      }
    }
    if (element == CE_MenuItem) {
      const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
      const auto* menu = qobject_cast<const QMenu*>(widget);
      // The option carries the item's text but not its action, so the action is found again by
      // comparing texts.
      if (item && menu) {
        // The item's text before any tab (a shortcut column) is its label.
        for (const QAction* action : menu->actions()) {
          const int position = MnemonicOf(action);
          if (position < 0 || action->text() != item->text.section(u'\t', 0, 0)) continue;
          QStyleOptionMenuItem marked(*item);
          // The tab and shortcut are put back unmarked: "Copy\tCtrl+C" with position 0 is drawn
          // from "&Copy\tCtrl+C".
          marked.text = Marked(action->text(), position) + item->text.mid(action->text().size());
          return QProxyStyle::drawControl(element, &marked, painter, widget);
        }
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    // The underline is always shown, as the handheld's keyboard menus show it.
    if (hint == SH_UnderlineShortcut) return 1;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

bool IsWordStart(const QString& label, int i) { return i == 0 || !label[i - 1].isLetterOrNumber(); }

}  // namespace

// Earlier labels have first pick. For "File", "Format", "Find" the result is 0, 1, 1: F goes to
// File, so Format falls back to its o and Find to its i.
std::vector<int> MnemonicPositions(const QStringList& labels) {
  std::vector<int> positions;
  QString used;
  for (const QString& label : labels) {
    int chosen = -1;
    // Pass 0 accepts word starts only; pass 1 runs if that found nothing and accepts any free
    // letter.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass)
      for (int i = 0; i < label.size() && chosen < 0; ++i) {
        const QChar c = label[i].toLower();
        if (!c.isLetter() || used.contains(c) || (pass == 0 && !IsWordStart(label, i))) continue;
        chosen = i;
      }
    if (chosen >= 0) used += label[chosen].toLower();
    // A label with no free letter still adds its -1, which keeps the results in step with
    // `labels`.
    positions.push_back(chosen);
  }
  return positions;
}

QChar MnemonicLetter(const QString& label, int position) {
  return position >= 0 && position < label.size() ? label[position].toLower() : QChar();
}

// The new style takes ownership of `base`, as QProxyStyle does, so `base` must not be deleted
// separately.
QStyle* MnemonicDrawingStyle(QStyle* base) { return new UnderliningStyle(base); }

}  // namespace ce::qt
