// The registry windows as the user meets them: the list's grid, custody panel, double-click and
// Esc; the unused-number window's count and double-click; the entry slip taking a number from it.
#include "custody/itemcodechangedialog.h"
#include "custody/registrylistwindow.h"
#include "custody/unusedregistrynumbersdialog.h"
#include "platform/report/printerdialog.h"
#include "registryfixture.h"
#include "slips/entryslipgrid.h"
#include "slips/entrysliplinemodel.h"
#include "slips/entryslipwindow.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTimer>

namespace {
// The same carpet and car codes as the list logic test.
const QString kCarpet = QStringLiteral("255.01.01.01.01");
const QString kCar = QStringLiteral("254.01.01.01");

// A plain click makes the cell current, then the double-click lands on the same centre.
void doubleClick(QTableView* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
} // namespace

// Each test builds its own window on the fixture's session; init writes the moves and cleanup
// closes the fixture.
class TestRegistryWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { m_f.close(); }
    void listShowsRemainingQuantityAndCustody();
    void doubleClickShowsTheEntrySlipAndEscCommits();
    void unusedNumbersCountAndDoubleClick();
    void entrySlipTakesAnUnusedNumberUnderTheGuards();
    void codeChangeDialogHandsBackThePickedCode();

private:
    RegistryFixture m_f;
};

void TestRegistryWindows::init()
{
    m_f.open();
    if (QTest::currentTestFailed())
        return;
    // Number 1 gets three carpets and one written off, leaving 2; the slip numbers in the comments
    // are the ones the tests below rely on.
    m_f.entry(QStringLiteral("B01"), kCarpet, 1, 3, 450); // slip 1
    m_f.out(QStringLiteral("B01"), kCarpet, 1, 1, 450);   // slip 2
    m_f.entry(QStringLiteral("B02"), kCar, 2);            // slip 3
    m_f.custody(QStringLiteral("B02"), kCar, 2);
    // Numbers 5, 6 and 9 leave 3, 4, 7 and 8 free below 9, the numbers the unused-number dialog
    // lists.
    m_f.entry(QStringLiteral("B01"), kCarpet, 5);
    m_f.entry(QStringLiteral("B01"), kCarpet, 6);
    m_f.entry(QStringLiteral("B01"), kCarpet, 9);
    QVERIFY2(m_f.fx->error.isEmpty(), qPrintable(m_f.fx->error));
    // The entry slip takes its record and line numbers from the generators.
    QVERIFY(!Query::run(m_f.ws->db(), QStringLiteral("SET GENERATOR GEN_TKAYNO TO 100")));
    // Both generators start at 100, above any record or line number written in init.
    QVERIFY(!Query::run(m_f.ws->db(), QStringLiteral("SET GENERATOR GEN_THARNO TO 100")));
    // Commits the moves and generator settings; commit() returns an error value that is false on
    // success.
    QVERIFY(!m_f.ws->dm.commit());
}

void TestRegistryWindows::listShowsRemainingQuantityAndCustody()
{
    RegistryListWindow window(m_f.ws->session);
    window.open();
    QCOMPARE(window.windowTitle(), QStringLiteral("SİCİL LİSTELERİ"));
    QCOMPARE(window.objectName(), QStringLiteral("TFRMSICLIST"));
    // Choosing "Sicil No" in the sort filter orders the grid by number.
    window.filter(QStringLiteral("Sırala"))->setCurrentText(QStringLiteral("Sicil No"));
    auto* model = window.model();
    QCOMPARE(model->captions(), (QStringList{"Sicil No", "Kodu", "Taşınır Adı", "Ölçü", "Miktarı", "Fiyatı", "G.Fiş No",
                                             "Harcama Birimi", "Ambar"}));
    // Six rows by number: 1's entry and write-off, 2, 5, 6 and 9.
    QCOMPARE(model->rowCount(), 6);
    QStringList first;
    for (int c = 0; c < model->columnCount(); ++c)
        first << model->text(0, c);
    // Number 1 shows its remaining 2 in the quantity column.
    QCOMPARE(first, (QStringList{"1", kCarpet, "İpek Halılar", "ADET", "2", "450,00", "1", "MALİ HİZMETLER",
                                 "MERKEZ AMBARI"}));
    // A lot of three: its custody as a grid (none yet); the car: its one record as fields.
    QCOMPARE(window.panelPage(), 4);
    // Row 2 in number order is the car, number 2, after number 1's two lines.
    window.grid()->selectRow(2);
    QCOMPARE(window.panelPage(), 1);
    QCOMPARE(window.panelField(QStringLiteral("Plaka No")), QStringLiteral("06 AB 1"));
    QCOMPARE(window.panelField(QStringLiteral("Kime Verildiği")), QStringLiteral("Ayşe Yılmaz/Memur"));
    QCOMPARE(window.panelField(QStringLiteral("Verildiği Birim")), QStringLiteral("DESTEK HİZMETLERİ/"));
    // Any change of a filter queries again.
    window.filter(QStringLiteral("Kullanım Durumu"))->setCurrentText(QStringLiteral("Kullanımda"));
    // Only the car, number 2, is in use.
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->text(0, 0), QStringLiteral("2"));
}

void TestRegistryWindows::doubleClickShowsTheEntrySlipAndEscCommits()
{
    RegistryListWindow window(m_f.ws->session);
    QList<int> shown;
    // The viewer records the record number of each slip it is asked to show, so no slip window
    // opens.
    window.setSlipViewer([&](int kayno) { shown << kayno; });
    QString found = kCarpet;
    // The code finder answers with the carpet code for any search.
    window.setCodeFinder([&] { return found; });
    window.show();
    window.open();
    QApplication::setActiveWindow(&window);
    // Sorted by code: the car first, then the carpets.
    doubleClick(window.grid(), 0, 2);
    // The car's entry is slip 3, the third written in init.
    QCOMPARE(shown, QList<int>{3});

    // F3 searches with the code finder's carpet code and moves to row 1, the first carpet after
    // the car.
    QTest::keyClick(&window, Qt::Key_F3);
    QCOMPARE(window.grid()->currentIndex().row(), 1);

    // Work left open in the transaction is committed by "ESC-Çıkış".
    QVERIFY(!Query::run(m_f.ws->db(), QStringLiteral("UPDATE TASHAR SET ACIK = 'açık' WHERE HARNO = 1")));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // Read back through m_f.database, not the session's db() used for the update.
    QCOMPARE(scalar(m_f.database->db(), QStringLiteral("SELECT ACIK FROM TASHAR WHERE HARNO = 1")).toString(),
             QStringLiteral("açık"));
}

void TestRegistryWindows::unusedNumbersCountAndDoubleClick()
{
    UnusedRegistryNumbersDialog dialog(m_f.ws->session);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("KULLANILMAYAN SİCİL NO"));
    QStringList cells;
    QString count;
    // pick() runs the dialog's own event loop, so the grid is read and clicked from a zero-delay
    // timer that fires inside it.
    QTimer::singleShot(0, &dialog, [&] {
        for (int r = 0; r < dialog.grid()->model()->rowCount(); ++r)
            for (int c = 0; c < UnusedRegistryNumbersDialog::columns; ++c)
                cells << dialog.grid()->model()->index(r, c).data().toString();
        count = dialog.countText();
        // Row 0 holds 3, 4, 7 and 8; double-clicking column 1 picks 4 and closes the dialog.
        doubleClick(dialog.grid(), 0, 1);
    });
    QCOMPARE(dialog.pick(), 4);
    QCOMPARE(cells, (QStringList{"3", "4", "7", "8"}));
    QCOMPARE(count, QStringLiteral("4"));
    QVERIFY(!dialog.isVisible());

    // Esc closes with no pick, which pick() returns as 0.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.pick(), 0);
}

void TestRegistryWindows::entrySlipTakesAnUnusedNumberUnderTheGuards()
{
    ScriptedPrinterDialog printer;
    EntrySlipWindow window(m_f.ws->session, printer);
    // The unused-numbers action stays disabled until a picker is set.
    QVERIFY(!window.unusedNumbersAction()->isEnabled());
    int offered = 0;
    // The picker returns whatever offered holds when it runs, so each case sets it first.
    window.setUnusedNumberPicker([&] { return offered; });
    QVERIFY(window.unusedNumbersAction()->isEnabled());
    window.prepare(0);
    EntrySlipLogic& logic = window.logic();
    // One consumable line (account 150) and one carpet line, the only one that takes a registry
    // number.
    const int consumable = window.lineModel()->appendLine();
    logic.takeCode(consumable, QStringLiteral("150.01.01.01"));
    const int durable = window.lineModel()->appendLine();
    logic.takeCode(durable, kCarpet);
    m_f.ws->messages.clear();

    struct Case {
        int row;
        int offered;
        int sicil;
        QString message;
    };
    // Cases run in order on the same lines: 3 is taken first, and the later refusals and the 0
    // leave that 3 in place; 5 is on another slip and 2 is the car in custody.
    const QList<Case> cases = {
        {durable, 3, 3, {}},                                                 // free: taken
        {durable, 5, 3, QStringLiteral("DİKKAT! Bu Sicil Kullanılmıştır.")}, // on another slip
        {durable, 2, 3, QStringLiteral("DİKKAT! Bu Taşınır Kullanımda olduğundan değişiklik yapamazsınız..")},
        {durable, 0, 3, {}},    // left without a number
        {consumable, 4, 0, {}}, // no number on a consumable line
    };
    for (const Case& c : cases) {
        // Messages are cleared per case, so last() is what this case showed.
        m_f.ws->messages.clear();
        window.grid()->goTo(c.row);
        offered = c.offered;
        window.takeUnusedNumber();
        QCOMPARE(logic.lines().at(c.row).sicil, c.sicil);
        QCOMPARE(m_f.ws->messages.last(), c.message);
    }
    // The grid's registry column shows the 3 kept through every case.
    QCOMPARE(window.lineModel()->index(durable, EntrySlipLineModel::Registry).data().toString(), QStringLiteral("3"));
}

void TestRegistryWindows::codeChangeDialogHandsBackThePickedCode()
{
    ItemCodeChangeDialog dialog(m_f.ws->session);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("TAŞINIR KOD DEĞŞİKLİĞİ"));
    QString picked;
    // The picker writes the picked code and a name, and reports success only for a non-empty code.
    dialog.setCodePicker([&](QString* code, QString* name) {
        *code = picked;
        *name = QStringLiteral("Makam Araçları");
        return !picked.isEmpty();
    });
    // F5 without a new code refuses; the picked code comes back; F6 hands back nothing.
    QTimer::singleShot(0, &dialog, [&] {
        // Zero-delay timers run inside ask()'s event loop; the keys below go to the dialog there.
        QApplication::setActiveWindow(&dialog); // function keys are shortcuts of the active window
        // F5 with no code picked yet shows the warning checked below and keeps the dialog open.
        QTest::keyClick(&dialog, Qt::Key_F5);
        picked = kCar;
        dialog.pickCode();
        // With kCar picked, F5 closes the dialog and ask() returns it.
        QTest::keyClick(&dialog, Qt::Key_F5);
    });
    QTimer::singleShot(2000, &dialog, [&] { dialog.closeWith(0); }); // a key that went nowhere fails, not hangs
    QCOMPARE(dialog.ask(kCarpet, QStringLiteral("İpek Halılar")), kCar);
    // Only the one warning from the first F5 was shown.
    QCOMPARE(m_f.ws->messages.shown, QStringList{"DİKKAT! Yeni Taşınır kodu girmelisiniz.."});
    QTimer::singleShot(0, &dialog, [&] {
        QApplication::setActiveWindow(&dialog);
        // picked still holds kCar here, yet F6 makes ask() return an empty string.
        dialog.pickCode();
        QTest::keyClick(&dialog, Qt::Key_F6);
    });
    QCOMPARE(dialog.ask(kCarpet, QStringLiteral("İpek Halılar")), QString());
}

QTEST_MAIN(TestRegistryWindows)
#include "tst_registrywindows.moc"
