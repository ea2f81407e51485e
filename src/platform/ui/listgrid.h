#pragma once

#include <QList>

class QAbstractItemModel;
class QHeaderView;
class QTableView;
class QWidget;

// A read-only list of records: a whole row is chosen, one at a time, and nothing is edited in
// place. The window adds what is its own (header sizes, key handling, double-click).
QTableView* makeListGrid(QAbstractItemModel* model, QWidget* parent);

// The model columns a grid shows, in display order: what a grid hands to the workbook export.
QList<int> visibleColumns(const QHeaderView& header);
