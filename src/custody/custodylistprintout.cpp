/*
 * Lays out the custody list report over the rows from CustodyListLogic::printRows(). The group key
 * is the receiver or the document. Each group header repeats the receiver's name and the column
 * captions, and the detail band prints one custody line per row.
 */
#include "custody/custodylistprintout.h"

ReportDefinition CustodyListPrintout::definition(bool byReceiver)
{
    ReportDefinition d;
    d.title = QStringLiteral("ZİMMET LİSTESİ");
    d.page = PageSetup::a4Portrait();
    d.pageHeader = ReportBand(12);
    d.pageHeader.add(
        ReportElement::text({0, 0, 190, 8}, QStringLiteral("Z İ M M E T   L İ S T E S İ")).center().bold().size(13));
    d.pageHeader.add(ReportElement::pageNumber({170, 0, 20, 5}).right());

    struct Column {
        double width;
        const char* caption;
    };
    // The widths add up to 190; the loop below places the captions left to right from x = 0.
    const Column columns[] = {{12, "Sıra No"}, {16, "Sicil No"}, {90, "Hesap Kodu- Adı"},
                              {16, "Miktar"},  {20, "Tarih"},    {36, "Birimi"}};
    ReportDefinition::Group group;
    // printRows() sorts receivers first, or keeps each document's lines together, so rows sharing
    // this key are adjacent.
    group.keyField = byReceiver ? QStringLiteral("VADSOY") : QStringLiteral("KAYNO");
    group.header = ReportBand(22);
    group.header.add(ReportElement::text({0, 2, 25, 5}, QStringLiteral("ADI SOYADI")).bold());
    group.header.add(ReportElement::field({25, 2, 100, 5}, QStringLiteral("VADSOY")).bold());
    // This spans x 28 to 134, over the account and quantity captions.
    group.header.add(
        ReportElement::text({28, 9, 106, 5}, QStringLiteral("DEMİRBAŞ, MAKİNE ve CİHAZIN")).center().frame());
    double x = 0;
    for (const Column& c : columns) {
        group.header.add(
            ReportElement::text({x, 14, c.width, 8}, QString::fromUtf8(c.caption)).center().bold().frame());
        x += c.width;
    }
    d.groups << group;

    d.detail = ReportBand(5);
    d.detail.add(ReportElement::rowNumber({0, 0, 12, 5}).center().frame());
    d.detail.add(
        ReportElement::field({12, 0, 16, 5}, QStringLiteral("SICIL")).mask(QStringLiteral("#")).right().frame());
    // Code and account name are joined and trimmed, so a missing name leaves only the code.
    d.detail.add(ReportElement::computed({28, 0, 90, 5}, [](const RenderContext& c) {
                     return (c.value(QStringLiteral("HESKOD")).toString() + QLatin1Char(' ') +
                             c.value(QStringLiteral("HESADI")).toString())
                         .trimmed();
                 }).frame());
    d.detail.add(
        ReportElement::field({118, 0, 16, 5}, QStringLiteral("MIKTAR"), QStringLiteral("#,0.##")).right().frame());
    d.detail.add(
        ReportElement::field({134, 0, 20, 5}, QStringLiteral("TARIH"), QStringLiteral("dd.MM.yyyy")).center().frame());
    // The 36-wide "Birimi" caption covers the unit name (26) and the document key (10).
    d.detail.add(ReportElement::field({154, 0, 26, 5}, QStringLiteral("BIRIM")).frame());
    d.detail.add(ReportElement::field({180, 0, 10, 5}, QStringLiteral("KAYNO")).right().frame());
    return d;
}
