#pragma once
#include <QString>

class QComboBox;
class QTreeWidget;

// Helpers for the dialogs' value lists and report lists.
namespace modList {

// The index of the first entry whose trimmed, lower-cased text equals the trimmed, lower-cased
// text; -1 when there is none.
int FindListIndex(const QComboBox* list, const QString& text);

// The column-click rule of a report list: the current sort column flips its order, another
// column becomes the sort column and keeps the order. The sort column and order are kept on the
// list itself (properties "SortKey" and "SortOrder"), starting at the first column, ascending.
void SortByColumn(QTreeWidget* list, int column);
// Sorts the list again by its current sort column and order, as after new rows were added.
void ApplySort(QTreeWidget* list);

} // namespace modList
