// The exit slip window: a line from the stock list, a quantity typed in the grid (refused when
// more than is there), F5 storing the slip; closing only through its commands. A slip of several
// lines built from the keyboard alone; Enter in the header never saves; negative and non-numeric
// amounts refused at the cell.
#include "platform/db/generators.h"
#include "platform/report/printerdialog.h"
#include "platform/ui/datefield.h"
#include "platform/ui/linegridmodel.h"
#include "slips/exitslipgrid.h"
#include "slips/exitslipwindow.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

class TestExitSlipWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void stockLineQuantityAndSave();
    void threeLinesFromTheStockListByKeyboard();
    void enterInTheHeaderMovesOnAndNeverSaves_data();
    void enterInTheHeaderMovesOnAndNeverSaves();
    void refusedCellValue_data();
    void refusedCellValue();
};

namespace {
const QString kPaper = QStringLiteral("150.01.01.01");
const QString kPen = QStringLiteral("150.01.01.04");

// Stock of two consumables entered on one entry slip, and a workstation over it.
void stockedWorkstation(TestDatabase& database, std::unique_ptr<Workstation>& ws)
{
    QSqlDatabase db = database.db();
    seedSlipReferences(db);
    QVERIFY(!Query::run(db, QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD, TUTAR) "
                                           "VALUES (1, 7, 'G', '2026-02-01', '01', '01', 1, 150)")));
    QVERIFY(
        !Query::run(db, QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, OLCU, MIKTAR, BFIYAT, KDVOR, KDV) "
                                       "VALUES (1, 1, '150.01.01.01', 'ADET', 10, 5, 20, 10)")));
    QVERIFY(
        !Query::run(db, QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, OLCU, MIKTAR, BFIYAT, KDVOR, KDV) "
                                       "VALUES (1, 2, '150.01.01.04', 'ADET', 20, 5, 20, 20)")));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_TKAYNO"), 10));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_THARNO"), 10));
    db = QSqlDatabase();
    database.close();
    ws = std::make_unique<Workstation>();
    QVERIFY(ws->connect(database));
}

StockPick pick(const QString& code, int quantity)
{
    StockPick p;
    p.code = code;
    p.measure = QStringLiteral("ADET");
    p.quantity = Currency::fromInt(quantity);
    p.price = Currency::fromInt(5);
    p.vatRate = Currency::fromInt(20);
    return p;
}

void press(QWidget* window, int key)
{
    QApplication::setActiveWindow(window);
    QTest::keyClick(window->focusWidget(), Qt::Key(key));
}

void type(QWidget* window, const QString& text)
{
    QApplication::setActiveWindow(window);
    for (const QChar c : text)
        QTest::keyClick(window->focusWidget(), c.toLatin1());
}
} // namespace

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
    static_cast<DateField*>(window.field(QStringLiteral(" Fiş Tarihi")))->setDate(QDate(2026, 4, 2));
    window.stockList();
    QCOMPARE(askedUnit, QStringLiteral("01"));
    QCOMPARE(window.lineModel()->rowCount(), 1);
    QCOMPARE(window.lineModel()->index(0, 4).data().toString(), QStringLiteral("10"));
    QVERIFY(!bool(window.lineModel()->index(0, 0).flags() & Qt::ItemIsEditable));
    QVERIFY(bool(window.lineModel()->index(0, 4).flags() & Qt::ItemIsEditable));
    QCOMPARE(bool(window.lineModel()->index(0, 7).flags() & Qt::ItemIsEditable),
             true); // nobody logged in: the service label

    window.lineModel()->setData(window.lineModel()->index(0, 4), QStringLiteral("11"));
    QCOMPARE(ws.messages.shown, QStringList{QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...")});
    QCOMPARE(window.lineModel()->index(0, 4).data().toString(), QStringLiteral("10"));
    window.lineModel()->setData(window.lineModel()->index(0, 4), QStringLiteral("4"));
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

// Regression: the stock list only ever filled the one current line, and nothing in the grid
// added another. F3 fills an empty line or adds one; Down, Insert and Enter past the last cell add
// an empty line for it; F5 stores the three lines. Each line shows its item's name.
void TestExitSlipWindow::threeLinesFromTheStockListByKeyboard()
{
    TestDatabase database;
    std::unique_ptr<Workstation> ws;
    stockedWorkstation(database, ws);
    if (QTest::currentTestFailed())
        return;
    ScriptedPrinterDialog printer;
    ExitSlipWindow window(ws->session, printer);
    QList<StockPick> picks = {pick(kPaper, 3), pick(kPen, 4), pick(kPen, 5)};
    window.stockPicker = [&picks](const QString&) -> std::optional<StockPick> {
        if (picks.isEmpty())
            return std::nullopt;
        return picks.takeFirst();
    };
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(window.field(QStringLiteral(" Fiş Tarihi"))->hasFocus());

    press(&window, Qt::Key_F3); // line 1: the empty slip gets its first line
    QCOMPARE(window.lineModel()->rowCount(), 1);
    QCOMPARE(window.focusWidget(), window.grid());
    QCOMPARE(window.grid()->currentIndex().column(), 4); // on the quantity
    press(&window, Qt::Key_F3);                          // line 2: the current line is filled, so one is added
    QCOMPARE(window.lineModel()->rowCount(), 2);
    press(&window, Qt::Key_Down); // an empty third line
    QCOMPARE(window.lineModel()->rowCount(), 3);
    QCOMPARE(window.grid()->currentIndex().row(), 2);
    press(&window, Qt::Key_Insert); // the empty line is reused, not doubled
    QCOMPARE(window.lineModel()->rowCount(), 3);
    press(&window, Qt::Key_F3); // fills the empty line
    QCOMPARE(window.lineModel()->rowCount(), 3);
    QCOMPARE(window.logic().lines().at(2).miktar.toString(), QStringLiteral("5.0000"));

    // Enter walks the editable cells of the last line, then asks for a new one; it never saves.
    for (int i = 0; i < 5 && window.lineModel()->rowCount() == 3; ++i)
        press(&window, Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(window.lineModel()->rowCount(), 4);
    QVERIFY(window.logic().lines().at(3).heskod.isEmpty());

    // Quantity typed on line 2 by the keyboard.
    press(&window, Qt::Key_Up);
    press(&window, Qt::Key_Up);
    window.grid()->setCurrentIndex(window.lineModel()->index(1, 4));
    type(&window, QStringLiteral("2"));
    press(&window, Qt::Key_Return);
    QCOMPARE(window.logic().lines().at(1).miktar.toString(), QStringLiteral("2.0000"));

    const QString paperName =
        scalar(ws->dm.mainConnection(), QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = ?"), {kPaper}).toString();
    QVERIFY(!paperName.isEmpty());
    QCOMPARE(window.lineModel()->index(0, 2).data().toString(), paperName);

    press(&window, Qt::Key_F5);
    QVERIFY2(!window.isVisible(), qPrintable(ws->messages.shown.join(QLatin1Char('|'))));
    QCOMPARE(ws->messages.shown, QStringList{});
    const int kayno = window.result();
    QSqlDatabase check = database.openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE KAYNO = ?"), {kayno}).toInt(), 3);
    QCOMPARE(scalar(check, QStringLiteral("SELECT SUM(MIKTAR) FROM TASHAR WHERE KAYNO = ?"), {kayno}).toDouble(), 10.0);

    // Reopened, the slip shows the names again.
    ExitSlipWindow again(ws->session, printer);
    again.prepare(1, kayno);
    QCOMPARE(again.lineModel()->rowCount(), 3);
    QCOMPARE(again.lineModel()->index(0, 2).data().toString(), paperName);
    again.cancel();
}

void TestExitSlipWindow::enterInTheHeaderMovesOnAndNeverSaves_data()
{
    QTest::addColumn<QString>("caption");
    for (const char* caption : {" Fiş Tarihi", " İşlem Çeşidi", " Harcama Birimi", " Ambar", " Verildiği Birim",
                                " İgili TCK Numarası", " Kişi Adı Soyadı", " Açıklama"})
        QTest::newRow(caption) << QString::fromUtf8(caption);
}

// Regression: Enter pressed the default button: "Fiş Hareketi Girmelisiniz." on an empty slip, and
// with a line the slip was saved and closed.
void TestExitSlipWindow::enterInTheHeaderMovesOnAndNeverSaves()
{
    QFETCH(QString, caption);
    TestDatabase database;
    std::unique_ptr<Workstation> ws;
    stockedWorkstation(database, ws);
    if (QTest::currentTestFailed())
        return;
    ScriptedPrinterDialog printer;
    ExitSlipWindow window(ws->session, printer);
    window.stockPicker = [](const QString&) -> std::optional<StockPick> { return pick(kPaper, 3); };
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    for (bool withLine : {false, true}) {
        if (withLine)
            window.stockList();
        QWidget* field = window.field(caption);
        QVERIFY(field);
        field->setFocus();
        QVERIFY(field->hasFocus());
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(ws->messages.shown, QStringList{});
        QVERIFY2(!field->hasFocus(), "Enter stays in the field");
    }
    QSqlDatabase check = database.openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT COUNT(*) FROM TISLEM WHERE TUR = 'Ç'")).toInt(), 0);
}

void TestExitSlipWindow::refusedCellValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("staysOnCell"); // a letter never reaches the cell: Enter goes on
    QTest::newRow("negative quantity") << 4 << "-5"
                                       << "DİKKAT! Miktar sıfırdan büyük olmalıdır." << true;
    QTest::newRow("zero quantity") << 4 << "0"
                                   << "DİKKAT! Miktar sıfırdan büyük olmalıdır." << true;
    QTest::newRow("negative discount") << 8 << "-1"
                                       << "DİKKAT! Fiyat ve iskonto eksi olamaz." << true;
    QTest::newRow("letter in the quantity") << 4 << "x"
                                            << "DİKKAT! Bu alana yalnız sayı girilebilir." << false;
}

// Regression: the exit grid took -5. A refused value leaves the cell as it was, the cursor on it,
// and the slip saves with the old value.
void TestExitSlipWindow::refusedCellValue()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, staysOnCell);
    TestDatabase database;
    std::unique_ptr<Workstation> ws;
    stockedWorkstation(database, ws);
    if (QTest::currentTestFailed())
        return;
    ScriptedPrinterDialog printer;
    ExitSlipWindow window(ws->session, printer);
    window.stockPicker = [](const QString&) -> std::optional<StockPick> { return pick(kPaper, 3); };
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    press(&window, Qt::Key_F3);
    const QString before = window.lineModel()->index(0, column).data().toString();
    window.grid()->setCurrentIndex(window.lineModel()->index(0, column));
    type(&window, typed);
    press(&window, Qt::Key_Return);
    QCOMPARE(ws->messages.shown, QStringList{message});
    QCOMPARE(window.lineModel()->index(0, column).data().toString(), before);
    if (staysOnCell)
        QCOMPARE(window.grid()->currentIndex(), window.lineModel()->index(0, column));
    QCOMPARE(window.focusWidget(), window.grid());
    press(&window, Qt::Key_F5);
    QVERIFY(!window.isVisible());
    QSqlDatabase check = database.openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT MIKTAR FROM TASHAR WHERE KAYNO = ?"), {window.result()}).toDouble(),
             3.0);
}

QTEST_MAIN(TestExitSlipWindow)
#include "tst_exitslipwindow.moc"
