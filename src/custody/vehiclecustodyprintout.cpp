/*
 * Builds the printed custody slip for a vehicle or work machine in two steps. head collects every
 * printed value from the session's definitions, the document header, the document's first line and
 * the unit name from the reference tables. definition places these values as fixed-position boxes
 * and labels in the page header band of an A4 report. render chains the two steps and renders
 * against an empty in-memory row source, with printIfEmpty set, because all content sits in the
 * page header. The release flag chooses the title, the place format, which registry number is
 * printed and whether the return condition is filled.
 */
#include "custody/vehiclecustodyprintout.h"

#include "custody/custodyformparts.h"
#include "custody/custodystore.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "reference/referencelookup.h"

using CustodyFormParts::boxed;
using CustodyFormParts::label;

// The vehicle form spaces its titles otherwise than the durables' form; the spacing is the form's own.
QString VehicleCustodyPrintout::assignmentTitle()
{
    return QStringLiteral("Z İ M M E T     F İ Ş İ");
}

QString VehicleCustodyPrintout::releaseTitle()
{
    return QStringLiteral("Z İ M M E T   D Ü Ş Ü M    F İ Ş İ");
}

VehicleCustodyPrintout::Head VehicleCustodyPrintout::head(const Session& session, const CustodyDocument& document,
                                                          bool release, DbError* error)
{
    const CustodyHeader& h = document.header;
    Head head;
    head.title = release ? releaseTitle() : assignmentTitle();
    head.fisno = h.fisno;
    head.tarih = h.tarih;
    // On release, the names and the codes are each joined with "/". On assignment, only the
    // province name is shown, and the codes are joined with a space: codes "34" and "05" print
    // "34/05" on release and "34 05" on assignment.
    if (release) {
        head.place = session.tanim.ilAdi + QLatin1Char('/') + session.tanim.ilceAdi;
        head.placeCode = session.tanim.ilkod + QLatin1Char('/') + session.tanim.ilcekd;
    } else {
        head.place = session.tanim.ilAdi;
        head.placeCode = session.tanim.ilkod + QLatin1Char(' ') + session.tanim.ilcekd;
    }
    // Only this lookup reports through error; render checks that error and drops the whole page
    // when it is set.
    head.unitName = ReferenceLookup(session.dm().mainConnection()).unitName(h.bkod, error);
    // The institution code kkod is followed directly by the header's bkod, with no separator.
    head.unitCode = session.tanim.kkod + h.bkod;
    head.printed = session.clock().today();
    // QList::value gives a default-constructed line when the document has no lines, so the item
    // fields then print empty.
    const CustodyLine line = document.lines.value(0);
    // On release, esicil is used when it is positive, otherwise sicil. With sicil 12, esicil 0
    // prints 12; with esicil 40 it prints 40.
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
    // On assignment this stays empty, so the box for the condition at return prints blank.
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
    CustodyFormParts::addTitle(b, QStringLiteral("Örnek No:6"), head.title,
                               QStringLiteral("(Taşıt ve İş Makineleri İçin)"), head.fisno, head.tarih);
    // From here on, y is moved down by hand by each row's height plus small gaps. Each box row
    // adds 6, and the six feature rows together add 36.
    double y = CustodyFormParts::addPlaceAndUnit(b, 29, {head.place, head.placeCode, head.unitName, head.unitCode});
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
    // The loop below walks this table. Each added entry adds one 6-high row and pushes everything
    // beneath it down by 6.
    const struct {
        const char* caption;
        QString value;
    } features[] = {{"MARKASI", head.marka},  {"MODELİ", head.model},   {"ŞASE NO", head.sase},
                    {"MOTOR NO", head.motor}, {"PLAKA NO", head.plaka}, {"DİĞER", head.diger}};
    for (const auto& f : features) {
        // The captions are UTF-8 byte literals with Turkish letters, hence fromUtf8.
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
    // This is the 40-high condition boxes plus a 3 gap.
    y += 43;
    b.add(label(0, y, 190, 10,
                QStringLiteral("Yukarıda sicil numarası, adı, özellikleri, teslim edilme anındaki durumu yazılı olan "
                               "taşıt / iş makinesi teslim edilmiştir. Kullanıcı  kendi kusuru sonucunda doğacak "
                               "zararları tazmin etmeyi kabul eder."))
              .wrap());
    y += 12;
    CustodyFormParts::addSigners(b, y,
                                 {head.tkadsoy, head.tkgor, QStringLiteral("Teslim Alan"), head.vadsoy, head.vgor});
    // The release statement sits at a fixed 26 below the y given to addSigners, because addSigners
    // does not return a new position.
    CustodyFormParts::addReleaseStatement(b, y + 26);
    return d;
}

PageModel VehicleCustodyPrintout::render(const Session& session, const CustodyDocument& document, bool release,
                                         DbError* error)
{
    // A local error holder lets callers pass a null error. On a failed lookup, the error is copied
    // out only if a holder was given, and an empty PageModel is returned.
    DbError e;
    const Head h = head(session, document, release, &e);
    if (e) {
        if (error)
            *error = e;
        return {};
    }
    return ReportRenderer(definition(h)).render(MemoryRowSource());
}
