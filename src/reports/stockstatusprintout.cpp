/*
 * Builds the stock status printout: a landscape page header with title, page number and date, then
 * one framed column per entry of a column table. Each caption goes to the column header band; the
 * detail gets a row number, a wrapping text field or a right-aligned number whose sum goes to the
 * summary band. rows() supplies the eight named fields the detail reads.
 */
#include "reports/stockstatusprintout.h"

#include "platform/report/turkishformat.h"

ReportDefinition StockStatusPrintout::definition(const QDate& date)
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR STOK DURUM LİSTESİ");
    d.page = PageSetup::a4Landscape();
    d.pageHeader = ReportBand(14);
    d.pageHeader.add(ReportElement::text({60, 0, 157, 7}, d.title).center().bold().size(12));
    d.pageHeader.add(ReportElement::text({232, 0, 20, 5}, QStringLiteral("Sayfa:")).right());
    d.pageHeader.add(ReportElement::pageNumber({252, 0, 25, 5}).right());
    d.pageHeader.add(ReportElement::text({232, 6, 20, 5}, QStringLiteral("Tarihi :")).right());
    d.pageHeader.add(ReportElement::text({252, 6, 25, 5}, TurkishFormat::date(date)).right());

    struct Column {
        double width;
        const char* caption;
        const char* field;
        bool number;
    };
    // Widths add up to 277: the five text columns take 12+45+22+35+83 = 197 and the four quantity
    // columns 20 each, the same right edge as the page header's 252+25.
    const Column columns[] = {{12, "Sıra No", nullptr, false},         {45, "Birim Adı", "BRMADI", false},
                              {22, "Sicil Numarası ", "SICIL", false}, {35, "TAŞINIRIN KODU", "HESKOD", false},
                              {83, "TAŞINIRIN ADI", "ACIK", false},    {20, "GİREN MİKTAR", "GMIK", true},
                              {20, "ZİMMET EDİLEN", "ZMIK", true},     {20, "ÇIKAN MİKTAR", "CMIK", true},
                              {20, "STOK MİKTARI", "MEVMIK", true}};
    d.columnHeader = ReportBand(9);
    d.detail = ReportBand(5, true); // long unit and item names wrap and the row grows
    d.summary = ReportBand(6);
    double x = 0;
    for (const Column& c : columns) {
        d.columnHeader.add(
            ReportElement::text({x, 0, c.width, 9}, QString::fromUtf8(c.caption)).center().wrap().bold().frame());
        // A column with no field shows the running row number; it is the one column rows() has no
        // field for.
        if (!c.field) {
            d.detail.add(ReportElement::rowNumber({x, 0, c.width, 5}).right().frame());
        } else if (c.number) {
            const QString field = QString::fromLatin1(c.field);
            d.detail.add(ReportElement::field({x, 0, c.width, 5}, field).right().frame());
            // Each number column gets its own total beneath it, summed over its field and
            // formatted "#,0.00".
            d.summary.add(ReportElement::computed(
                              {x, 0, c.width, 6}, [field](const RenderContext& r) { return r.sum(field); },
                              QStringLiteral("#,0.00"))
                              .right()
                              .bold()
                              .frame());
        } else {
            d.detail.add(ReportElement::field({x, 0, c.width, 5}, QString::fromLatin1(c.field)).wrap().frame());
        }
        x += c.width;
    }
    // Spans exactly the first five columns, x 0 to 197, where no totals are placed, so "Toplam"
    // sits just left of the first total.
    d.summary.add(ReportElement::text({0, 0, 197, 6}, QStringLiteral("Toplam")).right().bold());
    return d;
}

MemoryRowSource StockStatusPrintout::rows(const QList<StockLot>& lots)
{
    MemoryRowSource rows({QStringLiteral("BRMADI"), QStringLiteral("SICIL"), QStringLiteral("HESKOD"),
                          QStringLiteral("ACIK"), QStringLiteral("GMIK"), QStringLiteral("ZMIK"),
                          QStringLiteral("CMIK"), QStringLiteral("MEVMIK")});
    rows.reserve(int(lots.size()));
    for (const StockLot& l : lots)
        rows.addRow(QVariantList{l.unitName, l.registry, l.code, l.name, QVariant::fromValue(l.entered),
                                 QVariant::fromValue(l.custody), QVariant::fromValue(l.exited),
                                 QVariant::fromValue(l.remaining)});
    return rows;
}
