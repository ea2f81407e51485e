/*
 * Lays out the slip list printout on A4 portrait. The page header holds the title, the print date
 * and the page number. Column headers and framed detail cells come from kColumns, and a summary
 * band shows the sum of TUTAR. render() copies each Row into a MemoryRowSource whose field names
 * must match the field names in kColumns. It then renders that source with the definition.
 */
#include "slips/sliplistprintout.h"

#include "platform/report/memoryrowsource.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"

namespace {
// x and width place a column; the columns abut. Each x is the previous x plus its width: 0+14=14 …
// 160+26=186, the width the title spans.
struct Column {
    const char* head;
    const char* field;
    double x;
    double width;
    bool money;
};
const Column kColumns[] = {
    {"FİŞ NO", "FISNO", 0, 14, false},
    {"FİŞ TARİHİ", "TARIH", 14, 20, false},
    {"FİŞ TÜRÜ", "TUR", 34, 24, false},
    {"İŞLEM ÇEŞİDİ", "CESIT", 58, 30, false},
    {"BELGE TAR./NO.", "BTARSAY", 88, 30, false},
    {"İLGİLİ", "ACIK", 118, 42, false},
    {"FİŞ TUTARI", "TUTAR", 160, 26, true},
};
} // namespace

namespace SlipListPrintout {

ReportDefinition definition(const QDate& printDate)
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR HAREKETLERİ LİSTESİ");
    d.page = PageSetup::a4Portrait();
    d.printIfEmpty = true;
    d.pageHeader = ReportBand(18);
    d.pageHeader.add(ReportElement::text({0, 0, 186, 7}, d.title).center().size(12).bold());
    d.pageHeader.add(ReportElement::text({0, 8, 40, 5}, QStringLiteral("Tarihi :") + TurkishFormat::date(printDate)));
    d.pageHeader.add(ReportElement::text({150, 8, 16, 5}, QStringLiteral("Sayfa:")).right());
    d.pageHeader.add(ReportElement::pageNumber({166, 8, 20, 5}));
    d.columnHeader = ReportBand(6);
    d.detail = ReportBand(5, true);
    for (const Column& c : kColumns) {
        // Headers are 6 high and detail cells 5, matching their bands' heights.
        d.columnHeader.add(ReportElement::text({c.x, 0, c.width, 6}, QString::fromUtf8(c.head)).bold().frame());
        ReportElement cell = ReportElement::field({c.x, 0, c.width, 5}, QString::fromLatin1(c.field),
                                                  c.money ? QStringLiteral("#,0.00") : QString());
        // The money column is right-aligned with #,0.00; text columns wrap inside their cells.
        if (c.money)
            cell.right();
        else
            cell.wrap();
        d.detail.add(cell.frame());
    }
    d.summary = ReportBand(7);
    // TOPLAM sits under the İLGİLİ column (x 118, width 42), and the total under FİŞ TUTARI (x
    // 160, width 26).
    d.summary.add(ReportElement::text({118, 1, 42, 5}, QStringLiteral("TOPLAM")).right().bold());
    // Sums the TUTAR field over all rows rendered.
    d.summary.add(ReportElement::computed(
                      {160, 1, 26, 5}, [](const RenderContext& c) { return c.sum(QStringLiteral("TUTAR")); },
                      QStringLiteral("#,0.00"))
                      .right()
                      .bold()
                      .frame());
    return d;
}

PageModel render(const QList<SlipListLogic::Row>& rows, const QDate& printDate)
{
    // The field order must match the order of values in each addRow below.
    MemoryRowSource source({QStringLiteral("FISNO"), QStringLiteral("TARIH"), QStringLiteral("TUR"),
                            QStringLiteral("CESIT"), QStringLiteral("BTARSAY"), QStringLiteral("ACIK"),
                            QStringLiteral("TUTAR")});
    source.reserve(int(rows.size()));
    for (const SlipListLogic::Row& r : rows)
        source.addRow(QVariantList{r.fisno, r.tarih, r.kindText(), r.cesit, r.documentText(), r.counterpart(),
                                   QVariant::fromValue(r.tutar)});
    return ReportRenderer(definition(printDate)).render(source);
}

} // namespace SlipListPrintout
