/*
 * Builds the printed custody form for a document that is not a vehicle document. render() sends
 * vehicle documents to VehicleCustodyPrintout. Otherwise it runs head() first, which gathers the
 * header values from the session, the document and reference lookups. Only when no lookup error
 * occurred does it lay out the bands with definition() and fill the detail list from rows(). The
 * column names rows() declares are the field names the detail band reads, so the two must change
 * together.
 */
#include "custody/custodyformprintout.h"

#include "custody/custodyformparts.h"
#include "custody/custodystore.h"
#include "custody/vehiclecustodyprintout.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "reference/referencelookup.h"

using CustodyFormParts::boxed;
using CustodyFormParts::label;

QString CustodyFormPrintout::assignmentTitle()
{
    return QStringLiteral("Z İ M M E T   F İ Ş İ");
}

QString CustodyFormPrintout::releaseTitle()
{
    return QStringLiteral("Z İ M M E T    D Ü Ş Ü M   F İ Ş İ");
}

// Each line gets its registry text from CustodyStore on the given connection, so this makes one
// store call per coded line.
MemoryRowSource CustodyFormPrintout::rows(QSqlDatabase db, const CustodyDocument& document, bool release)
{
    MemoryRowSource rows({QStringLiteral("SIRA"), QStringLiteral("SICILTEXT"), QStringLiteral("ACIK"),
                          QStringLiteral("MIKTAR"), QStringLiteral("DURUM")});
    int n = 0;
    for (const CustodyLine& l : document.lines) {
        // Lines without a code are skipped and take no number, so the numbering has no gaps:
        // coded, uncoded, coded gives rows 1 and 2.
        if (!l.hasCode())
            continue;
        // The number in custody wins when it is positive; otherwise the kept number is used, even
        // if it is zero too.
        const qint64 number = l.sicil > 0 ? l.sicil : l.esicil;
        // A release prints zacik in the DURUM column where an assignment prints acik.
        rows.addRow(QVariantList{++n, CustodyStore::registryText(db, l.heskod, number), l.name,
                                 TurkishFormat::general(l.miktar), release ? l.zacik : l.acik});
    }
    // Blank rows pad the list up to listRows, so 5 lines give 17 blanks. A document with more than
    // 22 lines keeps them all and gets no blank rows.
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
    // This is plain string concatenation: the institution code comes first, then the unit code,
    // with no separator.
    head.unitCode = session.tanim.kkod + h.bkod;
    head.tckno = h.tckno;
    // A sub-unit name is only looked up for a positive bdkod; otherwise the box prints empty. Both
    // lookups write into the same error.
    head.subUnitName = h.bdkod > 0 ? lookup.subUnitName(h.bdkod, error) : QString();
    // The date printed under the header is today's date from the session clock, not the document
    // date.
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
    CustodyFormParts::addTitle(ph, QStringLiteral("Örnek No:6/A"), head.title,
                               QStringLiteral("(Demirbaş, Makine ve Cihaz için)"), head.fisno, head.tarih);
    // addPlaceAndUnit returns the y below its rows, and the recipient boxes are stacked from
    // there.
    double y = CustodyFormParts::addPlaceAndUnit(ph, 29, {head.place, head.placeCode, head.unitName, head.unitCode});
    ph.add(boxed(0, y, 45, 5, QStringLiteral("KİME VERİLDİĞİ")).bold());
    ph.add(boxed(45, y, 145, 5, head.tckno));
    y += 5;
    ph.add(boxed(0, y, 45, 5, QStringLiteral("NEREYE VERİLDİĞİ")).bold());
    ph.add(boxed(45, y, 145, 5, head.subUnitName));
    y += 6;
    ph.add(label(150, y, 15, 5, QStringLiteral("Tarih:")));
    ph.add(label(165, y, 25, 5, TurkishFormat::date(head.printed)));

    // The caption widths 12, 45, 70, 15 and 48 start at 0, 12, 57, 127 and 142, matching the
    // detail cells so the frames line up across the 190-wide page.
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
    // The signer block starts at 14, below the wrapped statement. The release statement starts at
    // 42, both inside the 66-high summary.
    CustodyFormParts::addSigners(s, 14,
                                 {head.tkadsoy, head.tkgor, QStringLiteral("Teslim Alanın"), head.vadsoy, head.vgor});
    CustodyFormParts::addReleaseStatement(s, 42);
    return d;
}

PageModel CustodyFormPrintout::render(const Session& session, const CustodyDocument& document, bool release,
                                      DbError* error)
{
    if (document.header.vehicle())
        return VehicleCustodyPrintout::render(session, document, release, error);
    // A local error is used so the failure is caught even when the caller passes a null error. It
    // is copied out only when a pointer exists.
    DbError e;
    const Head h = head(session, document, release, &e);
    if (e) {
        if (error)
            *error = e;
        // On a lookup failure an empty page model is returned and nothing is rendered.
        return {};
    }
    return ReportRenderer(definition(h)).render(rows(session.dm().mainConnection(), document, release));
}
