// The slip list window: its filters bound to the logic, the commands of a mode and the export of
// what is shown (the logic and its printout: tst_sliplistlogic).
#include "platform/report/printerdialog.h"
#include "sliplistfixture.h"
#include "slips/sliplistlogic.h"
#include "slips/sliplistwindow.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>

// Each test builds its own SlipListWindow on the list fixture that init reopens, with a scripted
// printer dialog instead of a real one.
class TestSlipListWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { openSlipList(m_db, m_dm, m_messages, m_session); }
    // Members are reset from the session back to the database, the reverse of their declaration;
    // m_messages is left for the next init.
    void cleanup()
    {
        m_session.reset();
        m_dm.reset();
        m_db.reset();
    }

    void restrictedUserCannotChangeTheUnit();
    void commandsAndExportOfWhatIsShown();
    void cursorStandsOnARowAfterEveryQuery();
    void enterInTheSlipNumberFindsTheSlip();
    void changingASlipWithoutWindowSaysWhy_data();
    void changingASlipWithoutWindowSaysWhy();
    void f5ShowsWhatAnotherWorkstationSaved();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<Session> m_session;
};

void TestSlipListWindow::restrictedUserCannotChangeTheUnit()
{
    m_session->user.unitRestriction = QStringLiteral("B02");
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    window.prepare(SlipListLogic::Editing);
    // filter(3) is the unit combo: disabled for a restricted user and already set to that unit's
    // name.
    QVERIFY(!window.filter(3)->isEnabled());
    QCOMPARE(window.filter(3)->currentText(), QStringLiteral("KÜTÜPHANE"));
}

// A reset of the grid's model used to clear the view's cursor after a query, a filter change and a
// deletion: F4, F10 and the buttons then did nothing.
void TestSlipListWindow::cursorStandsOnARowAfterEveryQuery()
{
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    QTableView* grid = window.findChild<QTableView*>();
    QVERIFY(grid);
    // Yields -1 when the view has no current index, so a lost cursor fails the comparison instead
    // of reading as row 0.
    auto cursorRow = [&] { return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1; };

    window.prepare(SlipListLogic::Listing);
    QCOMPARE(window.model()->rowCount(), 4);
    // After the first query, the view's cursor and logic().current both stand on the last of the
    // four rows.
    QCOMPARE(cursorRow(), 3);
    QCOMPARE(window.logic().current, 3);

    // Changing the kind combo re-queries at once, with no call to refresh: records 1 and 4 remain,
    // and the cursor goes to the last, row 1.
    window.filter(0)->setCurrentIndex(1); // "Giriş Fişi"
    QCOMPARE(window.model()->rowCount(), 2);
    QCOMPARE(cursorRow(), 1);
    QCOMPARE(window.logic().current, 1);

    m_messages->answers = {Messages::Answer::Yes};
    // After the scripted Yes, remove deletes the current row; the one row left becomes the cursor
    // row 0.
    window.remove();
    QCOMPARE(window.model()->rowCount(), 1);
    QCOMPARE(cursorRow(), 0);
    QCOMPARE(window.logic().current, 0);
}

// Enter in " Fiş No" used to press the default button and open the "F2-Fiş Ekle" pop-up.
void TestSlipListWindow::enterInTheSlipNumberFindsTheSlip()
{
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    window.prepare(SlipListLogic::Editing);
    // The window is shown and exposed so that the typed keys and Return reach a visible search
    // field.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Index 3 of the month combo is March, so slip 12 is not in the listed month before the
    // search.
    window.filter(2)->setCurrentIndex(3); // " İlgili Ay" "Mart"
    window.searchField()->setFocus();
    QTest::keyClicks(window.searchField(), QStringLiteral("12"));
    QTest::keyClick(window.searchField(), Qt::Key_Return);
    // Return runs the search: the add menu stays hidden, the month combo moves to slip 12's month
    // and the grid cursor stands on its row.
    QVERIFY(!window.addMenu()->isVisible());
    QCOMPARE(window.filter(2)->currentText(), QStringLiteral("Mayıs"));
    QVERIFY(window.logic().currentRow());
    QCOMPARE(window.logic().currentRow()->fisno, 12);
    QTableView* grid = window.findChild<QTableView*>();
    QCOMPARE(window.model()->text(grid->currentIndex().row(), 0), QStringLiteral("12"));
    QVERIFY(window.isVisible());
}

void TestSlipListWindow::commandsAndExportOfWhatIsShown()
{
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    window.prepare(SlipListLogic::Listing);
    // In Listing mode the print button is shown and the delete button is hidden; isVisibleTo asks
    // relative to the window, which is never shown here.
    QVERIFY(window.commandButton(QStringLiteral("F7-Yazdır"))->isVisibleTo(&window));
    QVERIFY(!window.commandButton(QStringLiteral("F10-Sil"))->isVisibleTo(&window));
    QCOMPARE(window.model()->rowCount(), 4);
    // Column 6 holds the amount, formatted with a decimal comma.
    QCOMPARE(window.model()->text(3, 6), QStringLiteral("70,00"));

    QString written;
    // exportOpener takes the place of opening the written file: it records the path and reports
    // success, which gives the Opened outcome.
    window.exportOpener = [&written](const QString& path) {
        written = path;
        return true;
    };
    QCOMPARE(window.exportList().outcome, GridExport::Outcome::Opened);
    XlsxReader book;
    QVERIFY2(book.load(written), qPrintable(book.error()));
    // The title cell is compared with its leading spaces, exactly as written.
    QCOMPARE(book.cell(QStringLiteral("A2")).value,
             QStringLiteral("                           TAŞINIR MAL HAREKETLERİ "));
    QCOMPARE(book.cell(QStringLiteral("G6")).value, QStringLiteral("Fiş Tutarı"));
    // The amounts go out as numbers, not text: the first data row G7 holds 100, while the total
    // cell G12 holds a SUM formula.
    QVERIFY(book.cell(QStringLiteral("G7")).isNumber());
    QCOMPARE(book.cell(QStringLiteral("G7")).number(), 100.0);
    QCOMPARE(book.cell(QStringLiteral("G12")).formula, QStringLiteral("SUM(G7:G11)"));
    // The slip number column A is written as text.
    QVERIFY(book.cell(QStringLiteral("A7")).isText());
    QFile::remove(written);
}

void TestSlipListWindow::changingASlipWithoutWindowSaysWhy_data()
{
    // The record whose slip is changed, and the messages that change() is expected to show for it.
    QTest::addColumn<int>("kayno");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("write-off") << 7
                               << QStringList{QStringLiteral("DİKKAT! Kayıttan düşüm fişleri bu sürümde açılamaz.")};
    QTest::newRow("transfer") << 3
                              << QStringList{
                                     QStringLiteral("DİKKAT! Birimler arası devir fişleri bu sürümde açılamaz.")};
    QTest::newRow("entry slip opens") << 1 << QStringList{};
}

void TestSlipListWindow::changingASlipWithoutWindowSaysWhy()
{
    QFETCH(int, kayno);
    QFETCH(QStringList, shown);
    // Adds record 7 of type K, so the write-off row has a slip; the transfer row uses the existing
    // record 3.
    QVERIFY(!Query::run(m_dm->mainConnection(),
                        QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, CESKOD, TUTAR) "
                                       "VALUES (7, 1, 'K', '2026-05-21', 'B01', 5, 30)")));
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    int opened = 0;
    // An opener is registered for kind G only; it records the record number it was asked to open
    // and returns 0.
    window.setSlipOpener(QLatin1Char('G'), [&opened](QChar, int, int k) {
        opened = k;
        return 0;
    });
    window.prepare(SlipListLogic::Editing);
    // Month "Tümü" lists every month, so moveTo can reach record 7 (May) as well as records 1 and
    // 3.
    window.filter(2)->setCurrentIndex(0); // " İlgili Ay" "Tümü"
    QVERIFY(window.logic().moveTo(kayno));
    // Clears earlier messages, so only those shown by change() are compared.
    m_messages->clear();
    window.change();
    QCOMPARE(m_messages->shown, shown);
    // The opener received the record number only when no message was shown; otherwise it was never
    // called.
    QCOMPARE(opened, shown.isEmpty() ? kayno : 0);
}

// The list open on this workstation; another one saves a slip and deletes one: F5 shows both,
// and the cursor stays on its slip.
void TestSlipListWindow::f5ShowsWhatAnotherWorkstationSaved()
{
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    window.prepare(SlipListLogic::Listing);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.model()->rowCount(), 4);
    QVERIFY(window.logic().moveTo(1));
    QPushButton* refresh = window.commandButton(QStringLiteral("F5-Yenile"));
    QVERIFY(refresh);
    QCOMPARE(refresh->toolTip(),
             QStringLiteral("Listeyi veritabanından yeniden okur; diğer bilgisayarlarda kaydedilenler de görünür."));

    // A second connection plays the other workstation: it adds record 7 and deletes record 2.
    QSqlDatabase other = m_db->openExtra("other");
    QVERIFY(!Query::run(other, QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, CESKOD, TUTAR) "
                                              "VALUES (7, 4, 'G', '2026-06-01', 'B01', 1, 30)")));
    QVERIFY(!Query::run(other, QStringLiteral("DELETE FROM TISLEM WHERE KAYNO = 2")));
    // The grid does not follow the other connection's changes by itself: it still shows the old
    // four rows.
    QCOMPARE(window.model()->rowCount(), 4);
    // The window is made active so that the F5 key press reaches it.
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, Qt::Key_F5);
    // Still four rows, but a different four: record 7 came in and record 2 went out.
    QCOMPARE(window.model()->rowCount(), 4);
    QList<int> kaynos;
    for (const SlipListLogic::Row& row : window.logic().rows())
        kaynos << row.kayno;
    QVERIFY(kaynos.contains(7));
    QVERIFY(!kaynos.contains(2));
    QVERIFY(window.logic().currentRow());
    // The cursor stays on record 1, set before the refresh, and not on a row position.
    QCOMPARE(window.logic().currentRow()->kayno, 1);
}

QTEST_MAIN(TestSlipListWindow)
#include "tst_sliplistwindow.moc"
