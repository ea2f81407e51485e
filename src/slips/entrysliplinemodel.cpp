#include "slips/entrysliplinemodel.h"

#include "platform/report/turkishformat.h"
#include "slips/entrysliplogic.h"

namespace {
// Quantities and unit prices show every decimal they carry, up to the four the arithmetic keeps.
const QString kQuantityMask = QStringLiteral("#,0.00##");
const QString kMoneyMask = QStringLiteral("#,0.00");
} // namespace

EntrySlipLineModel::EntrySlipLineModel(EntrySlipLogic& logic, QObject* parent)
    : QAbstractTableModel(parent), m_logic(logic)
{}

void EntrySlipLineModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void EntrySlipLineModel::lineChanged(int row)
{
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int EntrySlipLineModel::appendLine()
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_logic.appendLine();
    endInsertRows();
    return row;
}

void EntrySlipLineModel::dropLine(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_logic.lines().removeAt(row);
    endRemoveRows();
}

bool EntrySlipLineModel::isNumeric(int column)
{
    return column == Quantity || column == Price || column == Amount || column == Discount || column == Rate ||
           column == Vat;
}

int EntrySlipLineModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_logic.lines().size());
}

int EntrySlipLineModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EntrySlipLineModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SlipLine& line = m_logic.lines().at(index.row());
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(isNumeric(column) || column == Registry ? Qt::AlignRight | Qt::AlignVCenter
                                                                           : Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::EditRole) {
        auto amount = [](Currency c) { return QVariant::fromValue(c); };
        switch (column) {
        case Code:
            return line.heskod;
        case Registry:
            return line.sicil;
        case Name:
            return m_logic.itemName(line.heskod);
        case Measure:
            return line.olcu;
        case Quantity:
            return amount(line.miktar);
        case Price:
            return amount(line.bfiyat);
        case Amount:
            return amount(line.amount());
        case Discount:
            return amount(line.iskonto);
        case Rate:
            return amount(line.kdvor);
        case Vat:
            return amount(line.kdv);
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Code:
        return line.heskod;
    case Registry:
        return line.sicil > 0 ? QString::number(line.sicil) : QString();
    case Name:
        return m_logic.itemName(line.heskod);
    case Measure:
        return line.olcu;
    case Quantity:
        return TurkishFormat::number(line.miktar, kQuantityMask);
    case Price:
        return TurkishFormat::number(line.bfiyat, kQuantityMask);
    case Amount:
        return TurkishFormat::number(line.amount(), kMoneyMask);
    case Discount:
        return TurkishFormat::number(line.iskonto, kMoneyMask);
    case Rate:
        return TurkishFormat::general(line.kdvor);
    case Vat:
        return TurkishFormat::number(line.kdv, kMoneyMask);
    default:
        return {};
    }
}

QVariant EntrySlipLineModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const captions[] = {"Taşınır Kodu", "Sicil Numarası", "Taşınır Adı", "Ölçü",    "Miktarı",
                                           "Birim Fiyatı", "Tutarı",         "İskonto",     "Kdv.Or.", "Kdv. Tutarı"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

Qt::ItemFlags EntrySlipLineModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int row = index.row();
    const bool hasCode = row < rowCount() && !m_logic.lines().at(row).heskod.isEmpty();
    switch (index.column()) {
    case Code:
        return f | Qt::ItemIsEditable;
    case Registry:
        return m_logic.registryEditable(row) ? f | Qt::ItemIsEditable : f;
    case Name:
    case Amount:
        return f;
    default:
        return hasCode ? f | Qt::ItemIsEditable : f;
    }
}

bool EntrySlipLineModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || m_busy || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_busy = true;
    m_refused = false;
    const int rows = rowCount();
    const bool taken = setValue(index.row(), index.column(), value);
    m_busy = false;
    if (rowCount() != rows)
        refresh();
    else
        lineChanged(index.row());
    emit totalsChanged();
    return taken;
}

bool EntrySlipLineModel::setValue(int row, int column, const QVariant& value)
{
    const SlipLine& line = m_logic.lines().at(row);
    switch (column) {
    case Code: {
        const QString code = value.toString().trimmed();
        if (code.isEmpty() || code == line.heskod)
            return false;
        const EntrySlipLogic::CodeResult result = m_logic.typeCode(row, code);
        if (result == EntrySlipLogic::CodeResult::NeedsPicker)
            emit pickerRequested(row, code);
        m_refused = result == EntrySlipLogic::CodeResult::Refused;
        return result == EntrySlipLogic::CodeResult::Taken;
    }
    case Registry:
        if (value.toInt() == line.sicil)
            return false;
        m_refused = !m_logic.typeRegistryNumber(row, value.toInt());
        return !m_refused;
    case Measure:
        m_logic.setMeasure(row, value.toString());
        return true;
    case Quantity:
        m_refused = !m_logic.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromVariant(value));
        return !m_refused;
    case Price:
        m_refused = !m_logic.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromVariant(value));
        return !m_refused;
    case Discount:
        m_refused = !m_logic.setNumber(row, EntrySlipLogic::Field::Discount, Currency::fromVariant(value));
        return !m_refused;
    case Rate:
        m_refused = !m_logic.setNumber(row, EntrySlipLogic::Field::Rate, Currency::fromVariant(value));
        return !m_refused;
    case Vat:
        m_refused = !m_logic.setNumber(row, EntrySlipLogic::Field::Vat, Currency::fromVariant(value));
        return !m_refused;
    default:
        return false;
    }
}
