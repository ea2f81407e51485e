#include "custody/custodyformprintout.h"

#include "custody/custodystore.h"
#include "custody/vehiclecustodyprintout.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "reference/referencelookup.h"

namespace {

ReportElement label(double x, double y, double w, double h, const QString& text)
{
    return ReportElement::text({x, y, w, h}, text);
}

ReportElement boxed(double x, double y, double w, double h, const QString& text)
{
    return ReportElement::text({x, y, w, h}, text).frame().wrap();
}

} // namespace

QString CustodyFormPrintout::assignmentTitle()
{
    return QStringLiteral("Z İ M M E T   F İ Ş İ");
}

QString CustodyFormPrintout::releaseTitle()
{
    return QStringLiteral("Z İ M M E T    D Ü Ş Ü M   F İ Ş İ");
}

MemoryRowSource CustodyFormPrintout::rows(QSqlDatabase db, const CustodyDocument& document, bool release)
{
    MemoryRowSource rows({QStringLiteral("SIRA"), QStringLiteral("SICILTEXT"), QStringLiteral("ACIK"),
                          QStringLiteral("MIKTAR"), QStringLiteral("DURUM")});
    int n = 0;
    for (const CustodyLine& l : document.lines) {
        if (!l.hasCode())
            continue;
        const qint64 number = l.sicil > 0 ? l.sicil : l.esicil;
        rows.addRow(QVariantList{++n, CustodyStore::registryText(db, l.heskod, number), l.name,
                                 TurkishFormat::general(l.miktar), release ? l.zacik : l.acik});
    }
    while (rows.count() < listRows)
        rows.addRow(QVariantList{QString(), QString(), QString(), QString(), QString()});
    return rows;
}

CustodyFormPrintout::Head CustodyFormPrintout::head(const Session& session, const CustodyDocument& document,
                                                    bool release, DbError* error)
{
    const CustodyHeader& h = document.header;
    ReferenceLookup lookup(session.dm().mainConnection());
    Head head;
    head.title = release ? releaseTitle() : assignmentTitle();
    head.fisno = h.fisno;
    head.tarih = h.tarih;
    head.place = session.tanim.ilAdi + QLatin1Char('/') + session.tanim.ilceAdi;
    head.placeCode = session.tanim.ilkod + QLatin1Char('/') + session.tanim.ilcekd;
    head.unitName = lookup.unitName(h.bkod, error);
    head.unitCode = session.tanim.kkod + h.bkod;
    head.tckno = h.tckno;
    head.subUnitName = h.bdkod > 0 ? lookup.subUnitName(h.bdkod, error) : QString();
    head.printed = session.clock().today();
    head.tkadsoy = h.tkadsoy;
    head.tkgor = h.tkgor;
    head.vadsoy = h.vadsoy;
    head.vgor = h.vgor;
    return head;
}

ReportDefinition CustodyFormPrintout::definition(const Head& head)
{
    ReportDefinition d;
    d.title = QStringLiteral("ZİMMET FİŞİ");
    d.page = PageSetup::a4Portrait();
    d.fontSize = 9;

    ReportBand& ph = d.pageHeader;
    ph = ReportBand(68);
    ph.add(label(150, 0, 40, 5, QStringLiteral("Örnek No:6/A")).right());
    ph.add(label(0, 6, 190, 8, head.title).center().bold().size(14));
    ph.add(label(0, 14, 190, 5, QStringLiteral("(Demirbaş, Makine ve Cihaz için)")).center());
    ph.add(label(0, 22, 30, 5, QStringLiteral("FİŞ SIRA NO :")).bold());
    ph.add(label(30, 22, 40, 5, QString::number(head.fisno)));
    ph.add(label(130, 22, 20, 5, QStringLiteral("TARİH :")).bold());
    ph.add(label(150, 22, 40, 5, TurkishFormat::date(head.tarih)));
    const double rowsTop = 29;
    const struct {
        const char* caption;
        QString name;
        QString code;
    } blocks[] = {{"İL VE İLÇENİN", head.place, head.placeCode}, {"HARCAMA BİRİMİNİN", head.unitName, head.unitCode}};
    double y = rowsTop;
    for (const auto& b : blocks) {
        ph.add(boxed(0, y, 45, 10, QString::fromUtf8(b.caption)).bold());
        ph.add(boxed(45, y, 15, 5, QStringLiteral("ADI")));
        ph.add(boxed(60, y, 130, 5, b.name));
        ph.add(boxed(45, y + 5, 15, 5, QStringLiteral("KODU")));
        ph.add(boxed(60, y + 5, 130, 5, b.code));
        y += 10;
    }
    ph.add(boxed(0, y, 45, 5, QStringLiteral("KİME VERİLDİĞİ")).bold());
    ph.add(boxed(45, y, 145, 5, head.tckno));
    y += 5;
    ph.add(boxed(0, y, 45, 5, QStringLiteral("NEREYE VERİLDİĞİ")).bold());
    ph.add(boxed(45, y, 145, 5, head.subUnitName));
    y += 6;
    ph.add(label(150, y, 15, 5, QStringLiteral("Tarih:")));
    ph.add(label(165, y, 25, 5, TurkishFormat::date(head.printed)));

    d.columnHeader = ReportBand(10);
    d.columnHeader.add(boxed(0, 0, 12, 10, QStringLiteral("SIRA NO")).center().bold());
    d.columnHeader.add(boxed(12, 0, 45, 10, QStringLiteral("SİCİL NO")).center().bold());
    d.columnHeader.add(boxed(57, 0, 70, 5, QStringLiteral("DEMİRBAŞ, MAKİNE ve CİHAZIN")).center().bold());
    d.columnHeader.add(boxed(57, 5, 70, 5, QStringLiteral("ADI")).center().bold());
    d.columnHeader.add(boxed(127, 0, 15, 10, QStringLiteral("Miktar")).center().bold());
    d.columnHeader.add(boxed(142, 0, 48, 10, QStringLiteral("ZİMMET ANINDAKİ DURUMU")).center().bold());

    d.detail = ReportBand(5.5);
    d.detail.add(ReportElement::field({0, 0, 12, 5.5}, QStringLiteral("SIRA")).center().frame());
    d.detail.add(ReportElement::field({12, 0, 45, 5.5}, QStringLiteral("SICILTEXT")).frame());
    d.detail.add(ReportElement::field({57, 0, 70, 5.5}, QStringLiteral("ACIK")).frame());
    d.detail.add(ReportElement::field({127, 0, 15, 5.5}, QStringLiteral("MIKTAR")).right().frame());
    d.detail.add(ReportElement::field({142, 0, 48, 5.5}, QStringLiteral("DURUM")).frame());

    d.summary = ReportBand(66);
    ReportBand& s = d.summary;
    s.add(
        label(0, 2, 190, 10,
              QStringLiteral("Yukarıda sıra ve sicil numarası, adı, özellikleri, nereye ve kime verildiği yazılı olan "
                             "demirbaş, makine ve cihaz teslim edilmiştir. Kullanıcı kendi kusuru sonucunda doğacak "
                             "zararları tazmin etmeyi kabul eder."))
            .wrap());
    const struct {
        double x;
        const char* caption;
        QString name, title;
    } signers[] = {{0, "Taşınır Kayıt ve Kontrol Yetkilisi", head.tkadsoy, head.tkgor},
                   {110, "Teslim Alanın", head.vadsoy, head.vgor}};
    for (const auto& g : signers) {
        s.add(label(g.x, 14, 80, 5, QString::fromUtf8(g.caption)).bold());
        s.add(label(g.x, 20, 25, 5, QStringLiteral("Adı Soyadı :")));
        s.add(label(g.x + 25, 20, 55, 5, g.name));
        s.add(label(g.x, 25, 25, 5, QStringLiteral("Ünvanı        :")));
        s.add(label(g.x + 25, 25, 55, 5, g.title));
        s.add(label(g.x, 30, 25, 5, QStringLiteral("İmzası         :")));
    }
    s.add(label(0, 42, 190, 10,
                QStringLiteral("Yukarıda sicil numarası belirtilen taşınır eksiksiz olarak teslim alınarak zimmetten "
                               "düşülmüştür."))
              .wrap());
    s.add(label(0, 52, 20, 5, QStringLiteral("Tarih:")));
    s.add(label(110, 52, 80, 5, QStringLiteral("Taşınır Kayıt ve Kontrol Yetkilisi")).bold());
    s.add(label(110, 58, 25, 5, QStringLiteral("İmzası         :")));
    return d;
}

PageModel CustodyFormPrintout::render(const Session& session, const CustodyDocument& document, bool release,
                                      DbError* error)
{
    if (document.header.vehicle())
        return VehicleCustodyPrintout::render(session, document, release, error);
    DbError e;
    const Head h = head(session, document, release, &e);
    if (e) {
        if (error)
            *error = e;
        return {};
    }
    return ReportRenderer(definition(h)).render(rows(session.dm().mainConnection(), document, release));
}
