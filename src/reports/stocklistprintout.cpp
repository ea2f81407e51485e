/*
 * Builds the definition of the stock list printout: a page header with title, page number, unit,
 * warehouse and date, then a framed column header. It adds one detail row per stock list row and a
 * summary with the total stock. Detail cells name fields of StockListLogic::printRows(), so both
 * must use the same names; BRMADI and ZMIK are supplied but not printed.
 */
#include "reports/stocklistprintout.h"

#include "platform/report/turkishformat.h"

ReportDefinition StockListPrintout::definition(const QString& unitText, const QString& warehouseText, const QDate& date)
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR STOK LİSTESİ");
    d.page = PageSetup::a4Portrait();
    d.pageHeader = ReportBand(22);
    d.pageHeader.add(ReportElement::text({40, 0, 110, 7}, d.title).center().bold().size(12));
    d.pageHeader.add(ReportElement::text({150, 0, 20, 5}, QStringLiteral("Sayfa:")).right());
    d.pageHeader.add(ReportElement::pageNumber({170, 0, 20, 5}).right());
    d.pageHeader.add(ReportElement::text({0, 9, 30, 5}, QStringLiteral("Harcama Birimi :")));
    d.pageHeader.add(ReportElement::text({30, 9, 110, 5}, unitText));
    d.pageHeader.add(ReportElement::text({0, 15, 30, 5}, QStringLiteral("Ambar Adı          :")));
    d.pageHeader.add(ReportElement::text({30, 15, 110, 5}, warehouseText));
    d.pageHeader.add(ReportElement::text({150, 15, 20, 5}, QStringLiteral("Tarihi :")).right());
    d.pageHeader.add(ReportElement::text({170, 15, 20, 5}, TurkishFormat::date(date)).right());

    struct Column {
        double width;
        const char* caption;
        const char* field;
        bool number;
    };
    // The widths add up to 190 (12+18+32+68+20+20+20), the same right edge as the page header's
    // last elements at 170 + 20. A null field marks the running row number.
    const Column columns[] = {{12, "Sıra No", nullptr, false},       {18, "Birim Kodu", "BKOD", false},
                              {32, "TAŞINIRIN KODU", "HKOD", false}, {68, "TAŞINIRIN ADI", "ACIK", false},
                              {20, "GİREN MİKTAR", "TOPMIK", true},  {20, "ÇIKAN MİKTAR", "CIKMIK", true},
                              {20, "STOK MİKTARI", "KALMIK", true}};
    d.columnHeader = ReportBand(9);
    d.detail = ReportBand(5, true); // long item names wrap and the row grows
    // x advances left to right, so each column's header cell and detail cell share position and
    // width. For example, "STOK MİKTARI" starts at 12+18+32+68+20+20 = 170.
    double x = 0;
    for (const Column& c : columns) {
        d.columnHeader.add(
            ReportElement::text({x, 0, c.width, 9}, QString::fromUtf8(c.caption)).center().wrap().bold().frame());
        if (!c.field)
            d.detail.add(ReportElement::rowNumber({x, 0, c.width, 5}).right().frame());
        else if (c.number)
            d.detail.add(ReportElement::field({x, 0, c.width, 5}, QString::fromLatin1(c.field)).right().frame());
        else
            d.detail.add(ReportElement::field({x, 0, c.width, 5}, QString::fromLatin1(c.field)).wrap().frame());
        x += c.width;
    }
    d.summary = ReportBand(6);
    d.summary.add(ReportElement::text({130, 0, 40, 6}, QStringLiteral("Toplam")).right().bold());
    // Sums KALMIK over all rows. The total sits at x 170 with width 20, directly under the "STOK
    // MİKTARI" column.
    d.summary.add(ReportElement::computed(
                      {170, 0, 20, 6}, [](const RenderContext& r) { return r.sum(QStringLiteral("KALMIK")); },
                      QStringLiteral("#,0.00"))
                      .right()
                      .bold()
                      .frame());
    return d;
}
