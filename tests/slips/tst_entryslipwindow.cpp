// The entry slip window driven by the keyboard alone, as a property officer enters a slip: Enter
// through the header into the grid, a parent code that opens the picker, F3 for the next line's
// code, quantities and prices, F5.
#include "platform/db/transactionparameters.h"
#include "platform/report/printerdialog.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/waitindicator.h"
#include "slipfixture.h"
#include "slips/entryslipgrid.h"
#include "slips/entrysliplinemodel.h"
#include "slips/entryslipwindow.h"
#include "slips/itemcodepickerdialog.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QString kPen = QStringLiteral("150.01.01.04");
const QString kDesk = QStringLiteral("255.01.01.01.01");

// Keys go where the window's focus is, as they would from the keyboard. The offscreen platform
// does not hand activation back to a window when a dialog above it closes (a window manager
// does), so the window is made active first: its function keys are shortcuts of the active window.
void activate(QWidget* window)
{
    if (QApplication::activeWindow() == window)
        return;
    QApplication::setActiveWindow(window);
}

void press(QWidget* window, Qt::Key key)
{
    activate(window);
    QTest::keyClick(window->focusWidget(), key);
}

void type(QWidget* window, const QString& text)
{
    activate(window);
    for (const QChar c : text)
        QTest::keyClick(window->focusWidget(), c.toLatin1());
}
} // namespace

class TestEntrySlipWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();
    void newSlipByKeyboard();
    void closesOnlyByItsCommandsOrAfterAPrint();
    void f7WentStraightToThePreviewWithoutPrinters_data();
    void f7WentStraightToThePreviewWithoutPrinters();
    void enterInTheHeaderMovesOnAndNeverSaves_data();
    void enterInTheHeaderMovesOnAndNeverSaves();
    void impossibleDateIsRefusedAtTheField();
    void refusedCellValue_data();
    void refusedCellValue();
    void windowIsPaintedWhileF5WaitsForAHeldLine();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestEntrySlipWindow::init()
{
    // New slips are dated today, which must lie in the working year.
    openSlipWorkstation(m_db, m_ws);
}

void TestEntrySlipWindow::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

void TestEntrySlipWindow::newSlipByKeyboard()
{
    Workstation& ws = *m_ws;
    ScriptedPrinterDialog printer;
    EntrySlipWindow window(ws.session, printer);

    bool startedOnDate = false;
    int headerSteps = 0;
    bool inGrid = false;
    QString pickerPreset;
    int picks = 0;

    // The item code picker, each time it comes up.
    QTimer pickerHand;
    pickerHand.setInterval(20);
    connect(&pickerHand, &QTimer::timeout, &window, [&] {
        ItemCodePickerDialog* picker = window.itemPicker();
        if (!picker || !picker->isVisible())
            return;
        ++picks;
        if (picks == 1) {
            // Opened by the parent code typed on the first line: walk down to the pen and take it.
            pickerPreset = picker->codeField()->text();
            for (int i = 0; i < 10 && picker->grid()->currentIndex().data().toString() != kPen; ++i)
                QTest::keyClick(picker->grid(), Qt::Key_Down);
            QTest::keyClick(picker->grid(), Qt::Key_Return);
        } else {
            // Opened by F3 on the second line: type the code into the code box, then Enter.
            picker->codeField()->setFocus();
            QTest::keyClicks(picker->codeField(), kDesk);
            QTest::keyClick(picker->codeField(), Qt::Key_Return);
        }
    });

    QTimer typist;
    typist.setInterval(20);
    connect(&typist, &QTimer::timeout, &window, [&] {
        if (!window.isVisible())
            return;
        typist.stop();
        activate(&window);
        startedOnDate = window.focusWidget() == window.field(QStringLiteral(" Fiş Tarihi"));
        while (window.focusWidget() != window.grid() && headerSteps < 20) {
            press(&window, Qt::Key_Return);
            ++headerSteps;
        }
        inGrid = window.focusWidget() == window.grid();
        // Line 1: a parent code brings the picker up filtered by it.
        type(&window, QStringLiteral("150.01.01"));
        press(&window, Qt::Key_Return); // → measure
        press(&window, Qt::Key_Return); // → quantity
        type(&window, QStringLiteral("3"));
        press(&window, Qt::Key_Return);          // → unit price
        type(&window, QStringLiteral("10.555")); // the keypad's "." types the decimal comma
        press(&window, Qt::Key_Return);
        // Line 2: a new line, its code from the picker by F3.
        press(&window, Qt::Key_Down);
        press(&window, Qt::Key_F3);     // → registry number (a durable line)
        press(&window, Qt::Key_Return); // → measure
        press(&window, Qt::Key_Return); // → quantity
        type(&window, QStringLiteral("2"));
        press(&window, Qt::Key_Tab); // → unit price
        type(&window, QStringLiteral("250"));
        press(&window, Qt::Key_F5);
    });
    pickerHand.start();
    typist.start();
    const int kayno = window.run(0);

    QVERIFY(startedOnDate);
    // Date, two document dates and numbers, kind, counterpart, unit, explanation: nine steps.
    QCOMPARE(headerSteps, 9);
    QVERIFY(inGrid);
    QCOMPARE(picks, 2);
    QCOMPARE(pickerPreset, QStringLiteral("150.01.01"));
    QCOMPARE(ws.messages.shown, QStringList{QStringLiteral("DİKKAT! Detay Hesap için İşlem Yapmalısınız..")});
    QVERIFY(kayno > 0);
    QVERIFY(!window.isVisible());

    // Saved and committed: another connection sees it.
    QSqlDatabase other = m_db->openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(other, "SELECT FISNO FROM TISLEM WHERE KAYNO = ?", {kayno}).toInt(), 1);
    QCOMPARE(scalar(other, "SELECT TUR FROM TISLEM WHERE KAYNO = ?", {kayno}).toString(), QStringLiteral("G"));
    // 3 × 10.555 + VAT 6.33 (20 %) + 2 × 250 + VAT 100.
    QCOMPARE(scalar(other, "SELECT TUTAR FROM TISLEM WHERE KAYNO = ?", {kayno}).toDouble(), 637.995);
    QSqlQuery q(other);
    QVERIFY_SQL(
        q, q.prepare("SELECT HESKOD, OLCU, MIKTAR, BFIYAT, KDV, SICIL FROM TASHAR WHERE KAYNO = ? ORDER BY HARNO"));
    q.addBindValue(kayno);
    QVERIFY_SQL(q, q.exec());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), kPen);
    QCOMPARE(q.value(1).toString(), QStringLiteral("ADET"));
    QCOMPARE(q.value(2).toDouble(), 3.0);
    QCOMPARE(q.value(3).toDouble(), 10.555);
    QCOMPARE(q.value(4).toDouble(), 6.33);
    QCOMPARE(q.value(5).toInt(), 0);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), kDesk);
    QCOMPARE(q.value(2).toDouble(), 2.0);
    QCOMPARE(q.value(3).toDouble(), 250.0);
    QCOMPARE(q.value(4).toDouble(), 100.0);
    QVERIFY(q.value(5).toInt() > 0);
    QVERIFY(!q.next());
}

void TestEntrySlipWindow::closesOnlyByItsCommandsOrAfterAPrint()
{
    QTemporaryDir dir;
    ScriptedPrinterDialog printer(dir.filePath(QStringLiteral("slip.pdf")));
    EntrySlipWindow window(m_ws->session, printer);
    int previews = 0;
    window.setPreviewHandler([&previews](ReportPreview&) { ++previews; });
    m_ws->session.tanim.oniz = QStringLiteral("E");
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(!window.close());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());

    EntrySlipLogic& logic = window.logic();
    const int row = logic.appendLine();
    QCOMPARE(logic.typeCode(row, kPen), EntrySlipLogic::CodeResult::Taken);
    logic.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(2));
    logic.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(5));
    window.lineModel()->refresh();
    QTest::keyClick(&window, Qt::Key_F7);
    QCOMPARE(previews, 1);
    QCOMPARE(qobject_cast<QLineEdit*>(window.field(QStringLiteral(" Fiş Numarası")))->text(), QStringLiteral("1"));
    QVERIFY(window.isVisible());

    // After the print the close button closes, neither committing nor rolling back.
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), logic.header().kayno());
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT COUNT(*) FROM TISLEM").toInt(), 1);
    QCOMPARE(scalar(m_db->openExtra(QStringLiteral("other")), "SELECT COUNT(*) FROM TISLEM").toInt(), 0);
}

// F7 shows the printer dialog first, with or without installed printers (the dialog can always
// print into a PDF file); then the preview switch decides between preview and printing.
void TestEntrySlipWindow::f7WentStraightToThePreviewWithoutPrinters_data()
{
    QTest::addColumn<bool>("printers");
    QTest::addColumn<QString>("oniz");
    QTest::addColumn<int>("answer"); // copies; 0 cancels the dialog
    QTest::addColumn<int>("previews");
    QTest::addColumn<bool>("printed");
    QTest::newRow("no printers, preview") << false << "E" << 2 << 1 << false;
    QTest::newRow("no printers, print") << false << "H" << 1 << 0 << true;
    QTest::newRow("no printers, dialog cancelled") << false << "E" << 0 << 0 << false;
    QTest::newRow("printers, print") << true << "H" << 3 << 0 << true;
    QTest::newRow("printers, dialog cancelled") << true << "H" << 0 << 0 << false;
}

void TestEntrySlipWindow::f7WentStraightToThePreviewWithoutPrinters()
{
    QFETCH(bool, printers);
    QFETCH(QString, oniz);
    QFETCH(int, answer);
    QFETCH(int, previews);
    QFETCH(bool, printed);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("slip.pdf"));
    ScriptedPrinterDialog printer(file, printers);
    printer.answers = {answer};
    EntrySlipWindow window(m_ws->session, printer);
    int shown = 0;
    window.setPreviewHandler([&shown](ReportPreview&) { ++shown; });
    m_ws->session.tanim.oniz = oniz;
    window.prepare(0);
    window.show();
    QApplication::setActiveWindow(&window);
    EntrySlipLogic& logic = window.logic();
    const int row = logic.appendLine();
    QCOMPARE(logic.typeCode(row, kPen), EntrySlipLogic::CodeResult::Taken);
    logic.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(2));
    logic.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(5));
    window.lineModel()->refresh();
    m_ws->messages.clear();

    QTest::keyClick(&window, Qt::Key_F7);
    QCOMPARE(printer.asked, 1);
    QCOMPARE(shown, previews);
    QCOMPARE(QFile::exists(file), printed);
    QVERIFY2(m_ws->messages.shown.isEmpty(), qPrintable(m_ws->messages.shown.join(QLatin1Char('\n'))));
    QVERIFY(m_ws->messages.prompts.isEmpty()); // no PDF file prompt instead of the dialog
    // A cancelled dialog stores nothing: the slip keeps no number.
    QCOMPARE(logic.store().mode(), answer > 0 ? 1 : 0);
    window.logic().cancel();
}

void TestEntrySlipWindow::enterInTheHeaderMovesOnAndNeverSaves_data()
{
    QTest::addColumn<QString>("caption");
    for (const char* caption :
         {" Fiş Tarihi", " Muayene K. Belge Tar.", " Muayene K. Belge Say.", " Dayandığı Belge Tarihi",
          " Dayandığı Belge Sayısı", " İşlem Çeşidi", " Nereden Geldiği", " Harcama Birimi", " Açıklama"})
        QTest::newRow(caption) << QString::fromUtf8(caption);
}

void TestEntrySlipWindow::enterInTheHeaderMovesOnAndNeverSaves()
{
    QFETCH(QString, caption);
    ScriptedPrinterDialog printer;
    EntrySlipWindow window(m_ws->session, printer);
    window.prepare(0);
    window.show();
    activate(&window);
    QWidget* field = window.field(caption);
    QVERIFY(field);
    field->setFocus();
    QVERIFY(field->hasFocus());
    press(&window, Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(m_ws->messages.shown, QStringList{});
    QVERIFY2(!field->hasFocus(), "Enter stays in the field");
    QSqlDatabase check = m_db->openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt(), 0);
    window.cancel();
}

// Regression: 31.02.2026 was taken, and the save then complained about the working year.
void TestEntrySlipWindow::impossibleDateIsRefusedAtTheField()
{
    ScriptedPrinterDialog printer;
    EntrySlipWindow window(m_ws->session, printer);
    window.prepare(0);
    window.show();
    activate(&window);
    auto* date = static_cast<QLineEdit*>(window.field(QStringLiteral(" Fiş Tarihi")));
    QVERIFY(date->hasFocus());
    date->selectAll();
    type(&window, QStringLiteral("31022026"));
    QCOMPARE(date->text(), QStringLiteral("31.02.2026"));
    press(&window, Qt::Key_Return);
    QCOMPARE(m_ws->messages.shown, QStringList{QStringLiteral("DİKKAT! Geçersiz tarih.")});
    QVERIFY(date->hasFocus());
    press(&window, Qt::Key_F5);
    QVERIFY(window.isVisible());
    QCOMPARE(m_ws->messages.shown,
             (QStringList{QStringLiteral("DİKKAT! Geçersiz tarih."), QStringLiteral("DİKKAT! Geçersiz tarih.")}));
    QVERIFY(date->hasFocus());
    QSqlDatabase check = m_db->openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt(), 0);
    window.cancel();
}

void TestEntrySlipWindow::refusedCellValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative quantity") << int(EntrySlipLineModel::Quantity) << "-5"
                                       << "DİKKAT! Miktar sıfırdan büyük olmalıdır.";
    QTest::newRow("negative price") << int(EntrySlipLineModel::Price) << "-10"
                                    << "DİKKAT! Fiyat ve iskonto eksi olamaz.";
    QTest::newRow("negative discount") << int(EntrySlipLineModel::Discount) << "-1"
                                       << "DİKKAT! Fiyat ve iskonto eksi olamaz.";
}

// Regression: a line of 5 at -10.00 was saved. The refused value leaves the cell as it was and
// the cursor on it; F5 then stores nothing while the line has no positive quantity.
void TestEntrySlipWindow::refusedCellValue()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ScriptedPrinterDialog printer;
    EntrySlipWindow window(m_ws->session, printer);
    window.prepare(0);
    window.show();
    activate(&window);
    window.grid()->setFocus();
    press(&window, Qt::Key_Insert); // a new line, as Down on the last line gives
    type(&window, kPen);
    press(&window, Qt::Key_Return); // → measure
    press(&window, Qt::Key_Return); // → quantity
    type(&window, QStringLiteral("5"));
    press(&window, Qt::Key_Return); // → price
    type(&window, QStringLiteral("10"));
    press(&window, Qt::Key_Return);
    QCOMPARE(m_ws->messages.shown, QStringList{});
    const QModelIndex cell = window.grid()->model()->index(0, column);
    const QString before = cell.data().toString();
    window.grid()->setCurrentIndex(cell);
    type(&window, typed);
    press(&window, Qt::Key_Return);
    QCOMPARE(m_ws->messages.shown, QStringList{message});
    QCOMPARE(cell.data().toString(), before);
    QCOMPARE(window.grid()->currentIndex(), cell);
    QCOMPARE(window.focusWidget(), window.grid());
    // Letters have no place in a number cell.
    type(&window, QStringLiteral("a"));
    QCOMPARE(m_ws->messages.shown.last(), QStringLiteral("DİKKAT! Bu alana yalnız sayı girilebilir."));
    press(&window, Qt::Key_Escape);
    QCOMPARE(cell.data().toString(), before);
    window.cancel();
}

namespace {
// Counts the paintings of one window and its parts, with the cursor each was made under.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    QList<Qt::CursorShape> cursors;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == m_window || m_window->isAncestorOf(widget))) {
            const QCursor* c = QApplication::overrideCursor();
            cursors << (c ? c->shape() : Qt::ArrowCursor);
        }
        return false;
    }

private:
    QWidget* m_window;
};
} // namespace

// F5 on a slip whose line another workstation holds: while the save waits for the line the window
// is painted again under the busy cursor; then it says that the slip is being saved elsewhere.
void TestEntrySlipWindow::windowIsPaintedWhileF5WaitsForAHeldLine()
{
    TransactionParameters::setLockTimeout(2);
    int kayno = 0;
    {
        EntrySlipLogic slip(m_ws->session);
        QVERIFY(!slip.prepare(0));
        const int row = slip.appendLine();
        QCOMPARE(slip.typeCode(row, kDesk), EntrySlipLogic::CodeResult::Taken);
        slip.setMeasure(row, QStringLiteral("ADET"));
        slip.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(2));
        slip.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(10));
        QVERIFY(slip.save());
        kayno = slip.header().kayno();
    }
    QSqlDatabase other = m_db->openExtra("other");
    QVERIFY(other.transaction());
    QVERIFY(!Query::run(other, QStringLiteral("UPDATE TASHAR SET MIKTAR = 9 WHERE KAYNO = ?"), {kayno}));

    ScriptedPrinterDialog printer;
    EntrySlipWindow window(m_ws->session, printer);
    window.prepare(1, kayno);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    window.logic().setNumber(0, EntrySlipLogic::Field::Quantity, Currency::fromInt(3));
    m_ws->messages.clear();
    WaitIndicator::install();
    PaintWatch watch(&window);
    press(&window, Qt::Key_F5);
    WaitIndicator::uninstall();
    TransactionParameters::setLockTimeout(TransactionParameters::defaultLockTimeout);

    QVERIFY(window.isVisible());
    QCOMPARE(m_ws->messages.shown,
             QStringList{QStringLiteral("DİKKAT! Bu fiş şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz "
                                        "henüz kaydedilmedi; biraz sonra tekrar deneyiniz.")});
    QVERIFY(!watch.cursors.isEmpty());
    QCOMPARE(watch.cursors, QList<Qt::CursorShape>(watch.cursors.size(), Qt::WaitCursor));
    QVERIFY(other.rollback());
    window.cancel();
}

QTEST_MAIN(TestEntrySlipWindow)
#include "tst_entryslipwindow.moc"
