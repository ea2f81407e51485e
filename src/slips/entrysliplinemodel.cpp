/*
 * Describes each grid column as a LineColumn that reads from and writes to the lines held by
 * EntrySlipLogic: header, alignment, display getter, edit getter, editability test and typing
 * handler. What is typed goes to the logic rule for that column, and the handler's Typed result
 * tells LineGridModel whether the value was taken, refused or ignored. The base's lineTyped signal
 * is forwarded as totalsChanged. Appending and dropping lines go through the base so that its row
 * notifications wrap each change to the logic's list.
 */
#include "slips/entrysliplinemodel.h"

#include "platform/report/turkishformat.h"
#include "slips/entrysliplogic.h"

namespace {
// Quantities and unit prices show every decimal they carry, up to the four the arithmetic keeps.
const QString kQuantityMask = QStringLiteral("#,0.00##");
// Money columns always show exactly two decimals.
const QString kMoneyMask = QStringLiteral("#,0.00");
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

EntrySlipLineModel::EntrySlipLineModel(EntrySlipLogic& logic, QObject* parent)
    : LineGridModel([&logic] { return int(logic.lines().size()); }, {}, parent), m_logic(logic)
{
    setColumns(columns());
    // Any typed line may change the slip's totals.
    connect(this, &LineGridModel::lineTyped, this, &EntrySlipLineModel::totalsChanged);
}

QList<LineColumn> EntrySlipLineModel::columns()
{
    using Typed = LineColumn::Typed;
    // The lambdas keep references to the logic, so the logic must outlive this model.
    EntrySlipLogic& logic = m_logic;
    const auto line = [&logic](int row) -> const SlipLine& { return logic.lines().at(row); };
    // The editability test for the measure and number columns: a line takes values only after it
    // has a code.
    const auto hasCode = [line](int row) { return !line(row).heskod.isEmpty(); };
    // Turns a logic rule's yes or no into the Typed result the base expects.
    const auto refusedUnless = [](bool taken) { return taken ? Typed::Taken : Typed::Refused; };
    // A number column: shown with its mask, edited as a Currency, typed through setNumber().
    const auto number = [&](const char* header, Currency SlipLine::*member, const QString& mask,
                            EntrySlipLogic::Field field) {
        // A quantity of 1234.5 with the quantity mask shows as "1.234,50", and 2.125 as "2,125".
        return LineColumn{
            QString::fromUtf8(header),
            kRight,
            [line, member, mask](int row) { return QVariant(TurkishFormat::number(line(row).*member, mask)); },
            [line, member](int row) { return QVariant::fromValue(line(row).*member); },
            hasCode,
            [&logic, field, refusedUnless](int row, const QVariant& v) {
                // setNumber() returns false when it refused the value; it has already shown its
                // message.
                return refusedUnless(logic.setNumber(row, field, Currency::fromVariant(v)));
            }};
    };
    // The code column has no edit getter and is always editable, even on a line without a code.
    LineColumn code{QStringLiteral("Taşınır Kodu"),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    [line](int row) { return QVariant(line(row).heskod); },
                    {},
                    [](int) { return true; },
                    [this, line](int row, const QVariant& v) {
                        const QString text = v.toString().trimmed();
                        // Empty or unchanged text is ignored, so leaving the cell untouched
                        // neither checks the code again nor opens the picker.
                        if (text.isEmpty() || text == line(row).heskod)
                            return Typed::Ignored;
                        const EntrySlipLogic::CodeResult result = m_logic.typeCode(row, text);
                        // For a parent code the window is asked to open the picker, and the result
                        // is Ignored, so the line keeps its previous code.
                        if (result == EntrySlipLogic::CodeResult::NeedsPicker)
                            emit pickerRequested(row, text);
                        return result == EntrySlipLogic::CodeResult::Taken     ? Typed::Taken
                               : result == EntrySlipLogic::CodeResult::Refused ? Typed::Refused
                                                                               : Typed::Ignored;
                    }};
    // A registry number of 0 shows as an empty cell.
    LineColumn registry{
        QStringLiteral("Sicil Numarası"),
        kRight,
        [line](int row) { return QVariant(line(row).sicil > 0 ? QString::number(line(row).sicil) : QString()); },
        [line](int row) { return QVariant(line(row).sicil); },
        [&logic](int row) { return logic.registryEditable(row); },
        [&logic, line, refusedUnless](int row, const QVariant& v) {
            // An unchanged number is ignored, so it is not checked again.
            if (v.toInt() == line(row).sicil)
                return Typed::Ignored;
            return refusedUnless(logic.typeRegistryNumber(row, v.toInt()));
        }};
    // Only a display getter, so the name is never editable; it is looked up from the line's code
    // on each display.
    LineColumn name{QStringLiteral("Taşınır Adı"), Qt::AlignLeft | Qt::AlignVCenter,
                    [&logic, line](int row) { return QVariant(logic.itemName(line(row).heskod)); }};
    LineColumn measure{QStringLiteral("Ölçü"),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       [line](int row) { return QVariant(line(row).olcu); },
                       {},
                       hasCode,
                       [&logic](int row, const QVariant& v) {
                           // Any measure is taken without a check.
                           logic.setMeasure(row, v.toString());
                           return Typed::Taken;
                       }};
    // Computed from the line each time it is shown; it has no typing handler.
    LineColumn amount{QStringLiteral("Tutarı"), kRight,
                      [line](int row) { return QVariant(TurkishFormat::number(line(row).amount(), kMoneyMask)); },
                      [line](int row) { return QVariant::fromValue(line(row).amount()); }};
    LineColumn rate = number("Kdv.Or.", &SlipLine::kdvor, {}, EntrySlipLogic::Field::Rate);
    // The rate column's display is replaced so that it shows in the general format instead of
    // through a mask.
    rate.show = [line](int row) { return QVariant(TurkishFormat::general(line(row).kdvor)); };
    // This order must match the Column enum, which the grid and delegate use as column indexes.
    return {code,
            registry,
            name,
            measure,
            number("Miktarı", &SlipLine::miktar, kQuantityMask, EntrySlipLogic::Field::Quantity),
            number("Birim Fiyatı", &SlipLine::bfiyat, kQuantityMask, EntrySlipLogic::Field::Price),
            amount,
            number("İskonto", &SlipLine::iskonto, kMoneyMask, EntrySlipLogic::Field::Discount),
            rate,
            number("Kdv. Tutarı", &SlipLine::kdv, kMoneyMask, EntrySlipLogic::Field::Vat)};
}

int EntrySlipLineModel::appendLine()
{
    // The base wraps the logic's append in its row-insert notifications and returns the new row.
    return LineGridModel::appendLine([this] { m_logic.appendLine(); });
}

void EntrySlipLineModel::dropLine(int row)
{
    // Removed straight from the logic's list; nothing is deleted in the store, which suits a line
    // that was never stored.
    removeLine(row, [this, row] { m_logic.lines().removeAt(row); });
}

bool EntrySlipLineModel::isNumeric(int column)
{
    // Amount counts as numeric although it cannot be edited.
    return column == Quantity || column == Price || column == Amount || column == Discount || column == Rate ||
           column == Vat;
}
