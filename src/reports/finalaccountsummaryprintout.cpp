/*
 * Lays out the final account summary printout on A4 landscape. The page header holds the title,
 * institution, account group and year. The column header and detail band are built from one table
 * of nine columns, and a summary band holds the column totals and three signature blocks. The
 * detail reads the fields made by FinalAccountSummaryLogic::printRows.
 */
#include "reports/finalaccountsummaryprintout.h"

#include "platform/report/turkishformat.h"

namespace {

constexpr double kTitleHeightMm = 7;
constexpr double kLineMm = 5.5;
constexpr double kHeadMm = 12;
constexpr double kDetailMm = 5;
const QString kMoney = QStringLiteral("#,0.00");
const QString kDots = QStringLiteral("..............................");

// Blank or whitespace-only text becomes a dotted line to be filled in by hand; any other text is
// kept untrimmed.
QString orDots(const QString& text)
{
    return text.trimmed().isEmpty() ? kDots : text;
}

// One printout column. Amount columns are right-aligned, money-formatted and totalled in the
// summary; the others wrap, and their widths make up the width of the "TOPLAM" label.
struct Column {
    double widthMm;
    QString caption;
    QString field;
    bool amount;
};

const QList<Column>& columns()
{
    // The widths sum to 277: 115 for the three text columns and 162 for the six amounts.
    static const QList<Column> c{
        {30, QStringLiteral("TAŞINIR I.DÜZEY DETAY KODU "), QStringLiteral("HESKOD"), false},
        {70, QStringLiteral("TAŞINIR I.DÜZEY DETAY ADI"), QStringLiteral("ACIK"), false},
        {15, QStringLiteral("ÖLÇÜ BİRİMİ"), QStringLiteral("OLCU"), false},
        {27, QStringLiteral("GEÇEN YILDAN DEVREDEN TUTAR"), QStringLiteral("DEVTOP"), true},
        {27, QStringLiteral("YIL İÇİNDE GİREN TUTAR"), QStringLiteral("YILTOP"), true},
        {27, QStringLiteral("TOPLAM TUTAR"), QStringLiteral("GENTOP"), true},
        {27, QStringLiteral("YIL İÇİNDE ÇIKAN TUTAR"), QStringLiteral("CIKTOP"), true},
        {27, QStringLiteral("GELECEK YILA DEVREDEN TUTAR"), QStringLiteral("DEV1TOP"), true},
        {27, QStringLiteral("KDV DAHİL"), QStringLiteral("TOPLAM"), true},
    };
    return c;
}

} // namespace

ReportDefinition FinalAccountSummaryPrintout::definition(const Values& v)
{
    const double w = widthMm;
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR KESİN HESAP İCMAL CETVELİ");
    d.page = PageSetup::a4Landscape();
    d.fontSize = 7;
    // With printIfEmpty, the header and the summary, signatures included, print even when there
    // are no rows.
    d.printIfEmpty = true;

    // 7 + 3 + 3 × 5.5 + 2 = 28.5 covers the title, a gap, three framed lines and a gap below them.
    d.pageHeader = ReportBand(kTitleHeightMm + 3 + 3 * kLineMm + 2);
    // Centered in the page width, less 40 on each side.
    d.pageHeader.add(ReportElement::text({40, 0, w - 80, kTitleHeightMm}, d.title).center().bold().size(11));
    double y = kTitleHeightMm + 3;
    // Each of the three lines is 214 wide: 42 + 10 + 110 + 12 + 40 here, and 52 + 162 on the next
    // two. The box after "KODU" holds no text.
    d.pageHeader.add(ReportElement::text({0, y, 42, kLineMm}, QStringLiteral("İDARENİN")).bold().frame());
    d.pageHeader.add(ReportElement::text({42, y, 10, kLineMm}, QStringLiteral("ADI")).frame());
    d.pageHeader.add(ReportElement::text({52, y, 110, kLineMm}, v.institution).frame());
    d.pageHeader.add(ReportElement::text({162, y, 12, kLineMm}, QStringLiteral("KODU")).frame());
    d.pageHeader.add(ReportElement::text({174, y, 40, kLineMm}, QString()).frame());
    y += kLineMm;
    d.pageHeader.add(ReportElement::text({0, y, 52, kLineMm}, QStringLiteral("TAŞINIR HESAP KODU")).bold().frame());
    d.pageHeader.add(ReportElement::text({52, y, 162, kLineMm}, v.groupText).frame());
    y += kLineMm;
    d.pageHeader.add(ReportElement::text({0, y, 52, kLineMm}, QStringLiteral("YILI")).bold().frame());
    d.pageHeader.add(ReportElement::text({52, y, 162, kLineMm}, v.year).frame());

    d.columnHeader = ReportBand(kHeadMm);
    d.detail = ReportBand(kDetailMm, true);
    d.summary = ReportBand(60);
    double x = 0;
    double labelWidth = 0;
    // Header, detail and summary cells share the same x, so they line up column by column.
    for (const Column& c : columns()) {
        d.columnHeader.add(
            ReportElement::text({x, 0, c.widthMm, kHeadMm}, c.caption).center().wrap().bold().size(6).frame());
        ReportElement e = ReportElement::field({x, 0, c.widthMm, kDetailMm}, c.field, c.amount ? kMoney : QString());
        if (c.amount) {
            e.right();
            const QString field = c.field;
            // The field is copied into the lambda because c is the loop's reference and the sum is
            // computed later, during rendering.
            d.summary.add(
                ReportElement::computed(
                    {x, 0, c.widthMm, kDetailMm}, [field](const RenderContext& ctx) { return ctx.sum(field); }, kMoney)
                    .right()
                    .bold()
                    .frame());
        } else {
            e.wrap();
            labelWidth += c.widthMm;
        }
        d.detail.add(e.frame());
        x += c.widthMm;
    }
    // labelWidth is 30 + 70 + 15 = 115, so the label covers the three text columns and ends where
    // the first total begins.
    d.summary.add(ReportElement::text({0, 0, labelWidth, kDetailMm}, QStringLiteral("TOPLAM")).bold().center().frame());

    // Three equal blocks across the page width.
    const double third = w / 3;
    const QList<std::pair<QString, Person>> blocks{
        {QStringLiteral("Merkezdeki Taşınır Konsolide Görevlisi"), v.central},
        {QStringLiteral("Kamu İdaresi Üst Yöneticisi"), v.administrator},
        {QStringLiteral("Başkan"), v.chair},
    };
    // The blocks start 9 below the top of the band: 5 for the totals row plus a gap of 4.
    y = kDetailMm + 4;
    double end = y;
    // Each block has four lines, and the first one also gets a signature line. The first block
    // therefore ends at 9 + 5 × 5.5 = 36.5 and the others at 31.
    for (int i = 0; i < blocks.size(); ++i) {
        const double bx = i * third;
        double by = y;
        d.summary.add(ReportElement::text({bx, by, third, kLineMm}, blocks.at(i).first).center().bold());
        by += kLineMm;
        // Every block prints the statement date under its title.
        d.summary.add(ReportElement::text({bx, by, third, kLineMm}, TurkishFormat::date(v.date)).center());
        by += kLineMm;
        d.summary.add(ReportElement::text({bx, by, third, kLineMm},
                                          QStringLiteral("Adı Soyadı .....: ") + orDots(blocks.at(i).second.name)));
        by += kLineMm;
        d.summary.add(ReportElement::text({bx, by, third, kLineMm}, QStringLiteral("Ünvanı..............: ") +
                                                                        orDots(blocks.at(i).second.title)));
        by += kLineMm;
        if (i == 0) {
            d.summary.add(
                ReportElement::text({bx, by, third, kLineMm}, QStringLiteral("İmzası ..............: ") + kDots));
            by += kLineMm;
        }
        // end keeps the lowest block bottom, so the form number sits under all three blocks.
        end = std::max(end, by);
    }
    d.summary.add(ReportElement::text({0, end + 2, 40, kLineMm}, QStringLiteral("Örnek No:17")));
    // 36.5 + 2 + 5.5 = 44, which replaces the 60 the band was created with.
    d.summary.heightMm = end + 2 + kLineMm;
    return d;
}
