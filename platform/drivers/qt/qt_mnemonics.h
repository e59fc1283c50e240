// Keyboard mnemonics of the menu bar's buttons and menu items, drawn as an underline only:
// the texts the core holds, and the widgets' own texts, stay as they are.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QStyle;

namespace ce::qt {

// For each label the position of its mnemonic letter, -1 for none: a letter no earlier label
// of the row took (letters compared without case), word starts first.
std::vector<int> MnemonicPositions(const QStringList& labels);
// The letter at `position` of `label`, lower case; QChar() for none.
QChar MnemonicLetter(const QString& label, int position);

// The application's style: the desktop style, with the mnemonic underline drawn under the
// letter a tool button or menu item names in its "ceMnemonic" property (an action's for a
// menu item).
QStyle* MnemonicDrawingStyle(QStyle* base);

}  // namespace ce::qt
