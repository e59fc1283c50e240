// The items of a combo box's list: its texts and nothing else.
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <string>
#include <vector>

namespace ce::qt {

// A list of texts, each item selectable and enabled (not editable in the list: the
// core holds the items), its display and edit text the same. A panel holds hundreds of items (hours, minutes, sounds): a text each
// costs a fraction of a general item with its table of roles.
class ComboItems : public QAbstractListModel {
 public:
  explicit ComboItems(QObject* parent) : QAbstractListModel(parent) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Replaces the items when they differ from `texts` (all removed, then all inserted, so a
  // view lays the list out once); returns whether they did.
  bool Show(const std::vector<std::u16string>& texts);

 private:
  QStringList texts_;
};

}  // namespace ce::qt
