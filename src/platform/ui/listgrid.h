#pragma once

#include <QList>
#include <QString>

class QAbstractItemModel;
class QFontMetrics;
class QHeaderView;
class QTableView;
class QWidget;

// A read-only list of records: a whole row is chosen, one at a time, and nothing is edited in
// place. The window adds what is its own (header sizes, key handling, double-click).
QTableView* makeListGrid(QAbstractItemModel* model, QWidget* parent);

// How wide a grid column opens: wide enough for a sample of what it shows (a code, a date, an
// amount), or for a number of average characters (a name, a description); never narrower than
// its caption.
class ColumnWidth {
public:
    static ColumnWidth fits(const char* utf8Sample);
    static ColumnWidth chars(int count);

    int pixels(const QFontMetrics& metrics) const;
    bool holdsNames() const { return m_sample.isEmpty(); }

private:
    QString m_sample;
    int m_chars = 0;
};

// Opens the grid's columns at these widths, in model order (columns past the list keep Qt's
// default). The user can resize every column; a last column of names takes the room the others
// leave, a last column of figures keeps its width.
void setColumnWidths(QTableView* grid, const QList<ColumnWidth>& widths);

// The model columns a grid shows, in display order: what a grid hands to the workbook export.
QList<int> visibleColumns(const QHeaderView& header);
