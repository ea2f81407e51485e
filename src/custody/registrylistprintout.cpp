/*
 * Builds the layout of the "Sicil Listesi" printout: a page header with the letter-spaced title
 * and the page number, then a framed heading row and a framed, growing detail line for each row.
 * Both bands are laid from one column table, so each heading sits exactly above its field.
 */
#include "custody/registrylistprintout.h"

ReportDefinition RegistryListPrintout::definition()
{
    ReportDefinition d;
    d.title = QStringLiteral("DAYANIKLI TAŞINIR SİCİL LİSTESİ");
    d.page = PageSetup::a4Landscape();
    d.pageHeader = ReportBand(12);
    d.pageHeader.add(ReportElement::text(
                         {30, 0, 210, 8},
                         QStringLiteral("D  A  Y  A  N  I  K  L  I     T  A  Ş  I  N  I  R     S İ C İ L       L İ S "
                                        "T E S İ"))
                         .center()
                         .bold()
                         .size(12));
    d.pageHeader.add(ReportElement::text({240, 0, 20, 5}, QStringLiteral("SAYFA NO:")).right());
    d.pageHeader.add(ReportElement::pageNumber({260, 0, 17, 5}).right());

    struct Column {
        double width;
        const char* caption;
        const char* field;
        const char* mask; // nullptr: text
    };
    // Each entry is width, heading, row-source field and mask. A mask of "" still takes the
    // numeric path (masked, zero kept, right-aligned); only nullptr makes a wrapping text column.
    // The widths add up to 277, the right edge of the page number box (260 + 17).
    const Column columns[] = {{18, "SİCİL NO", "SICIL", ""},          {36, "TAŞINIR KODU", "HESKOD", nullptr},
                              {70, "TAŞINIRIN ADI", "ACIK", nullptr}, {14, "ÖLÇÜ", "OLCU", nullptr},
                              {20, "MİKTARI", "MEVMIK", "#,0.##"},    {24, "FİYATI", "BFIYAT", "#,0.00"},
                              {16, "GİRİŞ NO", "FISNO", ""},          {45, "HARCAMA BİRİMİ", "BIRIM", nullptr},
                              {34, "İLGİLİ AMBAR", "AMBAR", nullptr}};
    d.columnHeader = ReportBand(8);
    d.detail = ReportBand(5, true); // long names wrap and the line grows
    // The running left edge: SİCİL NO starts at 0, TAŞINIR KODU at 18, TAŞINIRIN ADI at 54, and so
    // on.
    double x = 0;
    for (const Column& c : columns) {
        d.columnHeader.add(
            ReportElement::text({x, 0, c.width, 8}, QString::fromUtf8(c.caption)).center().wrap().bold().frame());
        ReportElement e = ReportElement::field({x, 0, c.width, 5}, QString::fromLatin1(c.field));
        // Numeric columns align right; text columns wrap instead, which is what lets the growing
        // detail line hold long names.
        if (c.mask)
            e.mask(QString::fromLatin1(c.mask)).zeroUnmasked().right();
        else
            e.wrap();
        d.detail.add(e.frame());
        x += c.width;
    }
    return d;
}
