/*
 * Shows the stock status logic's lots as an eleven-column, read-only table. The model keeps no
 * rows of its own and reads every cell from the logic's lot list on each call, so reload() must
 * follow any change to that list. Display text is formatted through ReportNumbers, the raw numbers
 * stay reachable under Qt::UserRole, and the code colour and tooltip come from the logic.
 */
#include "reports/stocklotmodel.h"

#include "reports/reportnumbers.h"
#include "reports/stockstatuslogic.h"

#include <QBrush>
#include <QColor>

// The logic is held by reference, so it must outlive the model.
StockLotModel::StockLotModel(StockStatusLogic& logic, QObject* parent) : QAbstractTableModel(parent), m_logic(logic) {}

// Captions in column order; headerData indexes into this list, so its order must match the column
// cases in data().
QStringList StockLotModel::captions()
{
    return {QStringLiteral("Birim"),     QStringLiteral("H.Kodu"),  QStringLiteral("Sicil No"),
            QStringLiteral("Hesap Adı"), QStringLiteral("Ölçü"),    QStringLiteral("Birim Fiy."),
            QStringLiteral("Kdv.Or."),   QStringLiteral("Giren"),   QStringLiteral("Zimmet"),
            QStringLiteral("Çıkan"),     QStringLiteral("Mev.Mik.")};
}

// An empty reset tells attached views to drop their cached rows and ask rowCount and data again,
// against the logic's current lots.
void StockLotModel::reload()
{
    beginResetModel();
    endResetModel();
}

int StockLotModel::rowCount(const QModelIndex& parent) const
{
    // A flat table has no children, so any valid parent gets zero rows.
    return parent.isValid() ? 0 : int(m_logic.lots().size());
}

int StockLotModel::columnCount(const QModelIndex& parent) const
{
    // Fixed at 11, the number of captions and of display cases in data().
    return parent.isValid() ? 0 : 11;
}

QVariant StockLotModel::data(const QModelIndex& index, int role) const
{
    // Guards against a row past the end of the lot list, which a view can still ask for if the
    // lots changed before reload().
    if (!index.isValid() || index.row() >= m_logic.lots().size())
        return {};
    const StockLot& l = m_logic.lots().at(index.row());
    const int c = index.column();
    if (role == Qt::DisplayRole) {
        switch (c) {
        case 0:
            return l.unit;
        case 1:
            return l.code;
        case 2:
            // A registry number of 0 shows as an empty cell rather than "0".
            return l.registry ? QString::number(l.registry) : QString();
        case 3:
            return l.name;
        case 4:
            return l.measure;
        case 5:
            return ReportNumbers::money(l.price);
        case 6:
            return ReportNumbers::quantity(l.vatRate);
        case 7:
            return ReportNumbers::quantity(l.entered);
        case 8:
            return ReportNumbers::quantity(l.custody);
        case 9:
            return ReportNumbers::quantity(l.exited);
        case 10:
            return ReportNumbers::quantity(l.remaining);
        }
    } else if (role == Qt::TextAlignmentRole) {
        // Columns 5 to 10 (the price, the VAT rate and the four quantities) are right-aligned.
        if (c >= 5)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    } else if (role == Qt::ForegroundRole && c <= 1) {
        // Only "Birim" and "H.Kodu" take a colour. A Plain code falls through to the empty
        // QVariant at the end, so the view's default text colour applies.
        switch (m_logic.codeColour(l.code)) {
        case StockStatusLogic::CodeColour::Account:
            return QBrush(QColor(0x80, 0, 0)); // maroon
        case StockStatusLogic::CodeColour::Parent:
            return QBrush(Qt::red);
        case StockStatusLogic::CodeColour::Plain:
            break;
        }
    } else if (role == Qt::ToolTipRole) {
        // The tooltip is the same for every column of a row: the lot's description, or the logic's
        // grid hint when the description is empty.
        return l.description.isEmpty() ? StockStatusLogic::gridHint : l.description;
    } else if (role == Qt::UserRole) { // the value behind the text
        // Numeric columns give their Currency value, and every other column falls back to its
        // display text.
        switch (c) {
        case 5:
            return QVariant::fromValue(l.price);
        case 6:
            return QVariant::fromValue(l.vatRate);
        case 7:
            return QVariant::fromValue(l.entered);
        case 8:
            return QVariant::fromValue(l.custody);
        case 9:
            return QVariant::fromValue(l.exited);
        case 10:
            return QVariant::fromValue(l.remaining);
        default:
            return data(index, Qt::DisplayRole);
        }
    }
    return {};
}

QVariant StockLotModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // value() returns an empty string for a section outside the caption list.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
