#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

// A read-only list of records: a whole row is chosen, one at a time, and nothing is edited in
// place. The window adds what is its own (header sizes, key handling, double-click).
QTableView* makeListGrid(QAbstractItemModel* model, QWidget* parent);
