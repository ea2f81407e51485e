// The two ledger windows over their logic: selectors refill and requery, the item by name and
// through the used-item picker, the totals shown, F7 by the preview switch (and the printer dialog
// first on the durables ledger), the unit binding, and closing only through "ESC-Çıkış".
#include "ledgerfixture.h"
#include "platform/report/printerdialog.h"
#include "platform/report/reportpreview.h"
#include "reports/consumablesledgerwindow.h"
#include "reports/durablesledgerwindow.h"
#include "reports/useditempickerdialog.h"
#include "reportworkstation.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

class TestLedgerWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void consumablesWindowFollowsItsSelectors();
    void itemFromTheUsedItemPicker();
    void durablesWindowAsksThePrinterFirst();
    void boundUserAndClosing();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    // One scripted dialog serves every test; init clears its answers and its count of times asked.
    ScriptedPrinterDialog m_printer;
};

void TestLedgerWindows::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    LedgerFixture fx(m_ws->db());
    QVERIFY2(fx.year(), qPrintable(fx.error));
    m_printer.answers.clear();
    m_printer.asked = 0;
}

void TestLedgerWindows::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

void TestLedgerWindows::consumablesWindowFollowsItsSelectors()
{
    // With a null picker, this window has no used-item picker behind F3.
    ConsumablesLedgerWindow window(m_ws->session, nullptr);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMTMDEF"));
    QCOMPARE(window.windowTitle(), QStringLiteral("TÜKETİM MALZEMELERİ DEFTERİ"));
    window.setPrinterDialog(&m_printer);
    int previews = 0;
    window.setPreviewHandler([&previews](ReportPreview&) { ++previews; });
    window.open();
    // Opening fills both selectors and selects the first of the two items, which sets the code
    // label.
    QCOMPARE(window.itemSelector()->count(), 2);
    QCOMPARE(window.itemCodeLabel()->text(), QStringLiteral("150.01.01.02"));

    // The second unit has only pens: the item list follows it.
    window.unitSelector()->setCurrentText(QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(window.itemSelector()->count(), 1);
    QCOMPARE(window.itemCodeLabel()->text(), LedgerFixture::pen);
    QCOMPARE(window.totalText(QStringLiteral("GİREN MİKTAR")), QStringLiteral("7"));
    // For this unit the exit quantity total is expected as empty text.
    QCOMPARE(window.totalText(QStringLiteral("ÇIKAN MİKTAR")), QString());

    window.unitSelector()->setCurrentText(QStringLiteral("MALİ HİZMETLER"));
    window.itemSelector()->setCurrentText(QStringLiteral("Roller Kalemler"));
    QCOMPARE(window.itemCodeLabel()->text(), LedgerFixture::pen);
    // For the pens in this unit there are 3 entry rows and 5 exit rows, leaving 21.
    QCOMPARE(window.entryModel()->rowCount(), 3);
    QCOMPARE(window.exitModel()->rowCount(), 5);
    QCOMPARE(window.entryModel()->text(1, 3), QStringLiteral("ÖZGÜVEN KIRTASİYE LTD."));
    QCOMPARE(window.entryModel()->text(1, 6), QStringLiteral("60,00"));
    QCOMPARE(window.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("21"));

    // Choosing a month requeries at once: 2 entries and 2 exits remain.
    window.monthSelector()->setCurrentIndex(3); // "Mart"
    QCOMPARE(window.entryModel()->rowCount(), 2);
    QCOMPARE(window.exitModel()->rowCount(), 2);
    QCOMPARE(window.totalText(QStringLiteral("GİREN TUTAR")), QStringLiteral("73,00"));

    // F7: no printer dialog, the preview; coming back does not read again.
    window.show();
    // keyClick reaches the shortcut only once the window has been shown and made active.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F7);
    QCOMPARE(previews, 1);
    QCOMPARE(m_printer.asked, 0);
    QVERIFY(m_ws->session.reportShown);
    // Opening again keeps the chosen item and month, so the filtered row count stays at 2.
    window.open();
    QCOMPARE(window.itemCodeLabel()->text(), LedgerFixture::pen);
    QCOMPARE(window.entryModel()->rowCount(), 2);
}

void TestLedgerWindows::itemFromTheUsedItemPicker()
{
    UsedItemPickerDialog picker(m_ws->session);
    ConsumablesLedgerWindow window(m_ws->session, &picker);
    window.open();
    QString caption;
    // A zero-delay timer fires only when an event loop runs; F3 opening the picker runs one, so
    // the lambda reads the caption and chooses from inside the dialog.
    QTimer::singleShot(0, &picker, [&] {
        caption = picker.windowTitle();
        picker.chooseCurrent(); // the first code: the pens
    });
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F3);
    QCOMPARE(caption, QStringLiteral("TÜKETİM MALZEME LİSTESİ (KULLANILMIŞ)"));
    QCOMPARE(window.itemCodeLabel()->text(), LedgerFixture::pen);
    QCOMPARE(window.itemSelector()->currentText(), QStringLiteral("Roller Kalemler"));
    QCOMPARE(window.entryModel()->rowCount(), 4);
}

void TestLedgerWindows::durablesWindowAsksThePrinterFirst()
{
    DurablesLedgerWindow window(m_ws->session, nullptr);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMDMDEF"));
    window.setPrinterDialog(&m_printer);
    int previews = 0;
    window.setPreviewHandler([&previews](ReportPreview&) { ++previews; });
    window.open();
    QCOMPARE(window.itemCodeLabel()->text(), LedgerFixture::carpet);
    // Columns 8 and 9 of the second entry row hold its two money figures as the window formats
    // them.
    QCOMPARE(window.entryModel()->text(1, 8), QStringLiteral("20,00"));
    QCOMPARE(window.entryModel()->text(1, 9), QStringLiteral("220,00"));
    QCOMPARE(window.exitModel()->text(1, 5), QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(window.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("0"));

    // The item list does not follow the unit.
    const int items = window.itemSelector()->count();
    window.unitSelector()->setCurrentText(QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(window.itemSelector()->count(), items);
    QCOMPARE(window.entryModel()->rowCount(), 0);

    // Answer 0 makes the first F7 show nothing and leave reportShown unset; the second F7 asks
    // again, now past the scripted answers, and previews.
    m_printer.answers = {0};
    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F7);
    QCOMPARE(m_printer.asked, 1);
    QCOMPARE(previews, 0);
    QVERIFY(!m_ws->session.reportShown);
    QTest::keyClick(&window, Qt::Key_F7);
    QCOMPARE(m_printer.asked, 2);
    QCOMPARE(previews, 1);
}

void TestLedgerWindows::boundUserAndClosing()
{
    // The user is bound to B02 before the window exists, so opening finds the unit locked.
    m_ws->bindUserTo(QStringLiteral("B02"));
    DurablesLedgerWindow window(m_ws->session, nullptr);
    window.open();
    QVERIFY(!window.unitSelector()->isEnabled());
    QCOMPARE(window.unitSelector()->currentText(), QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(window.entryModel()->rowCount(), 0);

    window.show();
    // close() is refused and the window stays visible; only Escape closes it.
    window.close();
    QVERIFY(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestLedgerWindows)
#include "tst_ledgerwindows.moc"
