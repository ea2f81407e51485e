// The statement windows: the account statements (a switch reruns the rows, F7 prints the open
// page's statement, a double-click opens the row's movements) and the movements window (totals,
// the price lot of the chosen entry, all exits with the remaining quantity).
#include "platform/report/printerdialog.h"
#include "platform/report/reportpreview.h"
#include "reports/accountstatementwindow.h"
#include "reports/itemmovementswindow.h"
#include "reportworkstation.h"
#include "statementfixture.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

// Both windows read the session of a workstation connected to a fresh database seeded by the
// statement fixture's year.
class TestStatementWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void statementsRerunPrintAndDrillDown();
    void movementsOfAnEntrysPriceLot_data();
    void movementsOfAnEntrysPriceLot();
    void allExitsShowTheRemainingQuantity();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
};

void TestStatementWindows::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    StatementFixture fx(m_ws->db());
    QVERIFY2(fx.year(), qPrintable(fx.error));
}

void TestStatementWindows::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

void TestStatementWindows::statementsRerunPrintAndDrillDown()
{
    // The printer dialog, preview and movement opener are injected, so no real dialog or window
    // opens and each call is only recorded in the local lists.
    AccountStatementWindow window(m_ws->session, nullptr);
    ScriptedPrinterDialog printer;
    window.setPrinterDialog(&printer);
    QStringList previewed;
    window.setPreviewHandler([&previewed](ReportPreview& p) { previewed << p.windowTitle(); });
    QStringList opened;
    window.setMovementOpener([&opened](const QString& code, const QString& name, const QString& measure) {
        opened << code + QLatin1Char('|') + name + QLatin1Char('|') + measure;
    });
    window.open();
    // Four rows, matching the plain statements figures; row 3 is 255.01.01, and column 4 shows its
    // carried amount with two decimals.
    QCOMPARE(window.model()->rowCount(), 4);
    QCOMPARE(window.itemLabel()->text(), QStringLiteral("Tümü"));
    QCOMPARE(window.model()->text(3, 4), QStringLiteral("200,00"));

    // Checking the switch reruns the rows at once: 200 becomes 220 and column 11 shows the
    // inflated next amount, 415.
    window.inflationSwitch()->setChecked(true);
    QCOMPARE(window.model()->text(3, 4), QStringLiteral("220,00"));
    QCOMPARE(window.model()->text(3, 11), QStringLiteral("415,00"));

    // F7: the printer dialog first (its copies go on), then the statement of the open page.
    window.pages()->setCurrentIndex(3);
    // The F7 shortcut is handled only once the window is shown and active.
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F7);
    // The dialog is asked exactly once, before the single preview opens.
    QCOMPARE(printer.asked, 1);
    QCOMPARE(previewed.size(), 1);
    QVERIFY2(previewed.first().contains(QStringLiteral("TAŞINIR KESİN HESAP CETVELİ")), qPrintable(previewed.first()));
    QVERIFY(m_ws->session.reportShown);

    // Row 1 is 150.01.01 KG; the opener receives its code, name and measure joined here by "|".
    window.openMovements(1);
    QCOMPARE(opened, QStringList{QStringLiteral("150.01.01|Yazı Araçları|KG")});
}

void TestStatementWindows::movementsOfAnEntrysPriceLot_data()
{
    // entry is the entry grid row to select; -1 leaves the selection untouched.
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("withoutTransfers");
    QTest::addColumn<QStringList>("exits");  // slip numbers
    QTest::addColumn<QStringList>("totals"); // ÇIKAN MİKTAR, ÇIKAN TUTAR, KDV, Toplam

    QTest::newRow("no entry chosen") << -1 << false << QStringList{} << QStringList{"0", "0", "0", "0"};
    // The 3,00 lot: slip 6 took 5, 5 × 3,00 = 15,00, plus 2,70 VAT gives 17,70.
    QTest::newRow("the 3,00 lot") << 1 << false << QStringList{"6"} << QStringList{"5", "15,00", "2,70", "17,70"};
    QTest::newRow("the 2,50 lot: the transfer")
        << 0 << false << QStringList{"8"} << QStringList{"2", "5,00", "0,90", "5,90"};
    QTest::newRow("the 2,50 lot without transfers")
        << 0 << true << QStringList{} << QStringList{"", "0,00", "0,00", "0,00"};
}

void TestStatementWindows::movementsOfAnEntrysPriceLot()
{
    QFETCH(int, entry);
    QFETCH(bool, withoutTransfers);
    QFETCH(QStringList, exits);
    QFETCH(QStringList, totals);
    ItemMovementsWindow window(m_ws->session);
    window.withoutTransfers()->setChecked(withoutTransfers);
    // The code is trimmed before use, as the label shows.
    window.prepare(QStringLiteral(" 150.01.01 "), QStringLiteral("Yazı Araçları"), QStringLiteral("ADET"));
    QCOMPARE(window.codeLabel()->text(), QStringLiteral("150.01.01"));
    QCOMPARE(window.nameLabel()->text(), QStringLiteral("Yazı Araçları"));
    // Entries "G" only: the opening slip 1, slip 5 and, with transfers, the mirror entry 9.
    QCOMPARE(window.entryModel()->rowCount(), withoutTransfers ? 2 : 3);
    // Hiding transfers removes the 2-quantity mirror entry, taking 32 down to 30.
    QCOMPARE(window.totalText(QStringLiteral("GİREN MİKTAR")),
             withoutTransfers ? QStringLiteral("30") : QStringLiteral("32"));
    QCOMPARE(window.totalText(QStringLiteral("Toplam Tutar")),
             withoutTransfers ? QStringLiteral("100,30") : QStringLiteral("106,20"));
    // Changing the current entry loads that entry's price lot into the exit grid.
    if (entry >= 0)
        window.entryGrid()->setCurrentIndex(window.entryModel()->index(entry, 0));
    QStringList shown;
    for (int r = 0; r < window.exitModel()->rowCount(); ++r)
        shown << window.exitModel()->text(r, 0);
    QCOMPARE(shown, exits);
    QCOMPARE(
        (QStringList{window.totalText(QStringLiteral("ÇIKAN MİKTAR")), window.totalText(QStringLiteral("ÇIKAN TUTAR")),
                     window.totalText(QStringLiteral("KDV Toplamı (Çıkış)")),
                     window.totalText(QStringLiteral("Toplam Tutar (Çıkış)"))}),
        totals);
    // The remaining quantity is shown only in the all-exits mode.
    QVERIFY(!window.remainingShown());
}

void TestStatementWindows::allExitsShowTheRemainingQuantity()
{
    ItemMovementsWindow window(m_ws->session);
    window.prepare(QStringLiteral("150.01.01"), QStringLiteral("Yazı Araçları"), QStringLiteral("ADET"));
    window.show();
    // All exits of the code, not of one lot, with the remaining quantity 32 entered − 8 exited =
    // 24.
    window.allExits()->setChecked(true);
    QCOMPARE(window.exitModel()->rowCount(), 3); // 150.01.01.01 and 150.01.01.02 on slip 6, the transfer
    QCOMPARE(window.totalText(QStringLiteral("ÇIKAN MİKTAR")), QStringLiteral("8"));
    QCOMPARE(window.totalText(QStringLiteral("ÇIKAN TUTAR")), QStringLiteral("29,00"));
    QCOMPARE(window.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("24"));
    QVERIFY(window.remainingShown());
    // A code of more than 17 characters is taken alone.
    window.prepare(QStringLiteral("150.01.01.01.01.01"), QStringLiteral("-"), QStringLiteral("ADET"));
    QCOMPARE(window.entryModel()->rowCount(), 0);
}

QTEST_MAIN(TestStatementWindows)
#include "tst_statementwindows.moc"
