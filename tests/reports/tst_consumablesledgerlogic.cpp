// The consumables ledger without its window: which slips each half takes under the selectors, the
// totals and their formats, the item list, the ledger's lines, the printout and the export.
#include "ledgerfixture.h"
#include "ledgerpages.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportrenderer.h"
#include "reports/consumablesledgerlogic.h"
#include "reports/consumablesledgerprintout.h"
#include "reportworkstation.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace LedgerPages;

// Tests run ConsumablesLedgerLogic against a fresh test database for each test function, with the
// fixture year loaded and the logic built on the workstation's session.
class TestConsumablesLedgerLogic : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test function, ahead of the first init.
    void initTestCase() { TestEnvironment::init(); }
    // Builds the database, workstation, fixture year and logic again for each test function, so no
    // test sees another's changes. A failing check returns before the later members are created.
    void init();
    void cleanup();

    // Each row fixes a unit and month with the expected entry slips, exit slips and totals as
    // shown.
    void halvesAndTotals_data();
    void halvesAndTotals();
    void itemListFollowsUnitAndWarehouse();
    void boundUserSeesOnlyTheOwnUnit();
    // The work table puts entries and exits side by side, so three entries and five exits fill
    // five lines.
    void threeEntriesAndFiveExitsMakeFiveLines();
    // One row per preview setting, so an empty ledger is checked both on the preview and on the
    // printer.
    void printedEvenWithoutLines_data();
    void printedEvenWithoutLines();
    void exportReadBack();

private:
    // The pen chosen under the unit and month.
    void choosePen(const QString& unit, int month);

    // Destroyed last in cleanup, after the workstation connected to it.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    // Built on m_ws->session, so it must go before m_ws; cleanup resets it first.
    std::unique_ptr<ConsumablesLedgerLogic> m_logic;
};

void TestConsumablesLedgerLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    // With "E", print goes straight to the preview without asking the printer dialog; with "H",
    // the page lands in the printed list instead.
    m_ws->session.tanim.oniz = QStringLiteral("E");
    // The fixture writes through the connected workstation's database, so it needs the connect
    // above to have succeeded. fx.error carries the text when year() fails.
    LedgerFixture fx(m_ws->db());
    QVERIFY2(fx.year(), qPrintable(fx.error));
    m_logic = std::make_unique<ConsumablesLedgerLogic>(m_ws->session);
}

void TestConsumablesLedgerLogic::cleanup()
{
    // Reverse order of creation: the logic refers to the session inside m_ws, and m_ws is
    // connected to m_db.
    m_logic.reset();
    m_ws.reset();
    m_db.reset();
}

// QVERIFY and QCOMPARE in this helper return only from the helper. The calling test records the
// failure but goes on.
void TestConsumablesLedgerLogic::choosePen(const QString& unit, int month)
{
    // The selectors and the logic return an error that is false on success, hence the negations.
    // The order matters: load, then unit and month, then the item name, then refresh.
    QVERIFY(!m_logic->selectors().load());
    QVERIFY(!m_logic->selectors().chooseUnit(unit));
    m_logic->selectors().chooseMonth(month);
    // The name is turned into a code; the compare confirms it landed on the pen and not on another
    // item.
    QVERIFY(!m_logic->chooseItemName(QStringLiteral("Roller Kalemler")));
    QCOMPARE(m_logic->itemCode(), LedgerFixture::pen);
    // refresh fills entries(), exits() and totals(), which the tests read afterwards.
    const DbError e = m_logic->refresh();
    QVERIFY2(!e, qPrintable(e.text()));
}

void TestConsumablesLedgerLogic::halvesAndTotals_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("month");
    // Each text is "fisno dd.MM.yyyy", built the same way in halvesAndTotals; the lists are
    // compared in order.
    QTest::addColumn<QStringList>("entries"); // slip number and date of each entry, in order
    QTest::addColumn<QStringList>("exits");
    // GİREN MİKTAR, GİREN TUTAR, ÇIKAN MİKTAR, ÇIKAN TUTAR, KALAN MİKTAR as shown
    QTest::addColumn<QStringList>("totals");

    // Opening inventory, write-offs and transfers of the pen are never taken.
    QTest::newRow("every unit, the year")
        << "TÜMÜ" << 0 << QStringList{"1 02.01.2026", "1 01.03.2026", "5 10.03.2026", "7 20.03.2026"}
        << QStringList{"2 15.01.2026", "6 12.03.2026", "8 25.03.2026", "9 05.04.2026", "10 06.05.2026"}
        << QStringList{"41", "119,00", "13", "38,75", "28"};
    // Remaining is entered less exited: 41 − 13 = 28 over the year, 24 − 8 = 16 for March, 10 − 2
    // = 8 for January.
    QTest::newRow("March of one unit") << "MALİ HİZMETLER" << 3 << QStringList{"5 10.03.2026", "7 20.03.2026"}
                                       << QStringList{"6 12.03.2026", "8 25.03.2026"}
                                       << QStringList{"24", "73,00", "8", "24,00", "16"};
    // The stock carried over from last year is the unit's entry slip 1 of 2 January.
    QTest::newRow("January: the carried-over slip is an entry")
        << "MALİ HİZMETLER" << 1 << QStringList{"1 02.01.2026"} << QStringList{"2 15.01.2026"}
        << QStringList{"10", "25,00", "2", "5,00", "8"};
    // With no slips, quantityText gives an empty string for zero, while amountText still shows
    // "0,00".
    QTest::newRow("nothing: quantities show nothing")
        << "DESTEK HİZMETLERİ" << 4 << QStringList{} << QStringList{} << QStringList{"", "0,00", "", "0,00", ""};
}

void TestConsumablesLedgerLogic::halvesAndTotals()
{
    QFETCH(QString, unit);
    QFETCH(int, month);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, exits);
    QFETCH(QStringList, totals);
    choosePen(unit, month);
    QStringList gotEntries;
    for (const LedgerEntry& e : m_logic->entries())
        gotEntries << QStringLiteral("%1 %2").arg(e.fisno).arg(e.date.toString(QStringLiteral("dd.MM.yyyy")));
    QStringList gotExits;
    for (const LedgerExit& x : m_logic->exits())
        gotExits << QStringLiteral("%1 %2").arg(x.fisno).arg(x.date.toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(gotEntries, entries);
    QCOMPARE(gotExits, exits);
    const LedgerTotals& t = m_logic->totals();
    // quantityText is called on the logic, while amountText is static on LedgerLogic. Both give
    // the texts that appear in the ledger's totals.
    QCOMPARE((QStringList{m_logic->quantityText(t.enteredQuantity), LedgerLogic::amountText(t.enteredAmount),
                          m_logic->quantityText(t.exitedQuantity), LedgerLogic::amountText(t.exitedAmount),
                          m_logic->quantityText(t.remainingQuantity())}),
             totals);
}

void TestConsumablesLedgerLogic::itemListFollowsUnitAndWarehouse()
{
    ReportSelectors& s = m_logic->selectors();
    QVERIFY(!s.load());
    QVERIFY(!m_logic->loadItems());
    QCOMPARE(m_logic->itemNames(), (QStringList{"Kalem Takımları", "Roller Kalemler"}));
    QCOMPARE(m_logic->itemCode(), QStringLiteral("150.01.01.02"));

    // DESTEK HİZMETLERİ has only the pen, so the list shrinks to one name and the current code
    // follows it to the pen.
    QVERIFY(!s.chooseUnit(QStringLiteral("DESTEK HİZMETLERİ")));
    QVERIFY(!m_logic->loadItems());
    QCOMPARE(m_logic->itemNames(), (QStringList{"Roller Kalemler"}));
    QCOMPARE(m_logic->itemCode(), LedgerFixture::pen);

    // Nothing in that warehouse: the list is empty and the item stays.
    QVERIFY(!s.chooseWarehouse(QStringLiteral("MERKEZ AMBARI")));
    QVERIFY(!m_logic->loadItems());
    QVERIFY(m_logic->itemNames().isEmpty());
    QCOMPARE(m_logic->itemCode(), LedgerFixture::pen);

    // Two codes of one name: the name chooses the first.
    LedgerFixture fx(m_ws->db());
    // Renames the other code to the pen's name, so one name now stands for two codes. exec returns
    // only success, so no error text is shown on failure.
    QVERIFY(fx.exec(QStringLiteral("UPDATE HPLAN SET ACIK = 'Roller Kalemler' WHERE HKOD = '150.01.01.02'")));
    QVERIFY(!m_logic->chooseItemName(QStringLiteral("Roller Kalemler")));
    QCOMPARE(m_logic->itemCode(), LedgerFixture::pen);
}

void TestConsumablesLedgerLogic::boundUserSeesOnlyTheOwnUnit()
{
    // Binding the user to B02 overrides the unit choice below. Choosing all() still succeeds, but
    // only B02's single entry of 7 pens is taken.
    m_ws->bindUserTo(QStringLiteral("B02"));
    ReportSelectors& s = m_logic->selectors();
    QVERIFY(!s.load());
    QVERIFY(!s.chooseUnit(ReportSelectors::all()));
    QVERIFY(!m_logic->loadItems());
    QCOMPARE(m_logic->itemNames(), (QStringList{"Roller Kalemler"}));
    QVERIFY(!m_logic->refresh());
    QCOMPARE(m_logic->entries().size(), 1);
    QCOMPARE(m_logic->quantityText(m_logic->totals().enteredQuantity), QStringLiteral("7"));
    // The header shows the bound unit and its accounting office, not "all", because of the
    // binding.
    const ReportHeaderBlock::Values v = m_logic->headerValues();
    QCOMPARE(v.unitText, QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(v.unitCode, QStringLiteral("B02"));
    QCOMPARE(v.accountingName, QStringLiteral("İL MUHASEBE"));
    QCOMPARE(v.accountingCode, QStringLiteral("M02"));
}

void TestConsumablesLedgerLogic::threeEntriesAndFiveExitsMakeFiveLines()
{
    // These two names appear in the page header as "ANKARA / ÇANKAYA".
    m_ws->session.tanim.ilAdi = QStringLiteral("ANKARA");
    m_ws->session.tanim.ilceAdi = QStringLiteral("ÇANKAYA");
    // Month 0 takes the whole year.
    choosePen(QStringLiteral("MALİ HİZMETLER"), 0);
    // Row 1's CACK1 holds the joined sub-unit, recipient and ID number after the cut.
    const MemoryRowSource lines = m_logic->workTable();
    QCOMPARE(lines.count(), 5);
    // The 56 characters of sub-unit, recipient and ID number cut at 40.
    QCOMPARE(lines.value(1, QStringLiteral("CACK1")).toString(),
             QStringLiteral("BİLGİ İŞLEM ŞUBESİ MEHMET ALİ KARAMUSTAF"));

    ScriptedReportOutput output;
    // The result is Previewed because init set the preview switch to "E".
    QCOMPARE(m_logic->print(output), ReportOutput::Result::Previewed);
    QCOMPARE(output.asked, 0); // no printer dialog: the preview switch decides
    QVERIFY(m_ws->session.reportShown);
    QCOMPARE(output.previewed.size(), 1);
    const PageModel& model = output.previewed.first();
    QCOMPARE(model.pageCount(), 1);
    QCOMPARE(model.page.isLandscape(), true);

    // Entry price and amount "#,0.00", the exit half's plain numbers; the shorter half blank.
    const int harno = lines.value(0, QStringLiteral("GSNO")).toInt();
    QCOMPARE(line(model, 0), (QStringList{QString::number(harno), "02.01.2026", "1", "Önceki Yıldan Devir", "10",
                                          "2,50", "25,00", QString::number(lines.value(0, "CSNO").toInt()),
                                          "15.01.2026", "2", "Tüketime Verme", "", "2", "2,5", "5"}));
    // The third line's entry half shows 4 × 3,25 = 13,00.
    QCOMPARE(line(model, 2).mid(4, 3), (QStringList{"4", "3,25", "13,00"}));
    QCOMPARE(line(model, 3).mid(0, 7), QStringList(7, QString()));
    QCOMPARE(line(model, 4).mid(0, 7), QStringList(7, QString()));
    // Exit slip 10 gives 2 × 3,25, shown plain as 6,5.
    QCOMPARE(line(model, 4).mid(7), (QStringList{QString::number(lines.value(4, "CSNO").toInt()), "06.05.2026", "10",
                                                 "Tüketime Verme", "", "2", "3,25", "6,5"}));
    QCOMPARE(column(model, QStringLiteral("NEREYE/KİME VERİLDİĞİ VEYA GÖNDERİLDİĞİ (9)")).value(1),
             QStringLiteral("BİLGİ İŞLEM ŞUBESİ MEHMET ALİ KARAMUSTAF"));

    // Newlines are dropped so that header texts wrapped over lines compare as one string.
    QStringList header = model.texts(0, ReportBand::Type::PageHeader);
    header.replaceInStrings(QStringLiteral("\n"), QString());
    for (const QString& t :
         {QStringLiteral("T  Ü  K  E  T  İ  M    M  A  L  Z  E  M  E  L  E  R  İ    D  E  F  T  E  R  İ"),
          QStringLiteral("G İ R İ Ş"), QStringLiteral("Ç I K I Ş"), QStringLiteral("SAYFA NO:"), QStringLiteral("1"),
          QStringLiteral("ANKARA / ÇANKAYA"), QStringLiteral("MALİ HİZMETLER"), QStringLiteral("B01"),
          QStringLiteral("TÜMÜ"), QStringLiteral("MERKEZ MUHASEBE"), QStringLiteral("M01"),
          QStringLiteral("Roller Kalemler"), QStringLiteral("150.01.01.01"), QStringLiteral("ÖLÇÜ BİRİMİ (6)")})
        QVERIFY2(header.contains(t), qPrintable(t + QStringLiteral(" in ") + header.join(QLatin1Char('|'))));
    QStringList heads = model.texts(0, ReportBand::Type::ColumnHeader);
    heads.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
    // The slip heading appears once over each half.
    QCOMPARE(heads.count(QStringLiteral("TAŞINIR İŞLEM FİŞİ (7)")), 2);
    for (const QString& t :
         {QStringLiteral("GİRİŞ SIRA NO"), QStringLiteral("TARİH"), QStringLiteral("İŞLEM ÇEŞİDİ (8)"),
          QStringLiteral("MİKTAR"), QStringLiteral("ÇIKIŞ SIRA NO"), QStringLiteral("TARİHİ"),
          QStringLiteral("İŞLEM ÇEŞİDİ (9)"), QStringLiteral("MİKTARI")})
        QVERIFY2(heads.contains(t), qPrintable(t + QStringLiteral(" in ") + heads.join(QLatin1Char('|'))));
    QCOMPARE(model.texts(0, ReportBand::Type::Summary), QStringList{QStringLiteral("T.M.Y. Örnek No:1")});
    // PageFit::faults lists layout problems of the page model; none are allowed.
    const QStringList faults = PageFit::faults(model);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestConsumablesLedgerLogic::printedEvenWithoutLines_data()
{
    QTest::addColumn<QString>("preview");
    QTest::newRow("preview") << "E";
    QTest::newRow("printer") << "H";
}

void TestConsumablesLedgerLogic::printedEvenWithoutLines()
{
    QFETCH(QString, preview);
    m_ws->session.tanim.oniz = preview;
    choosePen(QStringLiteral("DESTEK HİZMETLERİ"), 4);
    ScriptedReportOutput output;
    // The result is not checked, because it differs between the two rows.
    m_logic->print(output);
    const QList<PageModel> shown = preview == QLatin1String("E") ? output.previewed : output.printed;
    // Exactly one page model comes out in total, whichever way it was sent.
    QCOMPARE(output.previewed.size() + output.printed.size(), 1);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().pageCount(), 1);
    // No detail items, yet the page still carries its header with the unit and the summary.
    QVERIFY(shown.first().allItems(ReportBand::Type::Detail).isEmpty());
    QVERIFY(shown.first().texts(0, ReportBand::Type::PageHeader).contains(QStringLiteral("DESTEK HİZMETLERİ")));
    QCOMPARE(shown.first().texts(0, ReportBand::Type::Summary), QStringList{QStringLiteral("T.M.Y. Örnek No:1")});
}

void TestConsumablesLedgerLogic::exportReadBack()
{
    choosePen(QStringLiteral("MALİ HİZMETLER"), 0);
    QTemporaryDir dir;
    QString written;
    // The callback gets the exported file's path. It copies the file into the temporary folder for
    // reading back, and its return value is taken as the open result.
    GridExport exporter(m_ws->messages, [&](const QString& path) {
        written = dir.filePath(QStringLiteral("defter.xlsx"));
        return QFile::copy(path, written);
    });
    // The exporter's working file also lands in the temporary folder, which is removed when dir
    // goes out of scope.
    exporter.setTemporaryFolder(dir.path());
    QCOMPARE(m_logic->exportLedger(exporter).outcome, GridExport::Outcome::Opened);
    // The fileName in the description is separate from the path the callback copies to.
    QCOMPARE(m_logic->exportDescription().fileName, QStringLiteral("ZemuExcel.xls"));
    QVERIFY(m_logic->exportDescription().borders);
    QCOMPARE(m_logic->exportDescription().columnKinds.left(1), QStringLiteral("H"));
    XlsxReader x;
    QVERIFY2(x.load(written), qPrintable(x.error()));
    // The title sits in row 2, padded by 29 spaces.
    QCOMPARE(x.cell(QStringLiteral("A2")).value, QString(29, QLatin1Char(' ')) + "TÜKETİM MALZEMELERİ DEFTERİ");
    QCOMPARE(x.cell(QStringLiteral("A3")).value,
             QStringLiteral(
                 "HARCAMA BİRİMİ:MALİ HİZMETLER   AMBAR :TÜMÜ   TAŞINIR ADI:Roller Kalemler   KODU:150.01.01.01"));
    // Captions fill row 6 from A to O; P6 being empty shows there is no sixteenth column.
    const QStringList captions{"G.Sıra",       "Tarihi",           "Gir.No",     "İşlem Çeşidi", "Miktar",
                               "Birim Fiyat",  "Tutarı",           "Çık Sıra",   "Çık.Tarihi",   "Çık No",
                               "İşlem Çeşidi", "Nereye Verildiği", "Çık.Miktar", "Birim Fiyatı", "Tutarı"};
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(x.cell(QChar(u'A' + c) + QStringLiteral("6")).value, captions.at(c));
    QVERIFY(x.cell(QStringLiteral("P6")).value.isEmpty());
    QCOMPARE(x.cell(QStringLiteral("B7")).value, QStringLiteral("02.01.2026"));
    QCOMPARE(x.cell(QStringLiteral("G7")).value, QStringLiteral("25,00"));
    QCOMPARE(x.cell(QStringLiteral("L8")).value, QStringLiteral("BİLGİ İŞLEM ŞUBESİ MEHMET ALİ KARAMUSTAF"));
    QCOMPARE(x.cell(QStringLiteral("A11")).value, QString()); // the fifth line has no entry
    QCOMPARE(x.cell(QStringLiteral("J11")).value, QStringLiteral("10"));
    // The export writes the exit amount of 2 × 3,25 with two decimals, where the printout shows
    // 6,5.
    QCOMPARE(x.cell(QStringLiteral("O11")).value, QStringLiteral("6,50"));
}

QTEST_MAIN(TestConsumablesLedgerLogic)
#include "tst_consumablesledgerlogic.moc"
