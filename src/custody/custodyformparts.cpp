/*
 * Builds the report elements shared by the custody forms, each placed by x, y, width and height in
 * millimetres: label gives plain text and boxed gives a framed, wrapping cell. The add* functions
 * write fixed layouts into a band from a y the caller gives, so callers stack blocks by passing
 * each block's bottom on to the next; only addPlaceAndUnit returns that bottom.
 */
#include "custody/custodyformparts.h"

#include "platform/report/turkishformat.h"

namespace CustodyFormParts {

ReportElement label(double x, double y, double w, double h, const QString& text)
{
    return ReportElement::text({x, y, w, h}, text);
}

ReportElement boxed(double x, double y, double w, double h, const QString& text)
{
    return ReportElement::text({x, y, w, h}, text).frame().wrap();
}

void addTitle(ReportBand& band, const QString& formNumber, const QString& title, const QString& goods, int fisno,
              const QDate& tarih)
{
    // Every element is at a fixed offset from the band's top, down to the slip number line at 22
    // mm.
    band.add(label(150, 0, 40, 5, formNumber).right());
    band.add(label(0, 6, 190, 8, title).center().bold().size(14));
    band.add(label(0, 14, 190, 5, goods).center());
    band.add(label(0, 22, 30, 5, QStringLiteral("FİŞ SIRA NO :")).bold());
    band.add(label(30, 22, 40, 5, QString::number(fisno)));
    band.add(label(130, 22, 20, 5, QStringLiteral("TARİH :")).bold());
    band.add(label(150, 22, 40, 5, TurkishFormat::date(tarih)));
}

double addPlaceAndUnit(ReportBand& band, double y, const PlaceAndUnit& boxes)
{
    // Two blocks, each 10 mm high, with a caption box spanning the name and code rows. Starting at
    // y 30, the place block takes 30 to 40, the unit block 40 to 50, and 50 is returned.
    const struct {
        const char* caption;
        QString name, code;
    } blocks[] = {{"İL VE İLÇENİN", boxes.place, boxes.placeCode},
                  {"HARCAMA BİRİMİNİN", boxes.unitName, boxes.unitCode}};
    for (const auto& b : blocks) {
        band.add(boxed(0, y, 45, 10, QString::fromUtf8(b.caption)).bold());
        band.add(boxed(45, y, 15, 5, QStringLiteral("ADI")));
        band.add(boxed(60, y, 130, 5, b.name));
        band.add(boxed(45, y + 5, 15, 5, QStringLiteral("KODU")));
        band.add(boxed(60, y + 5, 130, 5, b.code));
        y += 10;
    }
    return y;
}

void addSigners(ReportBand& band, double y, const Signers& signers)
{
    const struct {
        double x;
        QString caption, name, title;
    } blocks[] = {{0, QStringLiteral("Taşınır Kayıt ve Kontrol Yetkilisi"), signers.officerName, signers.officerTitle},
                  {110, signers.receiverCaption, signers.receiverName, signers.receiverTitle}};
    // The officer is at x 0 and the receiver at x 110, each 80 mm wide, with rows at y, +6, +11
    // and +16.
    for (const auto& g : blocks) {
        band.add(label(g.x, y, 80, 5, g.caption).bold());
        band.add(label(g.x, y + 6, 25, 5, QStringLiteral("Adı Soyadı :")));
        band.add(label(g.x + 25, y + 6, 55, 5, g.name));
        band.add(label(g.x, y + 11, 25, 5, QStringLiteral("Ünvanı        :")));
        band.add(label(g.x + 25, y + 11, 55, 5, g.title));
        band.add(label(g.x, y + 16, 25, 5, QStringLiteral("İmzası         :")));
    }
}

void addReleaseStatement(ReportBand& band, double y)
{
    // The statement wraps inside a 10 mm box, and the date and the officer's signature go below
    // it.
    band.add(label(0, y, 190, 10,
                   QStringLiteral("Yukarıda sicil numarası belirtilen taşınır eksiksiz olarak teslim alınarak "
                                  "zimmetten düşülmüştür."))
                 .wrap());
    band.add(label(0, y + 10, 20, 5, QStringLiteral("Tarih:")));
    band.add(label(110, y + 10, 80, 5, QStringLiteral("Taşınır Kayıt ve Kontrol Yetkilisi")).bold());
    band.add(label(110, y + 16, 25, 5, QStringLiteral("İmzası         :")));
}

} // namespace CustodyFormParts
