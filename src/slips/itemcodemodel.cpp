#include "slips/itemcodemodel.h"

#include <QColor>

ItemCodeModel::ItemCodeModel(const ItemCodePickerLogic& logic, QObject* parent)
    : QAbstractTableModel(parent), m_logic(logic)
{}

void ItemCodeModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int ItemCodeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_logic.rows().size());
}

int ItemCodeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ItemCodeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_logic.rows().size())
        return {};
    const ItemCodePickerLogic::Row& row = m_logic.rows().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? row.code : row.name;
    case Qt::ForegroundRole:
        switch (row.colour) {
        case ItemCodePickerLogic::Colour::Maroon:
            return QColor(0x80, 0x00, 0x00);
        case ItemCodePickerLogic::Colour::Red:
            return QColor(Qt::red);
        case ItemCodePickerLogic::Colour::Normal:
            break;
        }
        return {};
    default:
        return {};
    }
}

QVariant ItemCodeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("H.Kodu") : QStringLiteral("Hesap Adı");
}
