/*
 * Shows one of RegistryControlLogic's three line lists as a flat Qt table. It reads rows straight
 * from the logic on every call and keeps no copy, so reload() only has to signal a reset after the
 * logic has reread its lines. Custody has seven columns starting with the kind, while entries and
 * exits have eight, with measure and unit price. Only the registry-number column can be edited:
 * setData() parses the typed number and passes it to RegistryControlLogic::correct(), and a
 * refused write is emitted through failed() while the row stays as it was.
 */
#include "custody/registrycontrollinemodel.h"

#include "platform/report/turkishformat.h"

#include <QBrush>
#include <QColor>

// The logic is held by reference, so it must outlive the model.
RegistryControlLineModel::RegistryControlLineModel(RegistryControlLogic& logic, RegistryControlLogic::List list,
                                                   QObject* parent)
    : QAbstractTableModel(parent), m_logic(logic), m_list(list)
{}

QStringList RegistryControlLineModel::captions() const
{
    // The column order here must match the cases in data() and the index returned by
    // registryColumn().
    if (m_list == RegistryControlLogic::List::Custody)
        return {QStringLiteral("Türü"),     QStringLiteral("Durumu"),       QStringLiteral("Sicil No"),
                QStringLiteral("İşlem No"), QStringLiteral("İşlem Tarihi"), QStringLiteral("Hesap Kodu"),
                QStringLiteral("Miktarı")};
    return {QStringLiteral("Durum"),        QStringLiteral("Sicil No"),    QStringLiteral("İşlem No"),
            QStringLiteral("İşlem Tarihi"), QStringLiteral("Hesap Kodu"),  QStringLiteral("Ölçüsü"),
            QStringLiteral("Miktarı"),      QStringLiteral("Birim Fiyatı")};
}

// "Sicil No" comes after "Türü" and "Durumu" in custody (index 2), and after "Durum" in the other
// two lists (index 1).
int RegistryControlLineModel::registryColumn() const
{
    return m_list == RegistryControlLogic::List::Custody ? 2 : 1;
}

// An empty reset is enough because the rows live in the logic, so views simply ask again for
// counts and data.
void RegistryControlLineModel::reload()
{
    beginResetModel();
    endResetModel();
}

int RegistryControlLineModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_logic.lines(m_list).size());
}

int RegistryControlLineModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(captions().size());
}

QVariant RegistryControlLineModel::data(const QModelIndex& index, int role) const
{
    const auto& lines = m_logic.lines(m_list);
    // Guards against an index whose row was dropped by a later readLines().
    if (!index.isValid() || index.row() >= lines.size())
        return {};
    const RegistryControlLogic::Line& l = lines.at(index.row());
    const bool custody = m_list == RegistryControlLogic::List::Custody;
    const int column = index.column();
    // This is checked before the display roles, so the registry cell is red in every list.
    if (role == Qt::ForegroundRole && index.column() == registryColumn())
        return QBrush(QColor(Qt::red));
    if (role == Qt::TextAlignmentRole) {
        // Registry number, slip number, quantity and price.
        const bool number = column == registryColumn() || column == registryColumn() + 1 || column >= 6;
        // With registryColumn() 1, entries and exits right-align columns 1, 2, 6 and 7. With 2,
        // custody right-aligns columns 2, 3 and 6; it has no column 7.
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // EditRole returns the same text as DisplayRole, so the editor opens holding the current
    // value.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (!custody) {
        switch (column) {
        case 0:
            return l.state;
        case 1:
            return l.sicil;
        case 2:
            return l.fisno;
        case 3:
            return TurkishFormat::date(l.date);
        case 4:
            return l.code;
        case 5:
            return l.measure;
        case 6:
            return TurkishFormat::general(l.quantity);
        case 7:
            return TurkishFormat::money(l.price);
        default:
            return {};
        }
    }
    // The custody layout has the kind first and has no measure or price.
    switch (column) {
    case 0:
        return l.kind;
    case 1:
        return l.state;
    case 2:
        return l.sicil;
    case 3:
        return l.fisno;
    case 4:
        return TurkishFormat::date(l.date);
    case 5:
        return l.code;
    case 6:
        return TurkishFormat::general(l.quantity);
    default:
        return {};
    }
}

QVariant RegistryControlLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // value() yields an empty text for a section past the end.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions().value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RegistryControlLineModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the registry column is editable; every other cell keeps the base flags.
    if (index.isValid() && index.column() == registryColumn())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RegistryControlLineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != registryColumn())
        return false;
    bool ok = false;
    // For example, " 42 " is trimmed to 42, and text that is not a number leaves ok false.
    const int sicil = value.toString().trimmed().toInt(&ok);
    // Returning false for an unchanged number avoids a database write.
    if (!ok || sicil == m_logic.lines(m_list).value(index.row()).sicil)
        return false;
    // The error is kept for lastError() as well as emitted.
    m_error = m_logic.correct(m_list, index.row(), sicil);
    if (m_error) {
        emit failed(m_error);
        return false;
    }
    // Only this cell is signalled, because correct() has already updated the line inside the
    // logic.
    emit dataChanged(index, index);
    return true;
}
