// The items of a combo box's list.
#include "qt_combo_items.h"

#include <QStringView>

namespace ce::qt {

// A flat list model over texts_: Show swaps the rows and signals the change, and attached views
// then read them through rowCount and data.
int ComboItems::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(texts_.size()); }

QVariant ComboItems::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= texts_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return texts_[index.row()];
  return {};
}

Qt::ItemFlags ComboItems::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// Returns false, signalling nothing, when number, order and content all match; otherwise every old
// row goes, and persistent indexes to them become invalid.
bool ComboItems::Show(const std::vector<std::u16string>& texts) {
  bool same = qsizetype(texts.size()) == texts_.size();
  for (size_t i = 0; same && i < texts.size(); ++i) same = QStringView(texts[i]) == texts_[qsizetype(i)];
  if (same) return false;
  // Skipped when empty, since the last row would be -1, before the first; three texts give rows 0
  // to 2.
  if (!texts_.isEmpty()) {
    beginRemoveRows(QModelIndex(), 0, int(texts_.size()) - 1);
    texts_.clear();
    endRemoveRows();
  }
  if (!texts.empty()) {
    QStringList shown;
    shown.reserve(qsizetype(texts.size()));
    for (const std::u16string& text : texts) shown << QString::fromStdU16String(text);
    beginInsertRows(QModelIndex(), 0, int(shown.size()) - 1);
    texts_ = std::move(shown);
    endInsertRows();
  }
  return true;
}

}  // namespace ce::qt
