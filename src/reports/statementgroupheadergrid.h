#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QTableView;

// A strip over a grid's column header carrying the titles of runs of columns ("Geçen Yıldan
// Devreden" over its "Miktar" and "Tutarı"), kept over their columns as they are resized or the
// grid scrolls.
class StatementGroupHeaderGrid : public QWidget {
public:
    struct Group {
        int firstColumn;
        int columns;
        QString title;
    };

    StatementGroupHeaderGrid(QTableView* grid, QList<Group> groups, QWidget* parent);

    QList<Group> groups() const { return m_groups; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* m_grid;
    QList<Group> m_groups;
};
