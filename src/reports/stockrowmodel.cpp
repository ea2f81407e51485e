#include "reports/stockrowmodel.h"

#include "reports/reportnumbers.h"
#include "reports/stocklistlogic.h"

#include <QBrush>

StockRowModel::StockRowModel(StockListLogic& logic, QObject* parent) : QAbstractTableModel(parent), m_logic(logic) {}

QStringList StockRowModel::captions()
{
    return {QStringLiteral("Birim"),        QStringLiteral("Taşınır Kodu"), QStringLiteral("Taşınır Adı"),
            QStringLiteral("Giren Miktar"), QStringLiteral("Çıkan Miktar"), QStringLiteral("Zimmet"),
            QStringLiteral("Stok Miktarı")};
}

void StockRowModel::reload()
{
    beginResetModel();
    endResetModel();
}

int StockRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_logic.rows().size());
}

int StockRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant StockRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_logic.rows().size())
        return {};
    const StockRow& r = m_logic.rows().at(index.row());
    const int c = index.column();
    if (role == Qt::DisplayRole) {
        switch (c) {
        case 0:
            return r.unit;
        case 1:
            return r.code;
        case 2:
            return r.name;
        case 3:
            return ReportNumbers::quantity(r.entered);
        case 4:
            return ReportNumbers::quantity(r.exited);
        case 5:
            return ReportNumbers::quantity(r.custody);
        case 6:
            return ReportNumbers::quantity(r.stock);
        }
    } else if (role == Qt::TextAlignmentRole && c >= 3) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    } else if (role == Qt::ForegroundRole) {
        if (c == 3)
            return QBrush(Qt::red);
        if (c == 6)
            return QBrush(Qt::blue);
    } else if (role == Qt::ToolTipRole) {
        return StockListLogic::gridHint;
    }
    return {};
}

QVariant StockRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
