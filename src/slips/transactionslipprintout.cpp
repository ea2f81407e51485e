/*
 * Builds the form 5 printout of a stored slip in steps that render() chains. readHead fills a Head
 * from the store's header, the session's definitions and one lookup query. readLines reads the
 * slip's stored lines with their plan names. printList turns the lines and the store's totals into
 * an in-memory row source, and definition lays out the page bands, whose detail fields bind to the
 * names from fields(). The renderer then combines the definition and the rows into a PageModel; a
 * failed read gives an empty model and reports the error through the out parameter.
 */
#include "slips/transactionslipprintout.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "slips/slipstore.h"

#include <QSqlQuery>

namespace {

// The inner join on HPLAN drops lines whose code is not in the plan. Ordering by the full code
// keeps codes that share their first nine characters next to each other, which printList's
// grouping relies on.
const char* const kLines = R"(
    SELECT T.HESKOD, H.ACIK, T.SICIL, T.OLCU, T.MIKTAR, T.BFIYAT, T.KDV FROM TASHAR T
    JOIN HPLAN H ON (H.HKOD = T.HESKOD)
    WHERE T.KAYNO = ?
    ORDER BY T.HESKOD, T.HARNO)";

// Selecting from the single-row RDB$DATABASE with left joins yields one row even when some codes
// match nothing; the unmatched names come back null. The seven parameters are bound in the order
// of the joins.
const char* const kHead = R"(
    SELECT B.BIRIM, B.MUHASEBE, A.AMBAR, C.CESIT, F.FIRMA, GB.BIRIM, GA.AMBAR, D.BIRDET
    FROM RDB$DATABASE
    LEFT JOIN BIRIM B ON (B.BKOD = ?)
    LEFT JOIN AMBAR A ON (A.AKOD = ?)
    LEFT JOIN CESIT C ON (C.CESKOD = ?)
    LEFT JOIN FIRMA F ON (F.FKOD = ?)
    LEFT JOIN BIRIM GB ON (GB.BKOD = ?)
    LEFT JOIN AMBAR GA ON (GA.AKOD = ?)
    LEFT JOIN BIRDET D ON (D.BDKOD = ?))";

// Thousands are grouped and two decimals are shown; this is used for the amount columns and the
// summary total.
const QString kMoney = QStringLiteral("#,0.00");

// Amounts go to the print list as they are, so that they print exactly.
QVariant amount(Currency c)
{
    return QVariant::fromValue(c);
}

} // namespace

QStringList TransactionSlipPrintout::fields()
{
    // This order is the column order of the detail band: definition binds field i to the column
    // from x[i] to x[i+1], and printList builds each row's QVariantList in the same order.
    return {"HARNO", "HESKOD", "SICILTEXT", "ACIK", "OLCU", "MIKTAR", "BFIYAT", "TOPLAM"};
}

QString TransactionSlipPrintout::registryText(SlipKind kind, const QString& heskod, int sicil, const QDate& beltar)
{
    // A registry number of zero or below prints nothing.
    if (sicil <= 0)
        return {};
    if (kind != SlipKind::Entry)
        return QString::number(sicil);
    // Characters 9 and 10 of the document date's text (dd.MM.yyyy): the year's last two digits.
    const QString year = SlipStore::dateText(beltar).mid(8, 2);
    return heskod + QLatin1Char('/') + year + QLatin1Char('/') + QString::number(sicil);
}

MemoryRowSource TransactionSlipPrintout::printList(SlipKind kind, const QList<Line>& lines, const SlipTotals& totals,
                                                   const QDate& beltar)
{
    MemoryRowSource rows(fields());
    // A closing row leaves every column empty except the name column, which holds the label, and
    // the total column, which holds the amount.
    auto closing = [&rows](const QString& label, Currency value) {
        rows.addRow(
            QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), label, QVariant(), QVariant(), amount(value)});
    };
    Currency groupVat, groupAmount;
    QString group;
    bool open = false;
    // Closes the current group: a KDV row only when the group's VAT is positive, then a TOPLAM row
    // with goods plus VAT, then the sums are reset. Two lines of one group with totals 100 and 50
    // and VAT 18 and 9 give KDV 27 and TOPLAM 177.
    auto closeGroup = [&] {
        if (!open)
            return;
        if (groupVat > Currency())
            closing(QStringLiteral("KDV"), groupVat);
        closing(QStringLiteral("TOPLAM"), groupAmount + groupVat);
        groupVat = {};
        groupAmount = {};
    };
    int number = 0;
    for (const Line& l : lines) {
        // A line whose first nine characters differ from the previous line's closes the previous
        // group before it is added. A code shorter than nine characters forms a group by its whole
        // text.
        const QString key = l.heskod.left(9);
        if (open && key != group)
            closeGroup();
        group = key;
        open = true;
        // Item rows are numbered across all groups; closing and filler rows take no number.
        rows.addRow(QVariantList{++number, l.heskod, registryText(kind, l.heskod, l.sicil, beltar), l.acik, l.olcu,
                                 amount(l.miktar), amount(l.bfiyat), amount(l.toplam)});
        groupVat += l.kdv;
        groupAmount += l.toplam;
    }
    // This closes the last group. With no lines at all, open stays false and no group rows appear.
    closeGroup();
    // The grand-total row depends on the kind: entry, opening and exit slips print the subtotal,
    // while write-off and transfer slips print the general total.
    switch (kind) {
    case SlipKind::Entry:
    case SlipKind::Opening:
        closing(QStringLiteral("G.Toplam"), totals.subtotal);
        break;
    case SlipKind::Exit:
        closing(QStringLiteral("G.TOPLAM"), totals.subtotal);
        break;
    case SlipKind::WriteOff:
    case SlipKind::Transfer:
        closing(QStringLiteral("G.TOPLAM"), totals.general);
        break;
    }
    // A positive discount on an entry, exit or opening slip adds a discount row and a second
    // grand-total row with the general total.
    if ((kind == SlipKind::Entry || kind == SlipKind::Exit || kind == SlipKind::Opening) &&
        totals.discount > Currency()) {
        closing(QStringLiteral("İskonto"), totals.discount);
        closing(QStringLiteral("G.Toplam"), totals.general);
    }
    // Filler rows hold a single space in the code column and pad the list up to listRows; a longer
    // list is left as it is. Five lines in one group with VAT give 5 + 2 + 1 = 8 rows, then 14
    // fillers.
    while (rows.count() < listRows)
        rows.addRow(QVariantList{QVariant(), QStringLiteral(" ")});
    return rows;
}

ReportDefinition TransactionSlipPrintout::definition(const Head& h)
{
    ReportDefinition d;
    d.title = QStringLiteral("TAŞINIR İŞLEM FİŞİ");
    d.page = PageSetup::a4Portrait({10, 8, 10, 8});
    d.fontSize = 7;
    // Opening slips print as entry slips: this flag picks the subtitle, the NEREDEN row and which
    // signature block is filled.
    const bool entry = h.kind == SlipKind::Entry || h.kind == SlipKind::Opening;
    const bool exit = h.kind == SlipKind::Exit;
    const bool writeOff = h.kind == SlipKind::WriteOff;
    const bool transfer = h.kind == SlipKind::Transfer;
    auto date = [](const QDate& dt) { return TurkishFormat::date(dt); };

    // Page header: title, then label/value rows in two columns of boxes.
    ReportBand& ph = d.pageHeader;
    ph = ReportBand(108);
    ph.add(ReportElement::text({0, 0, 190, 7}, QStringLiteral("TAŞINIR İŞLEM FİŞİ")).center().bold().size(12));
    ph.add(ReportElement::text({0, 7, 190, 5}, entry ? QStringLiteral("GİRİŞ FİŞİ") : QStringLiteral("ÇIKIŞ FİŞİ"))
               .center()
               .bold()
               .size(9));
    ph.add(ReportElement::text({130, 12, 25, 5}, QStringLiteral("TARİH :")).frame());
    ph.add(ReportElement::text({155, 12, 35, 5}, date(h.tarih)).frame());
    ph.add(ReportElement::text({130, 17, 25, 5}, QStringLiteral("FİŞ SIRA NO :")).frame());
    ph.add(ReportElement::text({155, 17, 35, 5}, h.fisno > 0 ? QString::number(h.fisno) : QString()).frame());

    // y is the top of the next row: pair adds 8, single 5 and between 4. Starting at 24, six pairs
    // reach 72, four singles 92, the banner 96 and three between rows 108, the height of the band.
    double y = 24;
    auto pair = [&](const QString& caption, const QString& nameLabel, const QString& name, const QString& codeLabel,
                    const QString& code) {
        // The caption box spans both sub-rows (height 8), while the label and value boxes are 4
        // high each.
        ph.add(ReportElement::text({0, y, 50, 8}, caption).wrap().bold().frame());
        ph.add(ReportElement::text({50, y, 15, 4}, nameLabel).frame());
        ph.add(ReportElement::text({65, y, 125, 4}, name).frame());
        ph.add(ReportElement::text({50, y + 4, 15, 4}, codeLabel).frame());
        ph.add(ReportElement::text({65, y + 4, 125, 4}, code).frame());
        y += 8;
    };
    pair(QStringLiteral("İL VE İLÇENİN"), QStringLiteral("ADI"), h.ilAdi + QLatin1Char('/') + h.ilceAdi,
         QStringLiteral("KODU"), h.ilkod + QLatin1Char('/') + h.ilcekd);
    pair(QStringLiteral("HARCAMA BİRİMİNİN"), QStringLiteral("ADI"), h.birimAdi, QStringLiteral("KODU"),
         h.kurumKodu + h.bkod);
    pair(QStringLiteral("AMBARIN"), QStringLiteral("ADI"), h.ambarAdi, QStringLiteral("KODU"), h.akod);
    pair(QStringLiteral("MUHASEBE BİRİMİNİN"), QStringLiteral("ADI"), h.muhasebeAdi, QStringLiteral("KODU"), h.mkod);
    pair(QStringLiteral("MUAYENE VE KABUL KOMİSYONU TUTANAININ"), QStringLiteral("TARİHİ"), date(h.mktar),
         QStringLiteral("SAYISI"), h.mksay);
    pair(QStringLiteral("DAYANAĞI BELGENİN"), QStringLiteral("TARİHİ"), date(h.beltar), QStringLiteral("SAYISI"),
         h.belsay);
    auto single = [&](const QString& caption, const QString& value) {
        ph.add(ReportElement::text({0, y, 65, 5}, caption).bold().frame());
        ph.add(ReportElement::text({65, y, 125, 5}, value).frame());
        y += 5;
    };
    single(QStringLiteral("İŞLEM ÇEŞİDİ"), h.cesit);
    // NEREDEN is filled only for entry kinds and KİME only for the other kinds; NEREYE is filled
    // only for exit and write-off slips.
    single(QStringLiteral("NEREDEN GELDİĞİ"), entry ? h.nereden : QString());
    single(QStringLiteral("KİME VERİLDİĞİ"), entry ? QString() : h.kime);
    single(QStringLiteral("NEREYE VERİLDİĞİ"), (exit || writeOff) ? h.nereye : QString());
    ph.add(ReportElement::text({0, y, 190, 4}, QStringLiteral("BİRİMLER VE AMBARLAR ARASI TAŞINIR HAREKETLERİNDE"))
               .center()
               .bold()
               .frame());
    y += 4;
    // The transfer rows are drawn for every kind, but their code and name cells stay empty unless
    // the slip is a transfer. The accounting unit row passes empty values, so it prints only its
    // captions.
    auto between = [&](const QString& caption, const QString& name, const QString& code) {
        ph.add(ReportElement::text({0, y, 65, 4}, caption).frame());
        ph.add(ReportElement::text({65, y, 10, 4}, QStringLiteral("KODU")).frame());
        ph.add(ReportElement::text({75, y, 25, 4}, transfer ? code : QString()).frame());
        ph.add(ReportElement::text({100, y, 10, 4}, QStringLiteral("ADI")).frame());
        ph.add(ReportElement::text({110, y, 80, 4}, transfer ? name : QString()).frame());
        y += 4;
    };
    between(QStringLiteral("GÖNDERİLEN HARCAMA BİRİMİ"), h.gBirimAdi, h.gbkod);
    between(QStringLiteral("GÖNDERİLEN TAŞINIR AMBARI"), h.gAmbarAdi, h.gakod);
    between(QStringLiteral("MUHASEBE BİRİMİ"), QString(), QString());

    // Column headings.
    // The amount columns hold 9.999.999.999,99, the unit column "G.TOPLAM"; codes, registry texts,
    // names and units longer than their cells wrap and make the row higher.
    static const double x[] = {0, 10, 37, 69, 111, 127, 148, 169, 190};
    d.columnHeader = ReportBand(10);
    d.columnHeader.add(
        ReportElement::text({12, 0, 178, 4}, QStringLiteral("T A Ş I N I R I N")).center().bold().frame());
    const QStringList headings{"SIRA NO",     "KODU",    "SİCİL NUMARASI", "ADI",
                               "ÖLÇÜ BİRİMİ", "MİKTARI", "BİRİM FİYATI",   "TUTARI"};
    for (int i = 0; i < 8; ++i) {
        // The SIRA NO heading fills the whole band height, while the other headings start under
        // the banner, which begins at 12 and so leaves column 0 (0 to 10) beside it.
        const double top = i == 0 ? 0 : 4;
        d.columnHeader.add(
            ReportElement::text({x[i], top, x[i + 1] - x[i], 10 - top}, headings.at(i)).center().wrap().bold().frame());
    }

    // One row per print row.
    d.detail = ReportBand(5, true);
    const QStringList f = fields();
    for (int i = 0; i < 8; ++i) {
        ReportElement e = ReportElement::field({x[i], 0, x[i + 1] - x[i], 5}, f.at(i));
        // Columns 5 to 7 (MIKTAR, BFIYAT, TOPLAM) are masked and right-aligned; the text columns
        // wrap instead.
        if (i >= 5)
            e.mask(kMoney).zeroUnmasked().right();
        else
            e.wrap();
        d.detail.add(e.frame());
    }

    // Summary: "Örnek No:5" and the two signature blocks; the slip's own block is filled. In each
    // block the control official signs on the left, the one who hands over or takes on the right;
    // captions, names and titles wrap onto a second line.
    ReportBand& s = d.summary;
    s = ReportBand(45);
    s.add(ReportElement::text({0, 0, 40, 4}, QStringLiteral("Örnek No:5")).bold());
    // Draws one signature block. When own is false, the date, line count, total, names and titles
    // are left blank and only the fixed wording prints.
    auto block = [&](double left, bool own, const QString& recorded, const QString& handed, const QString& who) {
        const double w = 93;
        // With w at 93, the left column spans left+1 to left+47 and the right column left+48 to
        // left+92, one unit inside the box on each side.
        const double l = left + 1; // the control official's column
        const double lw = 46;
        const double r = left + 48; // the other side's column
        const double rw = w - 49;
        s.add(ReportElement::box({left, 4, w, 41}));
        s.add(ReportElement::text({l, 6, w - 2, 4},
                                  QStringLiteral("Yukarıda gösterilen ") + (own ? date(h.tarih) : QString())));
        s.add(ReportElement::text({l, 10, w - 2, 4}, (own ? QString::number(h.lineCount) : QString()) +
                                                         QStringLiteral(" kalem, toplam ") +
                                                         (own ? TurkishFormat::number(h.general, kMoney) : QString()) +
                                                         QStringLiteral(" YTL. taşınırın")));
        s.add(ReportElement::text({l, 14, w - 2, 4}, recorded).bold());
        s.add(ReportElement::text({l, 19, lw, 6}, QStringLiteral("Taşınır Kayıt ve Kontrol Yetkilisinin"))
                  .wrap()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({l, 29, lw, 6}, QStringLiteral("Adı Soyadı : ") + (own ? h.tkadsoy : QString()))
                  .wrap()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({l, 35, lw, 6}, QStringLiteral("Ünvanı        : ") + (own ? h.tkgor : QString()))
                  .wrap()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({l, 41, lw, 4}, QStringLiteral("İmzası         :")));
        s.add(ReportElement::text({r, 19, rw, 6}, handed + QLatin1Char(' ') + (own ? date(h.tarih) : QString()))
                  .wrap()
                  .bold()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({r, 25, rw, 4}, who).bold());
        s.add(ReportElement::text({r, 29, rw, 6}, QStringLiteral("Adı Soyadı : ") + (own ? h.tesadsoy : QString()))
                  .wrap()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({r, 35, rw, 6}, QStringLiteral("Ünvanı        : ") + (own ? h.tesgor : QString()))
                  .wrap()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({r, 41, rw, 4}, QStringLiteral("İmzası         :")));
    };
    // Entry kinds fill the left block and all other kinds fill the right one. The blocks start at
    // 0 and 97 and are 93 wide, so they end at 93 and 190.
    block(0, entry, QStringLiteral("GİRİŞ KAYDI YAPILMIŞTIR"), QStringLiteral("TESLİM EDİLMİŞTİR"),
          QStringLiteral("TESLİM  EDEN"));
    block(97, !entry, QStringLiteral("ÇIKIŞ KAYDI YAPILMIŞTIR"), QStringLiteral("TESLİM ALINMIŞTIR"),
          QStringLiteral("TESLİM  ALAN"));
    return d;
}

DbError TransactionSlipPrintout::readLines(const Session& session, int kayno, QList<Line>* lines)
{
    // The list is cleared first, so a failed query leaves it empty.
    lines->clear();
    Query q(session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kLines), {kayno}))
        return q.error();
    while (q.next()) {
        Line l;
        l.heskod = q.text(0);
        l.acik = q.text(1);
        l.sicil = q.value(2).toInt();
        l.olcu = q.text(3);
        l.miktar = Currency::fromVariant(q.value(4));
        l.bfiyat = Currency::fromVariant(q.value(5));
        // The line total is computed here from quantity and unit price, not read from the table.
        l.toplam = l.miktar * l.bfiyat;
        l.kdv = Currency::fromVariant(q.value(6));
        lines->append(l);
    }
    return {};
}

DbError TransactionSlipPrintout::readHead(const Session& session, const SlipStore& store, Head* head)
{
    const SlipHeader& hd = store.header;
    Head& h = *head;
    h.kind = store.kind();
    h.tarih = hd.tarih();
    h.fisno = hd.fisno();
    h.ilAdi = session.tanim.ilAdi;
    h.ilceAdi = session.tanim.ilceAdi;
    h.ilkod = session.tanim.ilkod;
    h.ilcekd = session.tanim.ilcekd;
    // Only the first four characters of the institution code print, before the unit code.
    h.kurumKodu = session.tanim.kkod.left(4);
    h.bkod = hd.bkod();
    h.akod = hd.text("AKOD");
    h.mkod = hd.text("MKOD");
    h.mktar = hd.value("MKTAR").toDate();
    h.mksay = hd.text("MKSAY");
    h.beltar = hd.value("BELTAR").toDate();
    h.belsay = hd.text("BELSAY");
    // The two fields are joined with a space even when either one is empty.
    h.kime = hd.text("VERADSOY") + QLatin1Char(' ') + hd.text("VERTCKNO");
    h.gbkod = hd.text("GBKOD");
    h.gakod = hd.text("GAKOD");
    h.tkadsoy = hd.text("TKADSOY");
    h.tkgor = hd.text("TKGOR");
    h.tesadsoy = hd.text("TESADSOY");
    h.tesgor = hd.text("TESGOR");
    h.lineCount = store.totals.lineCount;
    h.general = store.totals.general;
    Query q(session.dm().mainConnection());
    // The parameters follow the order of kHead's seven joins.
    if (!q.exec(QString::fromUtf8(kHead), {h.bkod, h.akod, hd.ceskod(), hd.value("KURKOD").toInt(), h.gbkod, h.gakod,
                                           hd.value("VERBDKOD").toInt()}))
        return q.error();
    // Without a row, the looked-up names keep their empty defaults and no error is reported.
    if (q.next()) {
        h.birimAdi = q.text(0);
        h.muhasebeAdi = q.text(1);
        h.ambarAdi = q.text(2);
        h.cesit = q.text(3);
        const QString firm = q.text(4);
        h.gBirimAdi = q.text(5);
        h.gAmbarAdi = q.text(6);
        // The fifth column serves two fields. Write-off slips show it as NEREYE, and entry slips
        // show it as NEREDEN unless CESKOD is 8, where the sending unit's name is used instead;
        // TransferMirror inserts its mirror entries with CESKOD 8.
        h.nereye = h.kind == SlipKind::WriteOff ? firm : q.text(7);
        h.nereden = hd.ceskod() == 8 ? h.gBirimAdi : firm;
    }
    return {};
}

PageModel TransactionSlipPrintout::render(const Session& session, const SlipStore& store, DbError* error)
{
    Head head;
    QList<Line> lines;
    // The lines are read only when the head was read, so the error reported is the first failure.
    DbError e = readHead(session, store, &head);
    if (!e)
        e = readLines(session, store.header.kayno(), &lines);
    // error may be null; the caller then learns of a failure only from the empty page model.
    if (error)
        *error = e;
    if (e)
        return {};
    // printList takes beltar from the head for the entry registry texts, so readHead must run
    // before it.
    const MemoryRowSource rows = printList(store.kind(), lines, store.totals, head.beltar);
    const ReportDefinition d = definition(head);
    return ReportRenderer(d).render(rows);
}
