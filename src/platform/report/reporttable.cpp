/*
 * Turns a rendered page model into a spreadsheet-style item model from its detail items. Each
 * distinct element becomes a column, ordered by the left edge of its cell, and each distinct row
 * number becomes a row, in the order it first appears. Each column is captioned from the first
 * page's column-header texts whose horizontal middle lies inside that column's cell.
 */
#include "platform/report/reporttable.h"

#include <QMap>
#include <algorithm>

std::unique_ptr<QStandardItemModel> ReportTable::fromPageModel(const PageModel& model)
{
    using Type = ReportBand::Type;
    const QList<PageItem> details = model.allItems(Type::Detail);

    // Columns: the detail band's text elements, ordered by their left edge.
    QMap<int, QRectF> columnRect; // element -> its cell
    // The first item seen for an element fixes its cell, so a column's position and its caption
    // come from the row printed first.
    for (const PageItem& item : details) {
        if (!columnRect.contains(item.element))
            columnRect.insert(item.element, item.rectMm);
    }
    QList<int> columns = columnRect.keys();
    // std::sort is not stable, so two elements with the same left edge may come in either order.
    std::sort(columns.begin(), columns.end(),
              [&](int a, int b) { return columnRect.value(a).left() < columnRect.value(b).left(); });

    // Rows: the detail rows in the order they print.
    QList<int> rows;
    QHash<int, int> rowIndex;
    for (const PageItem& item : details) {
        if (!rowIndex.contains(item.row)) {
            rowIndex.insert(item.row, int(rows.size()));
            rows << item.row;
        }
    }

    auto table = std::make_unique<QStandardItemModel>(int(rows.size()), int(columns.size()));
    // Only page 0's column header captions the columns. Several header texts inside one cell are
    // joined with a space, so two stacked lines "Birim" and "Fiyat" give "Birim Fiyat".
    const QList<PageItem> headers = model.items(0, Type::ColumnHeader);
    for (int c = 0; c < columns.size(); ++c) {
        const QRectF cell = columnRect.value(columns.at(c));
        QStringList captions;
        for (const PageItem& header : headers) {
            const double middle = header.rectMm.center().x();
            if (middle >= cell.left() && middle <= cell.right() && !header.fullText.trimmed().isEmpty())
                captions << header.fullText.simplified();
        }
        table->setHeaderData(c, Qt::Horizontal, captions.join(QLatin1Char(' ')));
    }
    QHash<int, int> columnIndex;
    for (int c = 0; c < columns.size(); ++c)
        columnIndex.insert(columns.at(c), c);
    for (const PageItem& item : details) {
        auto cell = new QStandardItem(item.fullText);
        cell->setData(item.value, Qt::UserRole);
        // Only the horizontal part of the printed alignment is kept for the cell.
        cell->setData(int(item.alignment & Qt::AlignHorizontal_Mask), Qt::TextAlignmentRole);
        table->setItem(rowIndex.value(item.row), columnIndex.value(item.element), cell);
    }
    return table;
}
