// The durables ledger without its window: entries with registry numbers, value increases and
// total values, exits with their destination by kind of slip, the totals, the printout with its
// running line numbers, the printer dialog before print and export, and the export.
#include "ledgerfixture.h"
#include "ledgerpages.h"
#include "platform/db/query.h"
#include "platform/report/pagefit.h"
#include "reports/durablesledgerlogic.h"
#include "reportworkstation.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace LedgerPages;

// Tests run DurablesLedgerLogic on the same per-test database, workstation and fixture year as the
// consumables tests.
class TestDurablesLedgerLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void itemListHoldsEveryDurableOnce();
    void entriesWithRegistryIncreaseAndTotal();
    void exitDestinationByKindOfSlip_data();
    void exitDestinationByKindOfSlip();
    void totals_data();
    void totals();
    void printout();
    void cancelledPrinterDialogGivesNothing();
    void exportReadBack();

private:
    // Month 0 takes the whole year. No unit or warehouse is chosen, so the export header reads
    // TÜMÜ for both.
    void chooseCarpet(int month = 0);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<DurablesLedgerLogic> m_logic;
};

void TestDurablesLedgerLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    LedgerFixture fx(m_ws->db());
    QVERIFY2(fx.year(), qPrintable(fx.error));
    m_logic = std::make_unique<DurablesLedgerLogic>(m_ws->session);
}

void TestDurablesLedgerLogic::cleanup()
{
    // The logic holds the session inside m_ws, so it is reset first.
    m_logic.reset();
    m_ws.reset();
    m_db.reset();
}

// Unlike choosePen, no name is chosen: loadItems must itself leave the carpet as the current code.
void TestDurablesLedgerLogic::chooseCarpet(int month)
{
    QVERIFY(!m_logic->selectors().load());
    m_logic->selectors().chooseMonth(month);
    QVERIFY(!m_logic->loadItems());
    QCOMPARE(m_logic->itemCode(), LedgerFixture::carpet);
    const DbError e = m_logic->refresh();
    QVERIFY2(!e, qPrintable(e.text()));
}

void TestDurablesLedgerLogic::itemListHoldsEveryDurableOnce()
{
    // Adds a durable slip that belongs to another unit, to show that the list ignores the chosen
    // unit.
    LedgerFixture fx(m_ws->db());
    // A chair on a slip of another unit; the list does not follow the unit.
    fx.slip({.type = QStringLiteral("G"), .fisno = 20, .date = QDate(2026, 7, 1), .unit = QStringLiteral("B02")},
            QStringLiteral("255.02.01.01"), 1, 50);
    // An empty fx.error means the slip was written.
    QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
    QVERIFY(!m_logic->selectors().load());
    QVERIFY(!m_logic->selectors().chooseUnit(QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(!m_logic->loadItems());
    // The chair's name is read from HPLAN rather than hard-coded.
    const QString chairs =
        Query::scalar(m_ws->db(), QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = '255.02.01.01'")).toString();
    QVERIFY(!chairs.isEmpty());
    // Exactly two names, the chair and the carpet, however many slips each has.
    QCOMPARE(m_logic->itemNames().size(), 2);
    QVERIFY(m_logic->itemNames().contains(chairs));
    QVERIFY(m_logic->itemNames().contains(QStringLiteral("İpek Halılar")));
    // Picker mode "2" and itemsFollowSelections false set this list apart from the consumables
    // one, which narrows with unit and warehouse.
    QCOMPARE(m_logic->pickerMode(), QStringLiteral("2"));
    QVERIFY(!m_logic->itemsFollowSelections());
}

void TestDurablesLedgerLogic::entriesWithRegistryIncreaseAndTotal()
{
    chooseCarpet();
    const QList<LedgerEntry>& e = m_logic->entries();
    QCOMPARE(e.size(), 2);
    // The carried-over line keeps its source slip's date of last year; no registry number, so the
    // former one is shown.
    QCOMPARE(e.at(0).fisno, 12);
    // The date from last year's source slip is also why the June row of totals_data takes this
    // line.
    QCOMPARE(e.at(0).date, QDate(2025, 6, 15));
    QCOMPARE(e.at(0).registryText(), QStringLiteral("77"));
    QCOMPARE(e.at(0).kind, QStringLiteral("Önceki Yıldan Devir"));
    // 2 × 100,00 with 10 more per piece.
    QCOMPARE(e.at(1).registryText(), QStringLiteral("101"));
    QCOMPARE(e.at(1).firm, QStringLiteral("ÖZGÜVEN KIRTASİYE LTD."));
    QCOMPARE(e.at(1).unitName, QStringLiteral("MALİ HİZMETLER"));
    QCOMPARE(e.at(1).increase.toString(), QStringLiteral("20.0000"));
    QCOMPARE(LedgerLogic::amountText(e.at(1).total), QStringLiteral("220,00"));
}

void TestDurablesLedgerLogic::exitDestinationByKindOfSlip_data()
{
    QTest::addColumn<int>("fisno");
    QTest::addColumn<QString>("destination"); // VERYER: "NEREYE VERİLDİĞİ (16)"
    QTest::addColumn<QString>("recipient");   // "KİME VERİLDİĞİ (15)"
    QTest::addColumn<QString>("id");          // "NEREYE GÖNDERİLDİĞİ (17)"
    // Slip 13 is an issue, 14 a transfer and 15 a write-off. The write-off joins sub-unit,
    // recipient and ID number with spaces.
    QTest::newRow("issue: nothing there") << 13 << ""
                                          << "Ayşe Yılmaz"
                                          << "11111111111";
    QTest::newRow("transfer: the receiving unit") << 14 << "DESTEK HİZMETLERİ"
                                                  << "Can Demir"
                                                  << "33333333333";
    QTest::newRow("write-off: sub-unit, name and ID number") << 15 << "BİLGİ İŞLEM ŞUBESİ Ali Veli 22222222222"
                                                             << "Ali Veli"
                                                             << "22222222222";
}

void TestDurablesLedgerLogic::exitDestinationByKindOfSlip()
{
    QFETCH(int, fisno);
    QFETCH(QString, destination);
    QFETCH(QString, recipient);
    QFETCH(QString, id);
    chooseCarpet();
    // All three exit slips must be present before one is looked up by number.
    QCOMPARE(m_logic->exits().size(), 3);
    const MemoryRowSource lines = m_logic->workTable();
    int row = -1;
    // The work-table row is found by its exit slip number in CNO; if the number repeats, the last
    // match wins.
    for (int r = 0; r < lines.count(); ++r)
        if (lines.value(r, QStringLiteral("CNO")).toInt() == fisno)
            row = r;
    QVERIFY(row >= 0);
    QCOMPARE(lines.value(row, QStringLiteral("CNVER")).toString(), destination);
    QCOMPARE(lines.value(row, QStringLiteral("CKVER")).toString(), recipient);
    QCOMPARE(lines.value(row, QStringLiteral("CNGON")).toString(), id);
}

void TestDurablesLedgerLogic::totals_data()
{
    QTest::addColumn<int>("month");
    // GİREN MİKTAR, GİREN TUTAR, ÇIKAN MİKTAR, ÇIKAN TUTAR, KALAN MİKTAR as shown
    QTest::addColumn<QStringList>("totals");
    // The entry amount is the prices' alone, without the value increase of 20.
    QTest::newRow("the year") << 0 << QStringList{"3", "650,00", "3", "650,00", "0"};
    // June matches the carried-over line's date of last June.
    QTest::newRow("June") << 6 << QStringList{"1", "450,00", "0", "0,00", "1"};
}

void TestDurablesLedgerLogic::totals()
{
    QFETCH(int, month);
    QFETCH(QStringList, totals);
    chooseCarpet(month);
    const LedgerTotals& t = m_logic->totals();
    QCOMPARE((QStringList{m_logic->quantityText(t.enteredQuantity), LedgerLogic::amountText(t.enteredAmount),
                          m_logic->quantityText(t.exitedQuantity), LedgerLogic::amountText(t.exitedAmount),
                          m_logic->quantityText(t.remainingQuantity())}),
             totals);
}

void TestDurablesLedgerLogic::printout()
{
    chooseCarpet();
    ScriptedReportOutput output;
    // The single answer 2 is taken as the copy count. The durables printout asks the dialog once
    // even with preview on, and then still previews.
    output.answers = {2};
    QCOMPARE(m_logic->print(output), ReportOutput::Result::Previewed);
    QCOMPARE(output.asked, 1);
    QCOMPARE(output.copies(), 2);
    QCOMPARE(output.previewed.size(), 1);
    const PageModel& model = output.previewed.first();
    QVERIFY(model.page.isLandscape());

    // SIRA NO runs 1 to 3 over the lines, including the third, which has only an exit.
    QCOMPARE(column(model, QStringLiteral("SIRA NO")), (QStringList{"1", "2", "3"}));
    QCOMPARE(column(model, QStringLiteral("SİCİL NUMARASI (8)")), (QStringList{"77", "101", ""}));
    // The carried-over line shows 0,00 as its increase, while the third line's entry half is
    // blank.
    QCOMPARE(column(model, QStringLiteral("DEĞER ARTIRICI HARCAMALAR (12)")), (QStringList{"0,00", "20,00", ""}));
    QCOMPARE(column(model, QStringLiteral("TOPLAM DEĞER (13)")), (QStringList{"450,00", "220,00", ""}));
    QCOMPARE(column(model, QStringLiteral("KİME VERİLDİĞİ (15)")),
             (QStringList{"Ayşe Yılmaz", "Can Demir", "Ali Veli"}));
    QCOMPARE(column(model, QStringLiteral("NEREYE VERİLDİĞİ (16)")),
             (QStringList{"", "DESTEK HİZMETLERİ", "BİLGİ İŞLEM ŞUBESİ Ali Veli 22222222222"}));
    QCOMPARE(column(model, QStringLiteral("NEREYE GÖNDERİLDİĞİ (17)")),
             (QStringList{"11111111111", "33333333333", "22222222222"}));
    // The exit values 100 + 100 + 450 = 650 match the exited amount in totals.
    QCOMPARE(column(model, QStringLiteral("SATIŞ,DEVİR,İMHA,HURDAYA AYIRMA V.B. NEDENLERLE ÇIKAN DEĞER (19)")),
             (QStringList{"100,00", "100,00", "450,00"}));

    QStringList header = model.texts(0, ReportBand::Type::PageHeader);
    header.replaceInStrings(QStringLiteral("\n"), QString());
    for (const QString& t :
         {QStringLiteral("D  A  Y  A  N  I  K  L  I     T  A  Ş  I  N  I  R  L  A  R      D  E  F  T  "
                         "E  R  İ"),
          QStringLiteral("G İ R İ Ş"), QStringLiteral("Ç I K I Ş"), QStringLiteral("SAYFA NO:"),
          QStringLiteral("İpek Halılar"), QStringLiteral("KODU (5)"), LedgerFixture::carpet})
        QVERIFY2(header.contains(t), qPrintable(t + QStringLiteral(" in ") + header.join(QLatin1Char('|'))));
    QStringList heads = model.texts(0, ReportBand::Type::ColumnHeader);
    heads.replaceInStrings(QStringLiteral("\n"), QStringLiteral(" "));
    for (const QString& t :
         {QStringLiteral("TAŞINIR İŞLEM FİŞİ (7)"), QStringLiteral("TARİH"), QStringLiteral("NO"),
          QStringLiteral("İŞLEM ÇEŞİDİ (9)"), QStringLiteral("NEREDEN GELDİĞİ  (10)"), QStringLiteral("BİRİM FİYATI"),
          QStringLiteral("MİKTAR (11)"), QStringLiteral("KARŞILIĞINDA ALINAN/DÜZENLENEN BELGENİN (14)"),
          QStringLiteral("CİNSİ"), QStringLiteral("TARİHİ"), QStringLiteral("ÖZELLİKLERİ (18)")})
        QVERIFY2(heads.contains(t), qPrintable(t + QStringLiteral(" in ") + heads.join(QLatin1Char('|'))));
    // Unlike the consumables printout, there is no summary text.
    QVERIFY(model.texts(0, ReportBand::Type::Summary).isEmpty());
    const QStringList faults = PageFit::faults(model);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestDurablesLedgerLogic::cancelledPrinterDialogGivesNothing()
{
    chooseCarpet();
    ScriptedReportOutput output;
    // Two zero answers cancel the dialog once for print and once for export, hence asked is 2.
    output.answers = {0, 0};
    QCOMPARE(m_logic->print(output), ReportOutput::Result::Cancelled);
    bool opened = false;
    // The callback would set opened, so opened staying false shows no file was handed on.
    GridExport exporter(m_ws->messages, [&](const QString&) { return opened = true; });
    QCOMPARE(m_logic->exportLedger(output, exporter).outcome, GridExport::Outcome::Cancelled);
    QCOMPARE(output.asked, 2);
    QVERIFY(output.previewed.isEmpty() && output.printed.isEmpty());
    QVERIFY(!opened);
    QVERIFY(!m_ws->session.reportShown);
}

void TestDurablesLedgerLogic::exportReadBack()
{
    chooseCarpet();
    QTemporaryDir dir;
    QString written;
    GridExport exporter(m_ws->messages, [&](const QString& path) {
        written = dir.filePath(QStringLiteral("defter.xlsx"));
        return QFile::copy(path, written);
    });
    exporter.setTemporaryFolder(dir.path());
    ScriptedReportOutput output;
    // The export asks the printer dialog once before writing.
    QCOMPARE(m_logic->exportLedger(output, exporter).outcome, GridExport::Outcome::Opened);
    QCOMPARE(output.asked, 1);
    XlsxReader x;
    QVERIFY2(x.load(written), qPrintable(x.error()));
    QCOMPARE(x.cell(QStringLiteral("A2")).value, QString(29, QLatin1Char(' ')) + "DAYANIKLI TAŞINIR DEFTERİ");
    QCOMPARE(x.cell(QStringLiteral("A3")).value,
             QStringLiteral("HARCAMA BİRİMİ:TÜMÜ   AMBAR :TÜMÜ   TAŞINIR ADI:İpek Halılar   KODU:255.01.01.01.01"));
    // No column for the value increases.
    const QStringList captions{"G.Sıra",       "Tarihi",         "Gir.No",           "Gir.Sicil No",
                               "İşlem Çeşidi", "Nerden Geldiği", "Birim Fiyat",      "Miktar",
                               "Tutarı",       "Cinsi",          "Çık.Tarih",        "Çık.No",
                               "İşlem Çeşidi", "Kime Verildiği", "Nereye Verildiği", "Nereye Gönderildiği",
                               "Özellikleri",  "Çıkan Değerler"};
    // Captions fill A to R; S6 being empty confirms there are eighteen columns.
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(x.cell(QChar(u'A' + c) + QStringLiteral("6")).value, captions.at(c));
    QVERIFY(x.cell(QStringLiteral("S6")).value.isEmpty());
    QCOMPARE(x.cell(QStringLiteral("A7")).value, QStringLiteral("1"));
    // Column A shows 1 on both entry lines, unlike the printout's SIRA NO, which counts 1, 2.
    QCOMPARE(x.cell(QStringLiteral("A8")).value, QStringLiteral("1"));
    QCOMPARE(x.cell(QStringLiteral("D7")).value, QStringLiteral("77"));
    QCOMPARE(x.cell(QStringLiteral("I8")).value, QStringLiteral("220,00"));
    // Row 8 is the second line, whose exit is transfer slip 14 to DESTEK HİZMETLERİ.
    QCOMPARE(x.cell(QStringLiteral("O8")).value, QStringLiteral("DESTEK HİZMETLERİ"));
    // The third line has no entry, so its first cell is empty.
    QCOMPARE(x.cell(QStringLiteral("A9")).value, QString());
}

QTEST_MAIN(TestDurablesLedgerLogic)
#include "tst_durablesledgerlogic.moc"
