// The write-off and transfer windows: a lot from the stock list, the quantity typed in the grid,
// F7 printing the slip and staying open, F5 saving and closing, F6 after a print leaving nothing;
// the registry column typed only where the window allows it; closing only through the commands.
#include "durablesfixture.h"
#include "platform/report/printerdialog.h"
#include "platform/ui/linegridmodel.h"
#include "slipfixture.h"
#include "slips/exitslipgrid.h"
#include "slips/transferslipwindow.h"
#include "slips/writeoffslipwindow.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

StockPick computer(int registry)
{
    StockPick p;
    p.code = Durables::computer;
    p.measure = QStringLiteral("ADET");
    p.quantity = Currency::fromInt(1);
    p.price = Currency::fromInt(1000);
    p.vatRate = Currency::fromInt(20);
    p.registry = registry;
    return p;
}

} // namespace

// Drives the write-off and transfer windows through keys and grid edits and checks what reaches
// the database.
class TestWriteOffSlipWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void writeOffByKeys();
    void printThenCancelLeavesNothing_data();
    void printThenCancelLeavesNothing();
    void transferRefusedWithTheCursorOnWhatItLacks_data();
    void transferRefusedWithTheCursorOnWhatItLacks();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

// Opens and seeds a fresh workstation per test; oniz is set to "H" here, where the logic test sets
// "E" to obtain a preview.
void TestWriteOffSlipWindow::init()
{
    openSlipWorkstation(m_db, m_ws);
    if (QTest::currentTestFailed())
        return;
    Durables::seed(m_ws->dm.mainConnection());
    QVERIFY(!m_ws->dm.commit());
    m_ws->session.tanim.oniz = QStringLiteral("H");
}

void TestWriteOffSlipWindow::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

void TestWriteOffSlipWindow::writeOffByKeys()
{
    ScriptedPrinterDialog printer;
    WriteOffSlipWindow window(m_ws->session, printer);
    QCOMPARE(window.objectName(), QStringLiteral("TFRMTSNRDUS"));
    QVERIFY(window.commandButton(QStringLiteral("Teklif Tutanağı Yazdır")));
    QString askedUnit;
    // The picker records the unit code the window asks for and answers with computer number 5.
    window.stockPicker = [&askedUnit](const QString& bkod) -> std::optional<StockPick> {
        askedUnit = bkod;
        return computer(5);
    };
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    // F3 asks the picker for a lot of unit 01 and appends it as one grid row.
    QTest::keyClick(window.focusWidget(), Qt::Key_F3);
    QCOMPARE(askedUnit, QStringLiteral("01"));
    QCOMPARE(window.lineModel()->rowCount(), 1);
    QCOMPARE(window.lineModel()->index(0, 1).data().toString(), QStringLiteral("5"));
    // Column 1 shows the registry number and is editable here; column 5 is not.
    QVERIFY(bool(window.lineModel()->index(0, 1).flags() & Qt::ItemIsEditable));
    QVERIFY(!bool(window.lineModel()->index(0, 5).flags() & Qt::ItemIsEditable));
    // Column 4 is the quantity; 3 is more than stock holds, so the grid shows the warning and
    // keeps 1.
    window.lineModel()->setData(window.lineModel()->index(0, 4), QStringLiteral("3"));
    QCOMPARE(m_ws->messages.shown,
             QStringList{QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...")});
    QCOMPARE(window.lineModel()->index(0, 4).data().toString(), QStringLiteral("1"));
    m_ws->messages.clear();
    // Index 2 of the second reason box is the entry stored below as S.
    static_cast<QComboBox*>(window.field(QStringLiteral(" Düşüm Nedeni 2")))->setCurrentIndex(2);

    // close() alone must leave the window open; it closes only through its commands.
    window.close();
    QVERIFY(window.isVisible());
    QApplication::setActiveWindow(&window);
    // F5 saves and closes; result() then gives the new slip's KAYNO.
    QTest::keyClick(window.grid(), Qt::Key_F5);
    QVERIFY2(!window.isVisible(), qPrintable(m_ws->messages.shown.join('|')));
    const int kayno = window.result();
    // The rows are read through a separate connection, so they must be visible outside the
    // window's own connection.
    QSqlDatabase check = m_db->openExtra(QStringLiteral("check"));
    // After the unit's entry slip 7.
    QCOMPARE(scalar(check, "SELECT TUR || FISNO FROM TISLEM WHERE KAYNO = ?", {kayno}).toString(),
             QStringLiteral("K8"));
    // "Sorumludan Tahsil Edilme " is stored as its first letter.
    QCOMPARE(scalar(check, "SELECT DUSDUR FROM DUSUM WHERE KAYNO = ?", {kayno}).toString(), QStringLiteral("S"));
}

void TestWriteOffSlipWindow::printThenCancelLeavesNothing_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::newRow("write-off") << false;
    QTest::newRow("transfer") << true;
}

void TestWriteOffSlipWindow::printThenCancelLeavesNothing()
{
    QFETCH(bool, transfer);
    m_ws->session.user.label = QStringLiteral("AHMET");
    // The scripted printer is given a PDF path in the test folder, so F7 has somewhere to print.
    ScriptedPrinterDialog printer(m_db->folder() + QStringLiteral("/slip.pdf"));
    std::unique_ptr<WriteOffSlipWindow> window;
    if (transfer)
        window = std::make_unique<TransferSlipWindow>(m_ws->session, printer);
    else
        window = std::make_unique<WriteOffSlipWindow>(m_ws->session, printer);
    QCOMPARE(window->objectName(), transfer ? QStringLiteral("TFRMTSNRDUS1") : QStringLiteral("TFRMTSNRDUS"));
    // Only the write-off window offers the proposal command.
    QCOMPARE(bool(window->commandButton(QStringLiteral("Teklif Tutanağı Yazdır"))), !transfer);
    window->stockPicker = [](const QString&) -> std::optional<StockPick> { return computer(6); };
    window->prepare(0);
    // A transfer is refused without a receiving unit and warehouse, so both are chosen before
    // printing.
    if (transfer) {
        auto* unit = static_cast<QComboBox*>(window->field(QStringLiteral(" Gönderilen Harcama Birimi")));
        unit->setCurrentIndex(unit->findText(QStringLiteral("DESTEK HİZMETLERİ")));
        auto* store = static_cast<QComboBox*>(window->field(QStringLiteral(" Gönderilen Taşınır Ambarı")));
        store->setCurrentIndex(store->findText(QStringLiteral("DESTEK AMBARI")));
    }
    window->show();
    // stockList takes a lot through the picker as F3 does.
    window->stockList();
    // Only the service user types registry numbers on a transfer.
    QCOMPARE(bool(window->lineModel()->index(0, 1).flags() & Qt::ItemIsEditable), !transfer);

    QApplication::setActiveWindow(window.get());
    // F7 prints the slip and stays open, so the slip must already be stored in the database.
    QTest::keyClick(window->grid(), Qt::Key_F7);
    QVERIFY2(window->isVisible(), qPrintable(m_ws->messages.shown.join('|')));
    QSqlDatabase db = m_ws->dm.mainConnection();
    // The seeded entry slip is the one existing row; a write-off adds one, a transfer two.
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt(), transfer ? 3 : 2);
    if (transfer)
        QCOMPARE(scalar(db, "SELECT BKOD || AKOD FROM TISLEM WHERE TUR = 'G' AND ILGNO > 0").toString(),
                 QStringLiteral("0202"));
    // F6 after a print removes what the print stored, down to the single seeded row and no DUSUM
    // row.
    QTest::keyClick(window->grid(), Qt::Key_F6);
    QVERIFY(!window->isVisible());
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt(), 1);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM DUSUM").toInt(), 0);
}

void TestWriteOffSlipWindow::transferRefusedWithTheCursorOnWhatItLacks_data()
{
    QTest::addColumn<QString>("unit"); // the receiving unit chosen; empty: none
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cursor"); // the field that has it afterwards
    const QString unitField = QStringLiteral(" Gönderilen Harcama Birimi");
    const QString warehouseField = QStringLiteral(" Gönderilen Taşınır Ambarı");
    // The three refusals are checked for both F5 and F7, six rows in all.
    for (const int key : {int(Qt::Key_F5), int(Qt::Key_F7)}) {
        const char* name = key == Qt::Key_F5 ? "F5" : "F7";
        QTest::addRow("no receiving unit, %s", name)
            << ""
            << "DESTEK AMBARI" << key << "DİKKAT! Gönderilen Harcama Birimini Seçmelisiniz." << unitField;
        QTest::addRow("no receiving warehouse, %s", name)
            << "DESTEK HİZMETLERİ"
            << "" << key << "DİKKAT! Gönderilen Taşınır Ambarını Seçmelisiniz." << warehouseField;
        // The window's own unit and warehouse are refused, and the cursor goes to the unit box.
        QTest::addRow("its own unit, %s", name)
            << "MALİ HİZMETLER"
            << "MERKEZ AMBARI" << key << "DİKKAT! Taşınır Kendi Harcama Birimine Devredilemez." << unitField;
    }
}

void TestWriteOffSlipWindow::transferRefusedWithTheCursorOnWhatItLacks()
{
    QFETCH(QString, unit);
    QFETCH(QString, warehouse);
    QFETCH(int, key);
    QFETCH(QString, message);
    QFETCH(QString, cursor);
    ScriptedPrinterDialog printer(m_db->folder() + QStringLiteral("/slip.pdf"));
    TransferSlipWindow window(m_ws->session, printer);
    window.stockPicker = [](const QString&) -> std::optional<StockPick> { return computer(5); };
    window.prepare(0);
    // The choice boxes start empty.
    auto* unitBox = static_cast<QComboBox*>(window.field(QStringLiteral(" Gönderilen Harcama Birimi")));
    auto* warehouseBox = static_cast<QComboBox*>(window.field(QStringLiteral(" Gönderilen Taşınır Ambarı")));
    QCOMPARE(unitBox->currentIndex(), -1);
    QCOMPARE(warehouseBox->currentIndex(), -1);
    // An empty name is expected to match no entry, leaving that box at index -1.
    unitBox->setCurrentIndex(unitBox->findText(unit));
    warehouseBox->setCurrentIndex(warehouseBox->findText(warehouse));
    window.show();
    window.stockList();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(window.grid(), Qt::Key(key));
    // A refusal keeps the window open and shows exactly one message.
    QVERIFY(window.isVisible());
    QCOMPARE(m_ws->messages.shown, QStringList{message});
    // The field the slip lacks gets the focus and must be visible to the user.
    QCOMPARE(QApplication::focusWidget(), window.field(cursor));
    QVERIFY(window.field(cursor)->isVisible());
    // Still only the seeded row: neither key stored anything.
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT COUNT(*) FROM TISLEM").toInt(), 1);
    // F6 closes the refused window, even with the focus in a choice box.
    QTest::keyClick(window.field(cursor), Qt::Key_F6);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestWriteOffSlipWindow)
#include "tst_writeoffslipwindow.moc"
