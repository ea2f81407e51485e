/*
 * Builds the A4 landscape layout shared by both ledgers from two lists of columns, an entry half
 * and an exit half, laid side by side. The page header holds the spaced title, the two half
 * captions and the header block; the column header and the detail band are built in one pass over
 * the columns. That pass advances a single x position, so the exit half starts where the entry
 * half's summed widths end.
 */
#include "reports/ledgerprintout.h"

namespace {
constexpr double kTitleHeightMm = 7;
constexpr double kHalvesTopMm = 8;
constexpr double kBlockTopMm = 14;
constexpr double kDetailHeightMm = 5;
constexpr double kHeadFontSize = 6;
} // namespace

ReportDefinition LedgerPrintout::definition(const QString& title, const QString& spacedTitle,
                                            const ReportHeaderBlock::Values& header, const QList<Column>& entryHalf,
                                            const QList<Column>& exitHalf, double groupHeightMm, double headHeightMm)
{
    ReportDefinition d;
    d.title = title;
    d.page = PageSetup::a4Landscape();
    d.fontSize = 7;
    d.printIfEmpty = true;

    auto halfWidth = [](const QList<Column>& half) {
        double w = 0;
        for (const Column& c : half)
            w += c.widthMm;
        return w;
    };
    const double entryWidth = halfWidth(entryHalf);
    const double exitWidth = halfWidth(exitHalf);

    // The header block starts at 14 mm, below the title (0–7 mm) and the half captions (8–13 mm),
    // so the band must reach the block's end.
    d.pageHeader = ReportBand(kBlockTopMm + ReportHeaderBlock::heightMm);
    // Starting at 45 mm with 90 mm taken from the width leaves an equal 45 mm margin on each side
    // of the centred title.
    d.pageHeader.add(ReportElement::text({45, 0, widthMm - 90, kTitleHeightMm}, spacedTitle).center().bold().size(11));
    d.pageHeader.add(
        ReportElement::text({0, kHalvesTopMm, entryWidth, 5}, QStringLiteral("G İ R İ Ş")).center().bold().size(9));
    d.pageHeader.add(ReportElement::text({entryWidth, kHalvesTopMm, exitWidth, 5}, QStringLiteral("Ç I K I Ş"))
                         .center()
                         .bold()
                         .size(9));
    ReportHeaderBlock::addTo(d.pageHeader, header, widthMm, kBlockTopMm);

    // An ungrouped column's caption spans both rows; a grouped column has the group row above its
    // own caption row.
    const double headHeight = groupHeightMm + headHeightMm;
    d.columnHeader = ReportBand(headHeight);
    d.detail = ReportBand(kDetailHeightMm, true);
    const QList<Column> columns = entryHalf + exitHalf;
    double x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns.at(i);
        if (c.group.isEmpty()) {
            d.columnHeader.add(ReportElement::text({x, 0, c.widthMm, headHeight}, c.caption)
                                   .center()
                                   .wrap()
                                   .bold()
                                   .size(kHeadFontSize)
                                   .frame());
        } else {
            // The group caption is drawn once over a run of adjacent columns with the same group.
            // With widths 20 and 25 mm it becomes one 45 mm box; a later, non-adjacent column of
            // the same group gets a second box.
            if (i == 0 || columns.at(i - 1).group != c.group) { // the caption over the run
                double groupWidth = 0;
                for (int j = i; j < columns.size() && columns.at(j).group == c.group; ++j)
                    groupWidth += columns.at(j).widthMm;
                d.columnHeader.add(ReportElement::text({x, 0, groupWidth, groupHeightMm}, c.group)
                                       .center()
                                       .wrap()
                                       .bold()
                                       .size(kHeadFontSize)
                                       .frame());
            }
            d.columnHeader.add(ReportElement::text({x, groupHeightMm, c.widthMm, headHeightMm}, c.caption)
                                   .center()
                                   .wrap()
                                   .bold()
                                   .size(kHeadFontSize)
                                   .frame());
        }

        // The detail cell uses the header's x and width, so each value sits under its caption.
        const QRectF cell(x, 0, c.widthMm, kDetailHeightMm);
        ReportElement e = c.rowNumber ? ReportElement::rowNumber(cell) : ReportElement::field(cell, c.field, c.mask);
        // Numbers and row numbers stay on one line, aligned right; text cells wrap within their 5
        // mm height.
        if (c.rightAligned || c.rowNumber)
            e.right();
        else
            e.wrap();
        d.detail.add(e.frame());
        x += c.widthMm;
    }
    return d;
}
