/*
 * Draws a strip of framed titles above a QTableView, each spanning a run of adjacent columns. The
 * constructor connects column resizes, header geometry changes and horizontal scrolling to
 * update(). paintEvent() then sizes each box from the header's current section widths and
 * positions.
 */
#include "reports/statementgroupheadergrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

StatementGroupHeaderGrid::StatementGroupHeaderGrid(QTableView* grid, QList<Group> groups, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_groups(std::move(groups))
{
    setFixedHeight(fontMetrics().height() + 6);
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void StatementGroupHeaderGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QHeaderView* header = m_grid->horizontalHeader();
    // Maps the header's left edge into the parent's coordinates and subtracts this widget's own x,
    // which gives the header's position in this widget's coordinates.
    const int offset = m_grid->mapTo(this->parentWidget(), header->pos()).x() - pos().x();
    for (const Group& g : m_groups) {
        int width = 0;
        for (int c = g.firstColumn; c < g.firstColumn + g.columns; ++c)
            width += header->sectionSize(c);
        // Example: columns of 80, 60 and 60 give a width of 200. The width minus 1 (199) keeps the
        // right edge of the frame inside the box.
        const QRect r(offset + header->sectionViewportPosition(g.firstColumn), 0, width - 1, height() - 1);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, g.title);
    }
}
