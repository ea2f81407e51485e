/*
 * Lays out the exit report's page in millimetres across the fixed 190 mm width. It has a page
 * header with the title, the period and a framed name/code table, a four-column heading and detail
 * line, and a summary band with the total, two signature blocks and the date. Elements are placed
 * by running x and y offsets, so changing one size means adjusting the offsets after it and the
 * band's height.
 */
#include "reports/consumablesexitreportprintout.h"

#include "platform/report/turkishformat.h"

namespace {

// Height of each header, signature and date line; kDetailMm is the height of one detail line.
constexpr double kLineMm = 6;
constexpr double kDetailMm = 5.5;
const QString kMoney = QStringLiteral("#,0.00");

// Columns: running number, code, name, amount.
constexpr double kNumberMm = 14;
constexpr double kCodeMm = 32;
constexpr double kAmountMm = 36;
// 190 − 14 − 32 − 36 = 108 mm, so the four columns fill the width exactly.
constexpr double kNameMm = ConsumablesExitReportPrintout::widthMm - kNumberMm - kCodeMm - kAmountMm;

} // namespace

ReportDefinition ConsumablesExitReportPrintout::definition(const Values& v)
{
    const double w = widthMm;
    ReportDefinition d;
    d.title = QStringLiteral("TÜKETİM MALZEMELERİ ÇIKIŞ RAPORLARI");
    d.page = PageSetup::a4Portrait();
    d.fontSize = 8;
    d.printIfEmpty = true;

    // Title, period, and the three rows of names and codes.
    d.pageHeader = ReportBand(8 + kLineMm + 3 + 4 * kLineMm + 3);
    d.pageHeader.add(ReportElement::text({0, 0, w, 8}, d.title).center().bold().size(12));
    d.pageHeader.add(ReportElement::text({0, 8, w, kLineMm}, v.period).center().bold());
    // The table starts at 17 mm; name = 190 − 48 − 40 = 102 mm.
    double y = 8 + kLineMm + 3;
    const double label = 48;
    const double code = 40;
    const double name = w - label - code;
    // The heading row leaves the 48 mm caption column empty.
    d.pageHeader.add(ReportElement::text({label, y, name, kLineMm}, QStringLiteral("ADI")).center().bold().frame());
    d.pageHeader.add(
        ReportElement::text({label + name, y, code, kLineMm}, QStringLiteral("KODU")).center().bold().frame());
    const QList<std::tuple<QString, QString, QString>> rows{
        {QStringLiteral("İL VE İLÇENİN"), v.placeName, v.placeCode},
        {QStringLiteral("HARCAMA BİRİMİNİN"), v.unitName, v.unitCode},
        {QStringLiteral("MUHASEBE BİRİMİNİN"), v.accountingName, v.accountingCode},
    };
    for (const auto& [caption, rowName, rowCode] : rows) {
        // y moves down before each row, so the rows sit at 23, 29 and 35 mm. The last one ends at
        // 41 mm, leaving the 3 mm margin inside the 44 mm band.
        y += kLineMm;
        d.pageHeader.add(ReportElement::text({0, y, label, kLineMm}, caption).bold().frame());
        d.pageHeader.add(ReportElement::text({label, y, name, kLineMm}, rowName).frame());
        d.pageHeader.add(ReportElement::text({label + name, y, code, kLineMm}, rowCode).frame());
    }

    d.columnHeader = ReportBand(10);
    double x = 0;
    const QList<std::pair<double, QString>> heads{{kNumberMm, QStringLiteral("Sıra No")},
                                                  {kCodeMm, QStringLiteral("II.Düzey Taşınır Kodu")},
                                                  {kNameMm, QStringLiteral("TAŞINIR ADI")},
                                                  {kAmountMm, QStringLiteral("TUTARI")}};
    for (const auto& [width, caption] : heads) {
        // wrap() lets the long code heading break onto two lines within the 10 mm height.
        d.columnHeader.add(ReportElement::text({x, 0, width, 10}, caption).center().wrap().bold().frame());
        x += width;
    }

    d.detail = ReportBand(kDetailMm, true);
    x = 0;
    d.detail.add(ReportElement::rowNumber({x, 0, kNumberMm, kDetailMm}).center().frame());
    x += kNumberMm;
    d.detail.add(ReportElement::field({x, 0, kCodeMm, kDetailMm}, QStringLiteral("HESKOD")).frame());
    x += kCodeMm;
    d.detail.add(ReportElement::field({x, 0, kNameMm, kDetailMm}, QStringLiteral("ACIK")).wrap().frame());
    x += kNameMm;
    d.detail.add(ReportElement::field({x, 0, kAmountMm, kDetailMm}, QStringLiteral("TOPTUT"), kMoney).right().frame());

    // The height starts at 0 and is set at the end, once the lowest element is known.
    d.summary = ReportBand(0);
    d.summary.add(
        ReportElement::text({0, 0, w - kAmountMm, kDetailMm + 1}, QStringLiteral("TOPLAM")).right().bold().frame());
    // The total is summed by the renderer over the TOPTUT values it prints, not taken from the
    // logic's total().
    d.summary.add(ReportElement::computed(
                      {w - kAmountMm, 0, kAmountMm, kDetailMm + 1},
                      [](const RenderContext& ctx) { return ctx.sum(QStringLiteral("TOPTUT")); }, kMoney)
                      .right()
                      .bold()
                      .frame());
    // Each signature block gets half the width less 4 mm on each side: x at 4 and 99 mm, 87 mm
    // wide.
    const double half = w / 2;
    const QList<std::pair<QString, Person>> blocks{
        {QStringLiteral("TAŞINIR KAYIT VE KONTROL YETKİLİSİ"), v.recordControl},
        {QStringLiteral("HARCAMA YETKİLİSİ"), v.spending}};
    // The total line is kDetailMm + 1 = 6.5 mm high, so the blocks start 5 mm below it at 11.5 mm.
    const double top = kDetailMm + 8;
    for (int i = 0; i < blocks.size(); ++i) {
        const double bx = i * half + 4;
        const double bw = half - 8;
        double by = top;
        d.summary.add(ReportElement::text({bx, by, bw, kLineMm}, blocks.at(i).first).center().bold());
        by += kLineMm + 1;
        d.summary.add(ReportElement::text({bx, by, bw, kLineMm},
                                          QStringLiteral("Adı Soyadı .....: ") + blocks.at(i).second.name));
        by += kLineMm;
        d.summary.add(ReportElement::text({bx, by, bw, kLineMm},
                                          QStringLiteral("Ünvanı ...........: ") + blocks.at(i).second.title));
        by += kLineMm;
        d.summary.add(ReportElement::text({bx, by, bw, kLineMm}, QStringLiteral("İmzası ...........:")));
    }
    // A block is 6 + 1 + 3 × 6 = 25 mm high and so ends at 36.5 mm; the date goes 4 mm lower, at
    // 40.5 mm.
    const double dateTop = top + 4 * kLineMm + 1 + 4;
    d.summary.add(
        ReportElement::text({0, dateTop, 60, kLineMm}, QStringLiteral("Tarih : ") + TurkishFormat::date(v.date)));
    // The date line ends at 46.5 mm, which becomes the summary's height.
    d.summary.heightMm = dateTop + kLineMm;
    return d;
}
