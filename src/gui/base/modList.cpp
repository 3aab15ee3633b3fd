/*
 * Finds combo entries and sorts report lists. A header click goes through SortByColumn, which
 * updates the rule stored on the list and has ApplySort carry it out.
 */
#include "gui/base/modList.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

namespace modList {

int FindListIndex(const QComboBox* list, const QString& text) {
  const QString wanted = text.trimmed().toLower();
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).trimmed().toLower() == wanted) return i;
  return -1;
}

void ApplySort(QTreeWidget* list) {
  // An unset property reads as 0, which is the first column and Qt::AscendingOrder.
  int column = list->property("SortKey").toInt();
  auto order = static_cast<Qt::SortOrder>(list->property("SortOrder").toInt());
  list->sortItems(column, order);
  // The header flips its own indicator on a click; it must show the list's rule instead.
  list->header()->setSortIndicator(column, order);
}

void SortByColumn(QTreeWidget* list, int column) {
  auto order = static_cast<Qt::SortOrder>(list->property("SortOrder").toInt());
  // From column 0 ascending, a click on 1 gives 1 ascending, and a second click 1 descending.
  if (list->property("SortKey").toInt() == column)
    order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  list->setProperty("SortKey", column);
  list->setProperty("SortOrder", static_cast<int>(order));
  ApplySort(list);
}

} // namespace modList
