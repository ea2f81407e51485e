/*
 * Builds the form-10 write-off proposal report. rows() turns the window's lines into a memory row
 * source whose columns are fields(). definition() lays out the page header, column header, detail
 * and summary bands from a Head, and render() runs the renderer over both. readUnit fills the
 * Head's place and unit names from the session and BIRIM. The remaining Head fields, including
 * details (the DUSUM columns, whose DUSNED and DUSDUR pick which boxes get an X), are filled by
 * the caller.
 */
#include "slips/writeoffproposalprintout.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"

namespace {

// The unit's name, its accounting unit's name and that unit's code, read by column position in
// readUnit.
const char* const kUnit = R"(SELECT BIRIM, MUHASEBE, MKOD FROM BIRIM WHERE BKOD = ?)";

const QString kMoney = QStringLiteral("#,0.00");

// Report fields receive Currency values wrapped as they are; the detail band's mask formats them.
QVariant amount(Currency c)
{
    return QVariant::fromValue(c);
}

} // namespace

// Printed in place of the free text when the fifth reason or the fourth disposal is not the chosen
// one.
const QString WriteOffProposalPrintout::freeReasonDots = QStringLiteral("........................nedeniyle,");
const QString WriteOffProposalPrintout::freeDisposalDots = QStringLiteral("...................................");

QStringList WriteOffProposalPrintout::fields()
{
    return {"SIRA", "KOD", "ACIK", "OLCU", "MIKTAR", "BFIYAT", "TUTAR"};
}

MemoryRowSource WriteOffProposalPrintout::rows(const QList<Line>& lines)
{
    MemoryRowSource rows(fields());
    int number = 0;
    for (const Line& l : lines)
        rows.addRow(QVariantList{++number, l.registryText, l.name, l.olcu, amount(l.miktar), amount(l.bfiyat),
                                 amount(l.miktar * l.bfiyat)});
    return rows;
}

ReportDefinition WriteOffProposalPrintout::definition(const Head& h)
{
    ReportDefinition d;
    d.title = QStringLiteral("KAYITTAN DÜŞME TEKLİF VE ONAY TUTANAĞI");
    d.page = PageSetup::a4Portrait({10, 8, 10, 8});
    d.fontSize = 7;
    d.printIfEmpty = true;
    auto date = [](const QDate& dt) { return TurkishFormat::date(dt); };
    // Reads one DUSUM column from the Head; a column absent from details prints as empty text.
    const auto detail = [&h](const char* column) { return h.details.value(QString::fromLatin1(column)).toString(); };

    ReportBand& ph = d.pageHeader;
    // The header is 40 high: the title row at 0, then three caption blocks of 8 starting at 9, 17
    // and 25.
    ph = ReportBand(40);
    ph.add(ReportElement::text({0, 0, 160, 7}, QStringLiteral("KAYITTAN DÜŞME TEKLİF VE ONAY TUTANAĞI"))
               .center()
               .bold()
               .size(11));
    ph.add(ReportElement::text({160, 0, 16, 5}, QStringLiteral("Sayfa No:")));
    ph.add(ReportElement::pageNumber({176, 0, 14, 5}));
    double y = 9;
    // One caption box 8 high beside two rows of 4, ADI and KODU, each with its value. Each call
    // moves y down by 8 for the next block.
    auto pair = [&](const QString& caption, const QString& name, const QString& code) {
        ph.add(ReportElement::text({0, y, 50, 8}, caption).bold().frame());
        ph.add(ReportElement::text({50, y, 15, 4}, QStringLiteral("ADI")).frame());
        ph.add(ReportElement::text({65, y, 125, 4}, name).frame());
        ph.add(ReportElement::text({50, y + 4, 15, 4}, QStringLiteral("KODU")).frame());
        ph.add(ReportElement::text({65, y + 4, 125, 4}, code).frame());
        y += 8;
    };
    pair(QStringLiteral("İL VE İLÇENİN"), h.ilAdi + QLatin1Char(' ') + h.ilceAdi,
         h.ilkod + QLatin1Char(' ') + h.ilcekd);
    // The code is the four-character institution prefix from readUnit joined to the unit code with
    // no separator.
    pair(QStringLiteral("HARCAMA BİRİMİNİN"), h.birimAdi, h.kurumKodu + h.bkod);
    pair(QStringLiteral("MUHASEBE BİRİMİNİN"), h.muhasebeAdi, h.mkod);

    // Columns: number, code/registry, name, measure, quantity, unit price, amount.
    static const double x[] = {0, 12, 62, 112, 130, 150, 170, 190};
    d.columnHeader = ReportBand(12);
    // The banner spans columns 1 to 6 on the top row. The loop gives SIRA NO the full 12 height
    // and the other headings the 8 below the banner.
    d.columnHeader.add(
        ReportElement::text({12, 0, 178, 4}, QStringLiteral("T  A  Ş  I  N  I  R  I  N")).center().bold().frame());
    const QStringList headings{"SIRA NO", "KODU / SICIL NO (1)", "TAŞINIR ADI", "ÖLÇÜ BİRİMİ",
                               "MİKTARI", "BİRİM FİYATI",        "TUTARI"};
    for (int i = 0; i < 7; ++i) {
        const double top = i == 0 ? 0 : 4;
        d.columnHeader.add(
            ReportElement::text({x[i], top, x[i + 1] - x[i], 12 - top}, headings.at(i)).center().wrap().bold().frame());
    }

    d.detail = ReportBand(5, true);
    const QStringList f = fields();
    for (int i = 0; i < 7; ++i) {
        ReportElement e = ReportElement::field({x[i], 0, x[i + 1] - x[i], 5}, f.at(i));
        // Quantity is right-aligned without a mask; unit price and amount use the money mask. The
        // text columns wrap.
        if (i == 4)
            e.right();
        else if (i >= 5)
            e.mask(kMoney).right();
        else
            e.wrap();
        d.detail.add(e.frame());
    }

    // Summary: the totals, the reasons and the disposal with their boxes, the signatures.
    ReportBand& s = d.summary;
    s = ReportBand(172);
    s.add(ReportElement::text(
        {0, 2, 190, 4},
        QStringLiteral("Yukarıda kodu,adı ve özellikleri, miktarı ve kayıtlı değeri belirtilen toplam")));
    // The first figure is the sum of the lines' quantities, with up to two decimals.
    s.add(ReportElement::text({0, 6, 190, 4}, TurkishFormat::number(h.quantityTotal, QStringLiteral("#,0.##")) +
                                                  QStringLiteral(" kalem ve ") +
                                                  TurkishFormat::number(h.general, kMoney) +
                                                  QStringLiteral(" TL. tutardan oluşan taşınırların;")));
    const QString reason = detail("DUSNED");
    // Each reason pairs its printed text with the code stored in DUSNED, and the matching one gets
    // an X. The fifth, code "D", prints the free text DUSACK1 only when it is chosen.
    const QList<std::pair<QString, QString>> reasons{
        {QStringLiteral("Kullanım sonucu yıpranmış ve hurdalaşmış olduğundan,"), QStringLiteral("Y")},
        {QStringLiteral("Kullanım süresi dolmuş olduğundan (2)"), QStringLiteral("K")},
        {QStringLiteral("Kullanıcısı tarafından kırılıp, bozulmuş ve tamir imkanı olmadığından,"), QStringLiteral("T")},
        {QStringLiteral("Canlı taşınır öldüğünden,"), QStringLiteral("C")},
        {reason == QLatin1String("D") ? detail("DUSACK1") : freeReasonDots, QStringLiteral("D")}};
    // Five reason rows 5 apart run from 12 to 37. One extra step puts the four disposals at 38 to
    // 53, leaving y at 58 for the closing sentence and the date.
    y = 12;
    int number = 0;
    for (const auto& [text, code] : reasons) {
        s.add(ReportElement::text({2, y, 5, 4}, reason == code ? QStringLiteral("X") : QString()).center().frame());
        // Only the first four reasons get a number; the free-text line stays unnumbered.
        if (++number <= 4)
            s.add(ReportElement::text({9, y, 6, 4}, QString::number(number) + QLatin1Char('-')));
        s.add(ReportElement::text({15, y, 175, 4}, text));
        y += 5;
    }
    const QString disposal = detail("DUSDUR");
    // Disposal codes İ, A, S and D are matched against DUSDUR; "D" again takes its free text,
    // DUSACK2, only when chosen.
    const QList<std::tuple<QString, QString, QString>> disposals{
        {QStringLiteral("a)"),
         QStringLiteral("Hurdaya ayrılarak teknik, sağlık, güvenlik vb. nedenlerle imha edilmek,"),
         QStringLiteral("İ")},
        {QStringLiteral("b)"), QStringLiteral("Hurdaya ayrılarak, madeni ve ahşap olarak ayrı ayrı satılmak,"),
         QStringLiteral("A")},
        {QStringLiteral("c)"),
         QStringLiteral("Taşınırın kırılıp bozulmasından kasıt, kusur veya ihmali görülen sorumludan rayiç bedeli "
                        "üzerinden tahsil edilmek,"),
         QStringLiteral("S")},
        {QStringLiteral("d)"), disposal == QLatin1String("D") ? detail("DUSACK2") : freeDisposalDots,
         QStringLiteral("D")}};
    y += 1;
    for (const auto& [letter, text, code] : disposals) {
        s.add(ReportElement::text({2, y, 5, 4}, disposal == code ? QStringLiteral("X") : QString()).center().frame());
        s.add(ReportElement::text({9, y, 6, 4}, letter));
        s.add(ReportElement::text({15, y, 175, 4}, text));
        y += 5;
    }
    s.add(ReportElement::text({0, y + 1, 190, 4},
                              QStringLiteral("üzere kayıtlardan düşülmesi; hususu olurlarınıza sunulur.")));
    s.add(ReportElement::text({150, y + 6, 40, 4}, date(h.tarih)).right());
    // Signatures start 12 below the closing lines, at 70 when all rows are present.
    y += 12;

    // Signatures: the commission in a row of four, then the spending authority and the top manager.
    auto signature = [&](double left, double top, double width, const QStringList& captions, const QString& name,
                         const QString& title) {
        double line = top;
        for (const QString& caption : captions) {
            s.add(ReportElement::text({left, line, width, 4}, caption).center().bold());
            line += 4;
        }
        line = top + 9;
        s.add(ReportElement::text({left, line, width, 8}, QStringLiteral("Adı Soyadı : ") + name)
                  .wrap()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({left, line + 8, width, 8}, QStringLiteral("Ünvanı        : ") + title)
                  .wrap()
                  .align(Qt::AlignLeft | Qt::AlignTop));
        s.add(ReportElement::text({left, line + 16, width, 4}, QStringLiteral("İmzası         :")));
    };
    // Four boxes of 46 at 0, 48, 96 and 144 fill the 190 width with gaps of 2.
    const double w = 46;
    signature(0, y, w, {QStringLiteral("KOMİSYON BAŞKANI")}, detail("KBAS"), detail("KGOR"));
    // The control official's name and title come from the slip header and appear twice: as the
    // member and as the fourth signer.
    signature(48, y, w, {QStringLiteral("ÜYE"), QStringLiteral("(Taşınır Kayıt Kontrol Yetkilisi)")}, h.tkadsoy,
              h.tkgor);
    signature(96, y, w, {QStringLiteral("ÜYE"), QStringLiteral("(Uzman)")}, detail("UYE"), detail("UGOR"));
    signature(144, y, w, {QStringLiteral("Taşınır Kayıt Kontrol Yetkilisi (3)")}, h.tkadsoy, h.tkgor);
    // The second row sits 32 below the first, past the first row's 29-high blocks.
    y += 32;
    signature(10, y, 80,
              {QStringLiteral("UYGUNDUR / UYGUN GÖRÜŞLE SUNULUR"), date(h.tarih), QStringLiteral("HARCAMA YETKİLİSİ")},
              detail("HYET"), detail("HGOR"));
    signature(100, y, 80, {QStringLiteral("UYGUNDUR"), date(h.tarih), QStringLiteral("ÜST YÖNETİCİ")}, detail("UST"),
              detail("USGOR"));
    s.add(ReportElement::text({0, y + 34, 40, 4}, QStringLiteral("Örnek No:10")).bold());
    return d;
}

PageModel WriteOffProposalPrintout::render(const Head& head, const QList<Line>& lines)
{
    return ReportRenderer(definition(head)).render(rows(lines));
}

// The place fields and unit code are always set. When BKOD matches no BIRIM row, the names and
// accounting code are left as they were, and no error is returned.
DbError WriteOffProposalPrintout::readUnit(const Session& session, const QString& bkod, Head* head)
{
    head->ilAdi = session.tanim.ilAdi;
    head->ilceAdi = session.tanim.ilceAdi;
    head->ilkod = session.tanim.ilkod;
    head->ilcekd = session.tanim.ilcekd;
    // Only the first four characters of the session's institution code are used.
    head->kurumKodu = session.tanim.kkod.left(4);
    head->bkod = bkod;
    Query q(session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kUnit), {bkod}))
        return q.error();
    if (q.next()) {
        head->birimAdi = q.text(0);
        head->muhasebeAdi = q.text(1);
        head->mkod = q.text(2);
    }
    return {};
}
