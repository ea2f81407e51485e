// The slip list window: its filters bound to the logic, the commands of a mode and the export of
// what is shown (the logic and its printout: tst_sliplistlogic).
#include "platform/report/printerdialog.h"
#include "sliplistfixture.h"
#include "slips/sliplistlogic.h"
#include "slips/sliplistwindow.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

class TestSlipListWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { openSlipList(m_db, m_dm, m_messages, m_session); }
    void cleanup()
    {
        m_session.reset();
        m_dm.reset();
        m_db.reset();
    }

    void restrictedUserCannotChangeTheUnit();
    void commandsAndExportOfWhatIsShown();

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
    QVERIFY(!window.filter(3)->isEnabled());
    QCOMPARE(window.filter(3)->currentText(), QStringLiteral("KÜTÜPHANE"));
}

void TestSlipListWindow::commandsAndExportOfWhatIsShown()
{
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    window.prepare(SlipListLogic::Listing);
    QVERIFY(window.commandButton(QStringLiteral("F7-Yazdır"))->isVisibleTo(&window));
    QVERIFY(!window.commandButton(QStringLiteral("F10-Sil"))->isVisibleTo(&window));
    QCOMPARE(window.model()->rowCount(), 4);
    QCOMPARE(window.model()->text(3, 6), QStringLiteral("70,00"));

    QString written;
    window.exportOpener = [&written](const QString& path) {
        written = path;
        return true;
    };
    QCOMPARE(window.exportList().outcome, GridExport::Outcome::Opened);
    XlsxReader book;
    QVERIFY2(book.load(written), qPrintable(book.error()));
    QCOMPARE(book.cell(QStringLiteral("A2")).value,
             QStringLiteral("                           TAŞINIR MAL HAREKETLERİ "));
    QCOMPARE(book.cell(QStringLiteral("G6")).value, QStringLiteral("Fiş Tutarı"));
    QVERIFY(book.cell(QStringLiteral("G7")).isNumber());
    QCOMPARE(book.cell(QStringLiteral("G7")).number(), 100.0);
    QCOMPARE(book.cell(QStringLiteral("G12")).formula, QStringLiteral("SUM(G7:G11)"));
    QVERIFY(book.cell(QStringLiteral("A7")).isText());
    QFile::remove(written);
}

QTEST_MAIN(TestSlipListWindow)
#include "tst_sliplistwindow.moc"
