#include "custody/vehiclecustodyprintout.h"

#include "custody/custodyformprintout.h"
#include "custody/custodystore.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/memoryrowsource.h"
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

VehicleCustodyPrintout::Head VehicleCustodyPrintout::head(const Session& session, const CustodyDocument& document,
                                                          bool release, DbError* error)
{
    const CustodyHeader& h = document.header;
    Head head;
    head.title = release ? CustodyFormPrintout::releaseTitle() : CustodyFormPrintout::assignmentTitle();
    head.fisno = h.fisno;
    head.tarih = h.tarih;
    if (release) {
        head.place = session.tanim.ilAdi + QLatin1Char('/') + session.tanim.ilceAdi;
        head.placeCode = session.tanim.ilkod + QLatin1Char('/') + session.tanim.ilcekd;
    } else {
        head.place = session.tanim.ilAdi;
        head.placeCode = session.tanim.ilkod + QLatin1Char(' ') + session.tanim.ilcekd;
    }
    head.unitName = ReferenceLookup(session.dm().mainConnection()).unitName(h.bkod, error);
    head.unitCode = session.tanim.kkod + h.bkod;
    head.printed = session.clock().today();
    const CustodyLine line = document.lines.value(0);
    const qint64 number = release ? (line.esicil > 0 ? line.esicil : line.sicil) : line.sicil;
    head.registryText = CustodyStore::registryText(session.dm().mainConnection(), line.heskod, number);
    head.itemName = line.name;
    head.marka = line.marka;
    head.model = line.model;
    head.sase = line.sase;
    head.motor = line.motor;
    head.plaka = line.plaka;
    head.diger = line.diger;
    head.handOver = line.acik;
    head.atReturn = release ? line.zacik : QString();
    head.tkadsoy = h.tkadsoy;
    head.tkgor = h.tkgor;
    head.vadsoy = h.vadsoy;
    head.vgor = h.vgor;
    return head;
}

ReportDefinition VehicleCustodyPrintout::definition(const Head& head)
{
    ReportDefinition d;
    d.title = QStringLiteral("ZİMMET FİŞİ");
    d.page = PageSetup::a4Portrait();
    d.fontSize = 9;
    d.printIfEmpty = true;

    ReportBand& b = d.pageHeader;
    b = ReportBand(250);
    b.add(label(150, 0, 40, 5, QStringLiteral("Örnek No:6")).right());
    b.add(label(0, 6, 190, 8, head.title).center().bold().size(14));
    b.add(label(0, 14, 190, 5, QStringLiteral("(Taşıt ve İş Makineleri İçin)")).center());
    b.add(label(0, 22, 30, 5, QStringLiteral("FİŞ SIRA NO :")).bold());
    b.add(label(30, 22, 40, 5, QString::number(head.fisno)));
    b.add(label(130, 22, 20, 5, QStringLiteral("TARİH :")).bold());
    b.add(label(150, 22, 40, 5, TurkishFormat::date(head.tarih)));
    double y = 29;
    const struct {
        const char* caption;
        QString name, code;
    } blocks[] = {{"İL VE İLÇENİN", head.place, head.placeCode}, {"HARCAMA BİRİMİNİN", head.unitName, head.unitCode}};
    for (const auto& k : blocks) {
        b.add(boxed(0, y, 45, 10, QString::fromUtf8(k.caption)).bold());
        b.add(boxed(45, y, 15, 5, QStringLiteral("ADI")));
        b.add(boxed(60, y, 130, 5, k.name));
        b.add(boxed(45, y + 5, 15, 5, QStringLiteral("KODU")));
        b.add(boxed(60, y + 5, 130, 5, k.code));
        y += 10;
    }
    b.add(label(150, y + 1, 15, 5, QStringLiteral("Tarih:")));
    b.add(label(165, y + 1, 25, 5, TurkishFormat::date(head.printed)));
    y += 8;
    b.add(boxed(0, y, 190, 6, QStringLiteral("DEMİRBAŞ, MAKİNE ve CİHAZIN")).center().bold());
    y += 6;
    b.add(boxed(0, y, 60, 6, QStringLiteral("SİCİL NO")).center().bold());
    b.add(boxed(60, y, 130, 6, QStringLiteral("ADI")).center().bold());
    y += 6;
    b.add(boxed(0, y, 60, 7, head.registryText));
    b.add(boxed(60, y, 130, 7, head.itemName));
    y += 9;
    b.add(boxed(0, y, 190, 6, QStringLiteral("ÖZELLİKLERİ")).center().bold());
    y += 6;
    const struct {
        const char* caption;
        QString value;
    } features[] = {{"MARKASI", head.marka},  {"MODELİ", head.model},   {"ŞASE NO", head.sase},
                    {"MOTOR NO", head.motor}, {"PLAKA NO", head.plaka}, {"DİĞER", head.diger}};
    for (const auto& f : features) {
        b.add(boxed(0, y, 40, 6, QString::fromUtf8(f.caption)).bold());
        b.add(boxed(40, y, 150, 6, f.value));
        y += 6;
    }
    y += 2;
    b.add(boxed(0, y, 95, 6, QStringLiteral("TESLİM EDİLME ANINDAKİ DURUMU")).center().bold());
    b.add(boxed(95, y, 95, 6, QStringLiteral("DÜŞÜM ANINDAKİ DURUMU")).center().bold());
    y += 6;
    b.add(boxed(0, y, 95, 40, head.handOver).align(Qt::AlignLeft | Qt::AlignTop));
    b.add(boxed(95, y, 95, 40, head.atReturn).align(Qt::AlignLeft | Qt::AlignTop));
    y += 43;
    b.add(label(0, y, 190, 10,
                QStringLiteral("Yukarıda sicil numarası, adı, özellikleri, teslim edilme anındaki durumu yazılı olan "
                               "taşıt / iş makinesi teslim edilmiştir. Kullanıcı  kendi kusuru sonucunda doğacak "
                               "zararları tazmin etmeyi kabul eder."))
              .wrap());
    y += 12;
    const struct {
        double x;
        const char* caption;
        QString name, title;
    } signers[] = {{0, "Taşınır Kayıt ve Kontrol Yetkilisi", head.tkadsoy, head.tkgor},
                   {110, "Teslim Alan", head.vadsoy, head.vgor}};
    for (const auto& g : signers) {
        b.add(label(g.x, y, 80, 5, QString::fromUtf8(g.caption)).bold());
        b.add(label(g.x, y + 6, 25, 5, QStringLiteral("Adı Soyadı :")));
        b.add(label(g.x + 25, y + 6, 55, 5, g.name));
        b.add(label(g.x, y + 11, 25, 5, QStringLiteral("Ünvanı        :")));
        b.add(label(g.x + 25, y + 11, 55, 5, g.title));
        b.add(label(g.x, y + 16, 25, 5, QStringLiteral("İmzası         :")));
    }
    y += 26;
    b.add(label(0, y, 190, 10,
                QStringLiteral("Yukarıda sicil numarası belirtilen taşınır eksiksiz olarak teslim alınarak zimmetten "
                               "düşülmüştür."))
              .wrap());
    y += 10;
    b.add(label(0, y, 20, 5, QStringLiteral("Tarih:")));
    b.add(label(110, y, 80, 5, QStringLiteral("Taşınır Kayıt ve Kontrol Yetkilisi")).bold());
    b.add(label(110, y + 6, 25, 5, QStringLiteral("İmzası         :")));
    return d;
}

PageModel VehicleCustodyPrintout::render(const Session& session, const CustodyDocument& document, bool release,
                                         DbError* error)
{
    DbError e;
    const Head h = head(session, document, release, &e);
    if (e) {
        if (error)
            *error = e;
        return {};
    }
    return ReportRenderer(definition(h)).render(MemoryRowSource());
}
