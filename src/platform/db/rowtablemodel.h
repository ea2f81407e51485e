#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QList>
#include <QString>
#include <functional>

// A read-only table over rows someone else holds (a logic class's fetched rows): one description
// per column says its caption and how a row shows in it. The grid asks only for the cells it
// paints, so a list of a whole year's slips shows at once, however long it is.
//
//   RowTableModel<SlipRow> model({{"Fiş No", [](const SlipRow& r) { return r.fisno; }},
//                                 {"Tutar", [](const SlipRow& r) { return money(r.tutar); }, Qt::AlignRight}});
//   model.setSource(&logic.rows());   // after every query: model.reload();
template <typename Row> class RowTableModel : public QAbstractTableModel {
public:
    struct Column {
        Column(QString caption, std::function<QVariant(const Row&)> text,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, std::function<QColor(const Row&)> colour = {})
            : caption(std::move(caption)), text(std::move(text)), alignment(alignment), colour(std::move(colour))
        {}

        QString caption;
        std::function<QVariant(const Row&)> text;
        Qt::Alignment alignment;
        // The text colour of a cell; an invalid colour leaves the grid's own.
        std::function<QColor(const Row&)> colour;
    };

    explicit RowTableModel(QList<Column> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_columns(std::move(columns))
    {}

    // The rows to show; the holder keeps them alive and calls reload() after changing them.
    void setSource(const QList<Row>* rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    // A hint shown over every cell.
    void setToolTip(const QString& text) { m_toolTip = text; }

    const Row* row(int index) const
    {
        return m_rows && index >= 0 && index < m_rows->size() ? &m_rows->at(index) : nullptr;
    }
    QStringList captions() const
    {
        QStringList list;
        for (const Column& c : m_columns)
            list << c.caption;
        return list;
    }
    // The shown text of a cell, as the grid paints it (exports and tests read it).
    QString text(int rowIndex, int column) const { return data(index(rowIndex, column), Qt::DisplayRole).toString(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Row* r = index.isValid() ? row(index.row()) : nullptr;
        if (!r || index.column() >= m_columns.size())
            return {};
        const Column& c = m_columns.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return c.text ? c.text(*r) : QVariant();
        case Qt::TextAlignmentRole:
            return int(c.alignment);
        case Qt::ForegroundRole:
            if (c.colour) {
                const QColor colour = c.colour(*r);
                if (colour.isValid())
                    return QBrush(colour);
            }
            return {};
        case Qt::ToolTipRole:
            return m_toolTip.isEmpty() ? QVariant() : QVariant(m_toolTip);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
            return m_columns.at(section).caption;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QList<Column> m_columns;
    const QList<Row>* m_rows = nullptr;
    QString m_toolTip;
};
