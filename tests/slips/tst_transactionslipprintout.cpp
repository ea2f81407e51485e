// The slip printout: the print list (groups, VAT and total rows, closing rows per slip kind,
// filler rows), registry texts, and the laid-out page of a stored slip.
#include "platform/report/pagefit.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "slipfixture.h"
#include "slips/slipstore.h"
#include "slips/transactionslipprintout.h"
#include "support/testenvironment.h"

namespace {

using Line = TransactionSlipPrintout::Line;

// Builds a print line whose name is "AD " plus the code and whose unit is ADET. The goods amount
// is the quantity times the price, both as Currency, so 2 × 10 gives 20.0000 with no double
// rounding. VAT is passed as an amount of its own. A sicil of 0 stands for no registry number.
Line line(const QString& code, double qty, double price, double vat, int sicil = 0)
{
    Line l;
    l.heskod = code;
    l.acik = QStringLiteral("AD ") + code;
    l.olcu = QStringLiteral("ADET");
    l.miktar = Currency::fromDouble(qty);
    l.bfiyat = Currency::fromDouble(price);
    l.toplam = l.miktar * l.bfiyat;
    l.kdv = Currency::fromDouble(vat);
    l.sicil = sicil;
    return l;
}

// Adds up the goods and VAT amounts of the lines and hands them, with the line count and the
// discount, to SlipArithmetic::totals. This gives the same totals the print list receives in real
// use, so each data row only states its lines and discount.
SlipTotals totalsOf(const QList<Line>& lines, double discount)
{
    Currency goods, vat;
    for (const Line& l : lines) {
        goods += l.toplam;
        vat += l.kdv;
    }
    return SlipArithmetic::totals(goods, vat, {}, int(lines.size()), Currency::fromDouble(discount));
}

// One text per print row: the item number, or the label of a VAT, total or filler row, with its amount.
QStringList describe(const MemoryRowSource& rows)
{
    QStringList out;
    for (int r = 0; r < rows.count(); ++r) {
        const QVariant harno = rows.value(r, "HARNO");
        const QString label = harno.isNull() ? rows.value(r, "OLCU").toString() : harno.toString();
        const QVariant total = rows.value(r, "TOPLAM");
        out << (rows.value(r, "HESKOD").toString() == " "
                    ? QStringLiteral("-")
                    : label + QLatin1Char('=') + Currency::fromVariant(total).toString());
    }
    return out;
}

} // namespace

// Each data-driven slot is paired with a _data slot of the same name that QTest calls first to
// fill its rows.
class TestTransactionSlipPrintout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }

    void printList_data();
    void printList();
    void registryText_data();
    void registryText();
    void storedSlipPrintsOnOnePage();
    void doubleSumOfLineAmountsPrintedAKurusShort_data();
    void doubleSumOfLineAmountsPrintedAKurusShort();
    void gToplamClippedToGTopla_data();
    void gToplamClippedToGTopla();
};

// The expected rows omit the filler rows; printList pads them up to listRows before comparing.
void TestTransactionSlipPrintout::printList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QStringList>("rows"); // without the filler rows
    // In the rows expected from this example, the two 150 codes form one group and the 253 code
    // another. The first group is 2×10 + 1×5 = 25 with VAT 4 + 1 = 5, which gives TOPLAM 30. The
    // second group is 100 with VAT 20, which gives TOPLAM 120. G.Toplam is 30 + 120 = 150.
    const QList<Line> example{line("150.01.01.04", 2, 10, 4), line("150.01.01.06", 1, 5, 1),
                              line("253.02.01.01.01", 1, 100, 20)};
    QTest::newRow("two groups with VAT") << int(SlipKind::Entry) << example << 0.0
                                         << QStringList{"1=20.0000",       "2=5.0000",         "KDV=5.0000",
                                                        "TOPLAM=30.0000",  "3=100.0000",       "KDV=20.0000",
                                                        "TOPLAM=120.0000", "G.Toplam=150.0000"};
    // A group with no VAT has no KDV row, only its TOPLAM.
    QTest::newRow("group without VAT") << int(SlipKind::Entry) << QList<Line>{line("150.01.01.04", 3, 1.5, 0)} << 0.0
                                       << QStringList{"1=4.5000", "TOPLAM=4.5000", "G.Toplam=4.5000"};
    // On an entry slip the discount is shown between two general totals: 24 before it, then 24 − 3
    // = 21.
    QTest::newRow("discount") << int(SlipKind::Entry) << QList<Line>{line("150.01.01.04", 2, 10, 4)} << 3.0
                              << QStringList{"1=20.0000",        "KDV=4.0000",     "TOPLAM=24.0000",
                                             "G.Toplam=24.0000", "İskonto=3.0000", "G.Toplam=21.0000"};
    // The exit slip's first general total is labelled in capitals (G.TOPLAM). It is followed by
    // the discount and the net total, 20 − 1 = 19.
    QTest::newRow("exit with discount") << int(SlipKind::Exit) << QList<Line>{line("150.01.01.04", 2, 10, 0)} << 1.0
                                        << QStringList{"1=20.0000", "TOPLAM=20.0000", "G.TOPLAM=20.0000",
                                                       "İskonto=1.0000", "G.Toplam=19.0000"};
    // The write-off slip has no discount row; its single G.TOPLAM is already net, 20 − 1 = 19.
    QTest::newRow("write-off: general total only")
        << int(SlipKind::WriteOff) << QList<Line>{line("150.01.01.04", 2, 10, 0)} << 1.0
        << QStringList{"1=20.0000", "TOPLAM=20.0000", "G.TOPLAM=19.0000"};
    // Twenty-five item rows plus TOPLAM and G.Toplam make 27 rows. The row name says no filler
    // rows follow, which holds as long as listRows does not exceed those 27.
    QList<Line> many;
    for (int i = 0; i < 25; ++i)
        many << line("150.01.01.04", 1, 1, 0);
    QStringList manyRows;
    for (int i = 1; i <= 25; ++i)
        manyRows << QStringLiteral("%1=1.0000").arg(i);
    manyRows << "TOPLAM=25.0000"
             << "G.Toplam=25.0000";
    QTest::newRow("more than a page: no fillers") << int(SlipKind::Entry) << many << 0.0 << manyRows;
}

void TestTransactionSlipPrintout::printList()
{
    QFETCH(int, kind);
    QFETCH(QList<Line>, lines);
    QFETCH(double, discount);
    QFETCH(QStringList, rows);
    const MemoryRowSource list =
        TransactionSlipPrintout::printList(SlipKind(kind), lines, totalsOf(lines, discount), QDate());
    // describe shows each filler row as "-", so the expected list is padded with "-" up to
    // listRows. Any missing or extra filler row then fails the compare.
    QStringList expected = rows;
    while (expected.size() < TransactionSlipPrintout::listRows)
        expected << "-";
    QCOMPARE(describe(list), expected);
}

// For an entry slip the registry text is code/two-digit year/number, so the 2024 date gives
// "/24/5". For an exit slip it is the bare number. A registry number of 0 gives an empty text.
void TestTransactionSlipPrintout::registryText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("sicil");
    QTest::addColumn<QString>("text");
    QTest::newRow("entry") << int(SlipKind::Entry) << 5 << "255.01.01.01.01/24/5";
    QTest::newRow("exit") << int(SlipKind::Exit) << 5 << "5";
    QTest::newRow("no number") << int(SlipKind::Entry) << 0 << "";
}

void TestTransactionSlipPrintout::registryText()
{
    QFETCH(int, kind);
    QFETCH(int, sicil);
    QFETCH(QString, text);
    QCOMPARE(TransactionSlipPrintout::registryText(SlipKind(kind), "255.01.01.01.01", sicil, QDate(2024, 7, 3)), text);
}

void TestTransactionSlipPrintout::storedSlipPrintsOnOnePage()
{
    // The references are seeded on the test's own connection, which is closed before the
    // workstation connects to the same database.
    TestDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error()));
    seedSlipReferences(database.db());
    database.close();
    Workstation ws;
    QVERIFY(ws.connect(database));
    SlipStore store(ws.session, SlipKind::Entry);
    // openNew, recomputeTotals and storeSlip return an error value that is false on success, hence
    // the negations.
    QVERIFY(!store.openNew());
    store.header.set("TARIH", QDate(2026, 3, 4));
    store.header.set("BELTAR", QDate(2026, 3, 1));
    store.header.set("KURKOD", 1);
    store.header.set("TESADSOY", "TESLİMCİ");
    auto add = [&](const QString& code, double qty, double price, double vat) {
        const int row = store.appendLine();
        store.lines[row].heskod = code;
        store.lines[row].olcu = "ADET";
        store.lines[row].miktar = Currency::fromDouble(qty);
        store.lines[row].bfiyat = Currency::fromDouble(price);
        store.lines[row].kdv = Currency::fromDouble(vat);
        store.lines[row].dirty = true;
    };
    add("253.02.01.01.01", 1, 1000, 200);
    // A line with quantity 0 is kept; the detail check below expects its quantity printed as "0".
    add("150.01.01.04", 0, 10, 0);
    add("150.01.01.06", 3, 2.5, 1.5);
    QVERIFY(!store.recomputeTotals());
    QVERIFY(!store.storeSlip());
    DbError e;
    // The slip is rendered from the stored data through the session; any database error ends up in
    // e.
    const PageModel model = TransactionSlipPrintout::render(ws.session, store, &e);
    QVERIFY2(!e, qPrintable(e.text()));
    QCOMPARE(model.pageCount(), 1);
    const QStringList header = model.texts(0, ReportBand::Type::PageHeader);
    // Apart from the given dates and TESLİMCİ, these texts come from the seeded references. The
    // "1" is the slip number of the first stored entry slip.
    for (const QString& t : {"GİRİŞ FİŞİ", "04.03.2026", "1", "MALİ HİZMETLER", "123401", "MERKEZ AMBARI",
                             "MERKEZ MUHASEBE", "Satın Alma", "ÖRNEK TİCARET", "01.03.2026"})
        QVERIFY2(header.contains(t), qPrintable(t));
    const QStringList detail = model.texts(0, ReportBand::Type::Detail);
    // Item rows sorted by code; the quantity 0 prints unmasked; the durable carries code/yy/number.
    const int first = int(detail.indexOf("150.01.01.04"));
    QCOMPARE(detail.mid(first - 1, 8),
             (QStringList{"1", "150.01.01.04", "", "Tükenmez Kalemler", "ADET", "0", "10,00", "0"}));
    // The durable line was added without a registry number, yet it prints with 1 after the code
    // and the two-digit year of the 2026 slip.
    QVERIFY(detail.contains("253.02.01.01.01/26/1"));
    QVERIFY(detail.contains("1.000,00"));
    // Two groups, the 150 codes and the 253 code, give two KDV rows and two TOPLAM rows.
    QCOMPARE(detail.count("KDV"), 2);
    QCOMPARE(detail.count("TOPLAM"), 2);
    QVERIFY(detail.contains("G.Toplam"));
    QVERIFY(detail.contains("1.209,00")); // 1000 + 7.5 + 200 + 1.5
    const QStringList summary = model.texts(0, ReportBand::Type::Summary);
    QVERIFY(summary.contains("Örnek No:5"));
    // The count of three items includes the line of quantity 0.
    QVERIFY(summary.contains("3 kalem, toplam 1.209,00 YTL. taşınırın"));
    QVERIFY(summary.contains("Adı Soyadı : TESLİMCİ"));
    QVERIFY(summary.contains("Adı Soyadı : KEMAL KONTROL"));
}

// Line amounts added up as doubles fall just below a half kuruş (ten lines of 10,0255 make
// 100,25499999999998), and even the exact total taken back to a double prints a kuruş short
// (100,255 is 100,25499999999999545 as a double). The totals are exact amounts and print with
// the half going up.
void TestTransactionSlipPrintout::doubleSumOfLineAmountsPrintedAKurusShort_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("printed");
    // Each row gives the line count, the quantity, the price, the exact four-place goods total and
    // its two-place print. For the second row, 3 × 1.0185 = 3.0555 per line, times ten is 30.555,
    // printed 30,56. For the third row, 5 × 3.003 = 15.015, printed 15,02.
    QTest::newRow("ten lines of 10,0255") << 10 << 1.0 << 10.0255 << "100.2550"
                                          << "100,26";
    QTest::newRow("ten lines of 3 × 1,0185") << 10 << 3.0 << 1.0185 << "30.5550"
                                             << "30,56";
    QTest::newRow("five lines of 3 × 1,001") << 5 << 3.0 << 1.001 << "15.0150"
                                             << "15,02";
}

void TestTransactionSlipPrintout::doubleSumOfLineAmountsPrintedAKurusShort()
{
    QFETCH(int, lines);
    QFETCH(double, qty);
    QFETCH(double, price);
    QFETCH(QString, goods);
    QFETCH(QString, printed);
    // The trap is real: the same amounts added as doubles print otherwise.
    double naive = 0;
    for (int i = 0; i < lines; ++i)
        naive += qty * price;
    QVERIFY(TurkishFormat::money(naive) != printed);

    TestDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error()));
    seedSlipReferences(database.db());
    database.close();
    Workstation ws;
    QVERIFY(ws.connect(database));
    SlipStore store(ws.session, SlipKind::Entry);
    QVERIFY(!store.openNew());
    store.header.set("TARIH", QDate(2026, 3, 4));
    for (int i = 0; i < lines; ++i) {
        const int row = store.appendLine();
        store.lines[row].heskod = QStringLiteral("150.01.01.04");
        store.lines[row].olcu = QStringLiteral("ADET");
        store.lines[row].miktar = Currency::fromDouble(qty);
        store.lines[row].bfiyat = Currency::fromDouble(price);
        store.lines[row].dirty = true;
    }
    QVERIFY(!store.recomputeTotals());
    // With no VAT and no discount, the goods total, the general total and the header's TUTAR all
    // equal the exact sum.
    QCOMPARE(store.totals.goods.toString(), goods);
    QCOMPARE(store.totals.general.toString(), goods);
    QCOMPARE(Currency::fromVariant(store.header.value("TUTAR")).toString(), goods);
    QVERIFY(!store.storeSlip());

    DbError e;
    const PageModel model = TransactionSlipPrintout::render(ws.session, store, &e);
    QVERIFY2(!e, qPrintable(e.text()));
    const QStringList detail = model.texts(0, ReportBand::Type::Detail);
    // A total row prints its label, then two empty cells, then the amount; the four cells from the
    // label are compared as one list.
    const qsizetype group = detail.indexOf(QStringLiteral("TOPLAM"));
    QVERIFY(group > 0);
    QCOMPARE(detail.mid(group, 4), (QStringList{QStringLiteral("TOPLAM"), {}, {}, printed}));
    const qsizetype total = detail.indexOf(QStringLiteral("G.Toplam"));
    QVERIFY(total > 0);
    QCOMPARE(detail.mid(total, 4), (QStringList{QStringLiteral("G.Toplam"), {}, {}, printed}));
    // The summary sentence must use the same rounded amount as the total rows.
    QVERIFY(model.texts(0, ReportBand::Type::Summary)
                .contains(QStringLiteral("%1 kalem, toplam %2 YTL. taşınırın").arg(lines).arg(printed)));
}

// The exit slip printed "G.TOPLA": every text of the form fits its box, on every kind of slip,
// with long names, long units, registry texts of long codes and amounts of ten digits.
void TestTransactionSlipPrintout::gToplamClippedToGTopla_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("discount");
    QTest::newRow("entry") << int(SlipKind::Entry) << 0.0;
    QTest::newRow("entry with discount") << int(SlipKind::Entry) << 0.01;
    QTest::newRow("exit") << int(SlipKind::Exit) << 0.0;
    QTest::newRow("exit with discount") << int(SlipKind::Exit) << 0.01;
    QTest::newRow("write-off") << int(SlipKind::WriteOff) << 0.0;
    QTest::newRow("transfer") << int(SlipKind::Transfer) << 0.0;
}

void TestTransactionSlipPrintout::gToplamClippedToGTopla()
{
    QFETCH(int, kind);
    QFETCH(double, discount);
    const SlipKind k = SlipKind(kind);
    Line big = line("150.01.01.04", 1, 9999000000.0, 0);
    big.acik = QStringLiteral("A4 FOTOKOPİ KAĞIDI 80 GR/M² BEYAZ, 500 YAPRAKLIK PAKETLERDE, 5 PAKETLİK KOLİ");
    big.olcu = QStringLiteral("KİLOGRAM");
    Line durable = line("253.02.01.01.01.01.01", 999, 999.99, 0, 123456);
    durable.acik = QStringLiteral("ÇOK FONKSİYONLU LAZER YAZICI (FOTOKOPİ, TARAYICI, FAKS) AĞ BAĞLANTILI");
    durable.olcu = QStringLiteral("METREKÜP");
    const QList<Line> lines{big, durable};
    const SlipTotals totals = totalsOf(lines, discount);
    // This pins the subtotal, so the fit check below really faces a ten-digit amount.
    QCOMPARE(TurkishFormat::number(totals.subtotal, QStringLiteral("#,0.00")), QStringLiteral("9.999.998.990,01"));

    // Every header field gets a long value, so each box of the form is tested at its widest.
    TransactionSlipPrintout::Head h;
    h.kind = k;
    h.tarih = QDate(2026, 12, 31);
    h.fisno = 99999;
    h.ilAdi = QStringLiteral("KAHRAMANMARAŞ");
    h.ilceAdi = QStringLiteral("DULKADİROĞLU");
    h.ilkod = QStringLiteral("46");
    h.ilcekd = QStringLiteral("1234");
    h.birimAdi = QStringLiteral("STRATEJİ GELİŞTİRME DAİRE BAŞKANLIĞI DESTEK HİZMETLERİ ŞUBE MÜDÜRLÜĞÜ");
    h.kurumKodu = QStringLiteral("1234");
    h.bkod = QStringLiteral("99");
    h.ambarAdi = QStringLiteral("MERKEZ YERLEŞKESİ KIRTASİYE VE BÜRO MALZEMELERİ AMBARI");
    h.akod = QStringLiteral("99");
    h.muhasebeAdi = QStringLiteral("KAHRAMANMARAŞ DEFTERDARLIK MUHASEBE MÜDÜRLÜĞÜ");
    h.mkod = QStringLiteral("46100");
    h.mktar = h.beltar = QDate(2026, 12, 30);
    h.mksay = QStringLiteral("2026/12345");
    h.belsay = QStringLiteral("FTR-2026-0001234567");
    h.cesit = QStringLiteral("Kurumlar Arası Bağış ve Yardım Olarak Edinilen");
    h.nereden = QStringLiteral("ÖZGÜVEN BÜRO MAKİNELERİ KIRTASİYE İNŞAAT SANAYİ VE TİCARET LİMİTED ŞİRKETİ");
    h.kime = QStringLiteral("MEHMET ALİ KARAMUSTAFAOĞLU 12345678901");
    h.nereye = QStringLiteral("BİLGİ İŞLEM VE İSTATİSTİK ŞUBE MÜDÜRLÜĞÜ");
    h.gBirimAdi = QStringLiteral("İNSAN KAYNAKLARI VE EĞİTİM DAİRE BAŞKANLIĞI");
    h.gbkod = QStringLiteral("98");
    h.gAmbarAdi = QStringLiteral("EK HİZMET BİNASI AMBARI");
    h.gakod = QStringLiteral("98");
    h.tkadsoy = QStringLiteral("ABDURRAHMAN ŞÜKRÜ KARAMUSTAFAOĞLU");
    h.tkgor = QStringLiteral("TAŞINIR KAYIT VE KONTROL YETKİLİSİ");
    h.tesadsoy = QStringLiteral("GÜLŞEN ÖZDEMİR ÇAKIROĞLU");
    h.tesgor = QStringLiteral("ŞUBE MÜDÜRÜ VEKİLİ");
    h.lineCount = 2;
    h.general = totals.general;

    // The list is rendered directly with the definition built from h, with no database involved.
    const MemoryRowSource rows = TransactionSlipPrintout::printList(k, lines, totals, h.beltar);
    const PageModel model = ReportRenderer(TransactionSlipPrintout::definition(h)).render(rows);
    // PageFit::faults lists the texts that do not fit their boxes; any entry fails the test and is
    // printed.
    const QStringList faults = PageFit::faults(model);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // What the check reads is really there: the closing rows, the long name whole, the amount.
    const QList<PageItem> items = model.allItems(ReportBand::Type::Detail);
    QStringList detail;
    for (const PageItem& item : items)
        detail << item.text;
    // The data rows of printList show the rule: an entry slip, or any slip with a discount, ends
    // on "G.Toplam", while exit and write-off slips without a discount end on "G.TOPLAM".
    QVERIFY(detail.contains(k == SlipKind::Entry || discount > 0 ? QStringLiteral("G.Toplam")
                                                                 : QStringLiteral("G.TOPLAM")));
    QVERIFY(detail.contains(QStringLiteral("9.999.000.000,00")));
    QStringList names = detail;
    // A wrapped name holds line breaks where the spaces were; turning them back into spaces lets
    // the check find the whole name.
    names.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
    QVERIFY(names.contains(big.acik));
}

QTEST_MAIN(TestTransactionSlipPrintout)
#include "tst_transactionslipprintout.moc"
