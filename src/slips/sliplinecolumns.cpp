/*
 * Builds the LineColumn descriptions for the issuing slips' line grids. Each callback captures the
 * logic by reference and reads logic.lines().at(row) on every call, so the logic must outlive the
 * columns and row must be a valid line index. shown() supplies the display text, blank until a
 * line has an item code. money() and rate() are shown() with a fixed format. typed() adds
 * editability and routes typed text to a rule.
 */
#include "slips/sliplinecolumns.h"

#include "platform/report/turkishformat.h"
#include "slips/slipwindowlogic.h"

namespace SlipLineColumns {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// A column whose text comes from the line, shown only once the line has a code.
LineColumn shown(SlipWindowLogic& logic, const QString& header, Qt::Alignment alignment,
                 std::function<QString(const SlipLine&)> text)
{
    LineColumn c;
    c.header = header;
    c.alignment = alignment;
    // The text function is moved into the lambda; the logic stays captured by reference.
    c.show = [&logic, text = std::move(text)](int row) {
        const SlipLine& line = logic.lines().at(row);
        return QVariant(line.heskod.isEmpty() ? QString() : text(line));
    };
    return c;
}

} // namespace

QList<LineColumn> issued(SlipWindowLogic& logic)
{
    // The entries follow the Issued enum: Code, Registry, Name, Measure, Quantity, Price, Amount.
    // A registry number of zero or below shows as empty.
    return {shown(logic, QStringLiteral("Taşınır Kodu"), kLeft, [](const SlipLine& l) { return l.heskod; }),
            shown(logic, QStringLiteral("Sicil Numarası"), kLeft,
                  [](const SlipLine& l) { return l.sicil > 0 ? QString::number(l.sicil) : QString(); }),
            shown(logic, QStringLiteral("Taşınır Adı"), kLeft,
                  [&logic](const SlipLine& l) { return logic.itemName(l.heskod); }),
            shown(logic, QStringLiteral("Ölçü"), kLeft, [](const SlipLine& l) { return l.olcu; }),
            shown(logic, QStringLiteral("Miktarı"), kRight,
                  [](const SlipLine& l) { return TurkishFormat::number(l.miktar, QStringLiteral("#,0.####")); }),
            money(logic, QStringLiteral("Birim Fiyatı"), &SlipLine::bfiyat),
            shown(logic, QStringLiteral("Tutarı"), kRight,
                  [](const SlipLine& l) { return TurkishFormat::money(l.amount()); })};
}

// The member pointer picks the field, for example &SlipLine::bfiyat for the unit price.
LineColumn money(SlipWindowLogic& logic, const QString& header, Currency SlipLine::*member)
{
    return shown(logic, header, kRight, [member](const SlipLine& l) { return TurkishFormat::money(l.*member); });
}

LineColumn rate(SlipWindowLogic& logic, const QString& header)
{
    return shown(logic, header, kRight, [](const SlipLine& l) { return TurkishFormat::general(l.kdvor); });
}

// Replaces the column's editable and type callbacks. A line without a code is never editable,
// whatever when() says.
void typed(SlipWindowLogic& logic, LineColumn& column, std::function<bool(int row, const QString& text)> rule,
           std::function<bool()> when)
{
    column.editable = [&logic, when = std::move(when)](int row) {
        return !logic.lines().at(row).heskod.isEmpty() && (!when || when());
    };
    // The rule's boolean becomes the column's result: true gives Taken, and false gives Refused,
    // after any message the rule has shown.
    column.type = [rule = std::move(rule)](int row, const QVariant& text) {
        return rule(row, text.toString()) ? LineColumn::Typed::Taken : LineColumn::Typed::Refused;
    };
}

} // namespace SlipLineColumns
