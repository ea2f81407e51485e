// The exit slip window: a line from the stock list, a quantity typed in the grid (refused when
// more than is there), F5 storing the slip; closing only through its commands.
#include "platform/db/generators.h"
#include "platform/report/printerdialog.h"
#include "slips/exitslipwindow.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QDateEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

class TestExitSlipWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void stockLineQuantityAndSave();
};

void TestExitSlipWindow::stockLineQuantityAndSave()
{
    TestDatabase database;
    QSqlDatabase db = database.db();
    seedSlipReferences(db);
    QVERIFY(!Query::run(db, QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD, TUTAR) "
                                           "VALUES (1, 7, 'G', '2026-02-01', '01', '01', 1, 50)")));
    QVERIFY(
        !Query::run(db, QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, OLCU, MIKTAR, BFIYAT, KDVOR, KDV) "
                                       "VALUES (1, 1, '150.01.01.01', 'ADET', 10, 5, 20, 10)")));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_TKAYNO"), 10));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_THARNO"), 10));
    db = QSqlDatabase();
    database.close();
    Workstation ws;
    QVERIFY(ws.connect(database));

    ScriptedPrinterDialog printer;
    ExitSlipWindow window(ws.session, printer);
    QString askedUnit;
    window.stockPicker = [&askedUnit](const QString& bkod) -> std::optional<StockPick> {
        askedUnit = bkod;
        StockPick p;
        p.code = QStringLiteral("150.01.01.01");
        p.measure = QStringLiteral("ADET");
        p.quantity = Currency::fromInt(10);
        p.price = Currency::fromInt(5);
        p.vatRate = Currency::fromInt(20);
        return p;
    };
    window.prepare(0);
    window.show();
    static_cast<QDateEdit*>(window.field(QStringLiteral(" Fiş Tarihi")))->setDate(QDate(2026, 4, 2));
    window.stockList();
    QCOMPARE(askedUnit, QStringLiteral("01"));
    QCOMPARE(window.lineModel()->rowCount(), 1);
    QCOMPARE(window.lineModel()->item(0, 4)->text(), QStringLiteral("10"));
    QVERIFY(!window.lineModel()->item(0, 0)->isEditable());
    QVERIFY(window.lineModel()->item(0, 4)->isEditable());
    QCOMPARE(window.lineModel()->item(0, 7)->isEditable(), true); // nobody logged in: the service label

    window.lineModel()->item(0, 4)->setText(QStringLiteral("11"));
    QCOMPARE(ws.messages.shown, QStringList{QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...")});
    QCOMPARE(window.lineModel()->item(0, 4)->text(), QStringLiteral("10"));
    window.lineModel()->item(0, 4)->setText(QStringLiteral("4"));
    QCOMPARE(window.logic().lines().at(0).miktar.toString(), QStringLiteral("4.0000"));

    // The title-bar close is refused before F5.
    window.close();
    QVERIFY(window.isVisible());
    QApplication::setActiveWindow(&window);
    QTest::keyClick(window.grid(), Qt::Key_F5);
    QVERIFY2(!window.isVisible(), qPrintable(ws.messages.shown.join(QLatin1Char('|'))));
    const int kayno = window.result();
    QVERIFY(kayno > 0);
    QSqlDatabase check = database.openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT TUR FROM TISLEM WHERE KAYNO = ?"), {kayno}).toString(),
             QStringLiteral("Ç"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT FISNO FROM TISLEM WHERE KAYNO = ?"), {kayno}).toInt(), 8);
    QCOMPARE(scalar(check, QStringLiteral("SELECT SUM(MIKTAR) FROM TASHAR WHERE KAYNO = ?"), {kayno}).toDouble(), 4.0);
    QCOMPARE(scalar(check, QStringLiteral("SELECT TUTAR FROM TISLEM WHERE KAYNO = ?"), {kayno}).toDouble(), 24.0);
}

QTEST_MAIN(TestExitSlipWindow)
#include "tst_exitslipwindow.moc"
