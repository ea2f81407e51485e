/*
 * Builds read-only table views that select whole rows, and sizes their columns from ColumnWidth
 * specs. Each spec is either a sample string measured in the grid's font or a count of average
 * characters, plus kPadding. visibleColumns maps the header's visual order back to model columns
 * and skips hidden ones.
 */
#include "platform/ui/listgrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

namespace {
// Room for the cell's margins beside the text.
constexpr int kPadding = 16;
} // namespace

QTableView* makeListGrid(QAbstractItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

ColumnWidth ColumnWidth::fits(const char* utf8Sample)
{
    ColumnWidth w;
    w.m_sample = QString::fromUtf8(utf8Sample);
    return w;
}

ColumnWidth ColumnWidth::chars(int count)
{
    ColumnWidth w;
    w.m_chars = count;
    return w;
}

int ColumnWidth::pixels(const QFontMetrics& metrics) const
{
    // For example, chars(10) with an average character width of 7 pixels gives 70 + 16 = 86
    // pixels.
    return (m_sample.isEmpty() ? metrics.averageCharWidth() * m_chars : metrics.horizontalAdvance(m_sample)) + kPadding;
}

void setColumnWidths(QTableView* grid, const QList<ColumnWidth>& widths)
{
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(!widths.isEmpty() && widths.last().holdsNames());
    const QFontMetrics cells = grid->fontMetrics();
    const int count = qMin<int>(widths.size(), header->count());
    for (int c = 0; c < count; ++c)
        header->resizeSection(c, qMax(widths.at(c).pixels(cells), header->sectionSizeHint(c)));
}

QList<int> visibleColumns(const QHeaderView& header)
{
    QList<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            columns << logical;
    }
    return columns;
}
