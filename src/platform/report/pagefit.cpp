/*
 * Checks laid-out text items against their boxes by measuring each printed line with the item's
 * own font. fault() tests three things in turn: each line's width against the box less its
 * padding, the total line height against the box height, and whether wrapping kept every character
 * of the formatted value. faults() runs it over every item of every page and puts the page and
 * band in front of each message.
 */
#include "platform/report/pagefit.h"

#include "platform/report/reportfonts.h"

namespace {

// Rounding room when comparing millimetres.
constexpr double kToleranceMm = 0.01;

// Removes spaces and line breaks so that a wrapped text compares equal to its value: "Net total"
// printed as "Net" and "total" on two lines gives "Nettotal" on both sides.
QString squeezed(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    return text;
}

QString bandName(ReportBand::Type type)
{
    switch (type) {
    case ReportBand::Type::Title:
        return QStringLiteral("title");
    case ReportBand::Type::PageHeader:
        return QStringLiteral("page header");
    case ReportBand::Type::ColumnHeader:
        return QStringLiteral("column header");
    case ReportBand::Type::GroupHeader:
        return QStringLiteral("group header");
    case ReportBand::Type::Detail:
        return QStringLiteral("detail");
    case ReportBand::Type::Child:
        return QStringLiteral("child");
    case ReportBand::Type::GroupFooter:
        return QStringLiteral("group footer");
    case ReportBand::Type::Summary:
        return QStringLiteral("summary");
    case ReportBand::Type::PageFooter:
        return QStringLiteral("page footer");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("band");
}

} // namespace

QString PageFit::fault(const PageItem& item)
{
    // Only text items with a value are checked; lines, boxes, images, barcodes and texts with an
    // empty value never report a fault.
    if (item.kind != ReportElement::Kind::Text || item.fullText.isEmpty())
        return {};
    const QFont font = ReportFonts::font(item.fontFamily, item.fontSize, item.bold);
    const double room = item.rectMm.width() - 2 * item.paddingMm;
    const QStringList lines = item.lines();
    QString where = QStringLiteral("\"%1\" (value \"%2\", %3 pt%4, box %5 x %6 mm)")
                        .arg(item.text, item.fullText)
                        .arg(item.fontSize)
                        .arg(item.bold ? QStringLiteral(" bold") : QString())
                        .arg(item.rectMm.width(), 0, 'f', 1)
                        .arg(item.rectMm.height(), 0, 'f', 1);
    for (const QString& line : lines) {
        const double width = ReportFonts::widthMm(font, line);
        if (width > room + kToleranceMm)
            return where + QStringLiteral(": a line is %1 mm wide, the box holds %2 mm")
                               .arg(width, 0, 'f', 2)
                               .arg(room, 0, 'f', 2);
    }
    // The height uses the font's own line height, not item.lineHeightMm, so it measures what the
    // font needs.
    const double height = lines.size() * ReportFonts::lineHeightMm(font);
    if (height > item.rectMm.height() + kToleranceMm)
        return where + QStringLiteral(": %1 lines are %2 mm high").arg(lines.size()).arg(height, 0, 'f', 2);
    // Explicit line breaks stay where they were; wrapping only turns spaces into breaks or breaks
    // inside a long word, so the printed characters must be the value's characters.
    const bool whole = item.text == item.fullText || squeezed(item.text) == squeezed(item.fullText);
    if (!whole)
        return where + QStringLiteral(": part of the value is not printed");
    return {};
}

QStringList PageFit::faults(const PageModel& model)
{
    QStringList out;
    for (int p = 0; p < model.pageCount(); ++p) {
        for (const PageItem& item : model.pages.at(p)) {
            const QString f = fault(item);
            if (!f.isEmpty())
                out << QStringLiteral("page %1, %2: %3").arg(p + 1).arg(bandName(item.band), f);
        }
    }
    return out;
}
