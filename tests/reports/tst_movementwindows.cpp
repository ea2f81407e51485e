// The movement windows as shown: the stock list's code movements (unit lock, opening page,
// totals), the stock status list's lot movements (switches rerun) and the exit report (no quarter
// on opening, signatories from the unit and editable, printer set-up first).
#include "platform/report/printerdialog.h"
#include "platform/report/reportpreview.h"
#include "reports/consumablesexitreportwindow.h"
#include "reports/itemmovementlistwindow.h"
#include "reports/stockmovementswindow.h"
#include "reportworkstation.h"
#include "stockfixture.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <memory>

using Line = StockFixture::Line;

namespace {
// Every stock line in init uses this code, in both units.
const QString kPen = QStringLiteral("150.01.01.01");
} // namespace

class TestMovementWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void stockMovementsOpenOnTheExitPageWithTheUnitLocked();
    void lotSwitchesRerunTheList();
    void exitReportOpensWithoutQuarterAndPrintsAfterSetUp();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<StockFixture> m_fx;
};

void TestMovementWindows::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    m_fx = std::make_unique<StockFixture>(m_ws->db());
    QVERIFY(m_fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(m_fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
    // These are B02's signatory fields, which the exit report fills in when that unit is chosen.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE BIRIM SET HADSOY = 'Veli Demir', HGOR = 'Müdür', KKYET = 'Can Ak', "
                                      "KKGOR = 'Şef' WHERE BKOD = 'B02'")));
    // B01 gets 10 in at 2.5 and 4 out at 2.5 on a later date; B02 gets 7 in and 2 out at 3.
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 10, 2.5});
    m_fx->move(QStringLiteral("G"), QStringLiteral("B02"), Line{kPen, 7, 3});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B02"), Line{kPen, 2, 3});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kPen, 4, 2.5}, QDate(2026, 8, 1));
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));
}

void TestMovementWindows::cleanup()
{
    m_fx.reset();
    m_ws.reset();
    m_db.reset();
}

void TestMovementWindows::stockMovementsOpenOnTheExitPageWithTheUnitLocked()
{
    // The binding comes before the window is constructed, so prepare opens with the unit fixed.
    m_ws->bindUserTo(QStringLiteral("B02"));
    StockMovementsWindow window(m_ws->session);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMSTKHAR"));
    // The code is trimmed of its padding before it is shown and queried.
    window.prepare(QStringLiteral(" 150.01.01 "), QStringLiteral("Yazı Araçları"));
    QCOMPARE(window.codeText(), QStringLiteral("150.01.01"));
    QCOMPARE(window.nameText(), QStringLiteral("Yazı Araçları"));
    QVERIFY(!window.unitSelector()->isEnabled());
    QCOMPARE(window.unitSelector()->currentText(), QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(window.pages()->tabText(window.pages()->currentIndex()), QStringLiteral("Çıkış Listesi"));
    QCOMPARE(window.entryModel()->rowCount(), 1);
    QCOMPARE(window.exitModel()->rowCount(), 1);
    // Only B02's lines count: 7 × 3 = 21 in, 2 × 3 = 6 out, 7 − 2 = 5 left.
    QCOMPARE(window.totalText(QStringLiteral("GİREN TUTAR")), QStringLiteral("21,00"));
    QCOMPARE(window.totalText(QStringLiteral("ÇIKAN TUTAR")), QStringLiteral("6,00"));
    QCOMPARE(window.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("5"));

    // After the user moves to another page, prepare returns the window to page 0.
    window.pages()->setCurrentIndex(1);
    window.prepare(kPen, QStringLiteral("Roller Kalemler"));
    QCOMPARE(window.pages()->currentIndex(), 0);
}

void TestMovementWindows::lotSwitchesRerunTheList()
{
    ItemMovementListWindow window(m_ws->session);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMTASHAR"));
    // Price 3, VAT 18 and registry 0 describe the B02 lot.
    window.prepare(kPen, kPen + QStringLiteral(" : Roller Kalemler"), Currency::fromDouble(3), Currency::fromDouble(18),
                   0);
    QCOMPARE(window.headingText(), kPen + QStringLiteral(" : Roller Kalemler"));
    // With no switch every pen line of both units is listed: 10 + 7 − 2 − 4 = 11.
    QCOMPARE(window.model()->rowCount(), 4);
    QCOMPARE(window.totalText(QStringLiteral(" Kalan Miktar")), QStringLiteral("11"));
    // Ticking the box reruns the list by itself, leaving B02's entry and exit at price 3.
    window.samePriceAndVat()->setChecked(true);
    QCOMPARE(window.model()->rowCount(), 2);
    QCOMPARE(window.model()->index(1, 0).data().toString(), QStringLiteral("Çıkış"));
    QCOMPARE(window.totalText(QStringLiteral(" Giren Miktar")), QStringLiteral("7"));
    QCOMPARE(window.totalText(QStringLiteral(" Çıkan Miktar")), QStringLiteral("2"));
    QCOMPARE(window.totalText(QStringLiteral(" Kalan Miktar")), QStringLiteral("5"));
}

void TestMovementWindows::exitReportOpensWithoutQuarterAndPrintsAfterSetUp()
{
    ConsumablesExitReportWindow window(m_ws->session);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMTMCIKRAP"));
    ScriptedPrinterDialog printer;
    printer.answers = {0, 1};
    window.setPrinterDialog(&printer);
    QStringList previewed;
    window.setPreviewHandler([&previewed](ReportPreview& p) { previewed << p.windowTitle(); });
    window.open();
    // No quarter is selected on opening; the placeholder shows the first quarter's caption while
    // every exit is listed.
    QCOMPARE(window.quarterSelector()->currentIndex(), -1);
    QCOMPARE(window.quarterSelector()->placeholderText(), QStringLiteral("I.  Ocak-Mart"));
    QCOMPARE(window.model()->rowCount(), 1);
    QCOMPARE(window.model()->index(0, 2).data().toString(), QStringLiteral("16,00")); // 6 + 10, no VAT stored

    // Choosing the unit loads its signatories and narrows the total to B02's 2 × 3 = 6.
    window.unitSelector()->setCurrentText(QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(window.spendingName()->text(), QStringLiteral("Veli Demir"));
    QCOMPARE(window.recordControlTitle()->text(), QStringLiteral("Şef"));
    // An edit in the field goes straight into the logic's spending signatory.
    window.spendingName()->setText(QStringLiteral("Elif Er"));
    QCOMPARE(window.logic().spending().name, QStringLiteral("Elif Er"));
    QCOMPARE(window.model()->index(0, 2).data().toString(), QStringLiteral("6,00"));

    window.quarterSelector()->setCurrentIndex(3); // July–September: the B01 exit only, not this unit's
    QCOMPARE(window.model()->rowCount(), 0);

    window.show();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F7); // set-up cancelled: nothing printed
    QCOMPARE(printer.asked, 1);
    QVERIFY(previewed.isEmpty());
    QVERIFY(!m_ws->session.reportShown);
    // The second answer, 1, lets the preview open; its title is recorded and reportShown is set.
    QTest::keyClick(&window, Qt::Key_F7);
    QCOMPARE(printer.asked, 2);
    QCOMPARE(previewed.size(), 1);
    QVERIFY(m_ws->session.reportShown);
}

QTEST_MAIN(TestMovementWindows)
#include "tst_movementwindows.moc"
