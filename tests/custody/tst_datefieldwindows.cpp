// Every date field of the slip windows (entry, exit, write-off, transfer) and of the custody
// windows (durable and vehicle documents, their releases) refuses an impossible date as it is
// left and again at F5, the cursor staying on it; nothing is stored and the typed text is never
// turned into another date.
#include "custody/custodydocumentwindow.h"
#include "custody/custodyreleasewindow.h"
#include "custodyfixture.h"
#include "platform/report/printerdialog.h"
#include "platform/ui/fieldfocus.h"
#include "slips/entryslipwindow.h"
#include "slips/exitslipwindow.h"
#include "slips/transferslipwindow.h"
#include "slips/writeoffslipwindow.h"
#include "support/testenvironment.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>

namespace {

// Expected refusal text; each refusal adds one copy to the shown messages, so after Return, Tab
// and F5 the list holds one, two and then three copies.
const QString kRefusal = QStringLiteral("DİKKAT! Geçersiz tarih.");

// What the field shows, whatever kind of field it is.
QString shown(QWidget* field)
{
    // Line edits and spin boxes (QDateEdit is a QAbstractSpinBox) report their own text; any other
    // widget gives an empty string, so the final comparison with "31.02.2026" fails instead of
    // passing silently.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        return spin->text();
    return {};
}

// Selecting the current content first makes the typed digits replace it rather than being inserted
// among it; a widget of any other type is left untouched.
void selectAll(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        spin->selectAll();
}

} // namespace

class TestDateFieldWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { f.close(); }
    void impossibleDateRefused_data();
    void impossibleDateRefused();

private:
    // The window of the row, prepared as its menu entry or list opens it.
    std::unique_ptr<ButtonCloseDialog> open(const QString& window);

    // Reopened and closed around every data row, so each row starts from the rows written in init.
    CustodyFixture f;
    ScriptedPrinterDialog printer;
    // Kayno values of the two documents made in init; the release windows are prepared with them,
    // while every other window is prepared with 0.
    int m_durableDocument = 0;
    int m_vehicleDocument = 0;
};

// Once the fixture records a failure, the moves and assignments are skipped so they do not pile
// further errors on that failure.
void TestDateFieldWindows::init()
{
    f.open();
    if (QTest::currentTestFailed())
        return;
    f.move(QStringLiteral("G"), kCarpet, 12, 4);
    f.move(QStringLiteral("G"), kCar, 31, 1);
    m_durableDocument = f.assign({f.line(kCarpet, 12, 1)}).header.kayno;
    // The "T" argument gives the vehicle document; the first assign call passes no kind and yields
    // the durable document used by "durable release".
    m_vehicleDocument = f.assign({f.line(kCar, 31, 1)}, QStringLiteral("T")).header.kayno;
    // The setup data must commit without error before any window is opened, so the counts taken in
    // the test start from stored rows.
    QVERIFY(!f.ws->dm.commit());
}

// Chooses the window by the row's name; any name not matched by the earlier branches falls through
// to the release window, and only "vehicle release" selects the vehicle kind and its document.
std::unique_ptr<ButtonCloseDialog> TestDateFieldWindows::open(const QString& window)
{
    Session& s = f.session();
    if (window == "entry") {
        auto w = std::make_unique<EntrySlipWindow>(s, printer);
        w->prepare(0);
        return w;
    }
    if (window == "exit") {
        auto w = std::make_unique<ExitSlipWindow>(s, printer);
        w->prepare(0);
        return w;
    }
    if (window == "write-off" || window == "transfer") {
        // TransferSlipWindow is held through a WriteOffSlipWindow pointer, so it derives from it;
        // both share one prepare call.
        std::unique_ptr<WriteOffSlipWindow> w;
        if (window == "transfer")
            w = std::make_unique<TransferSlipWindow>(s, printer);
        else
            w = std::make_unique<WriteOffSlipWindow>(s, printer);
        w->prepare(0);
        return w;
    }
    if (window == "durable custody" || window == "vehicle custody") {
        // "D" opens the durable document window and "T" the vehicle one, the same letter init
        // passes for the vehicle assignment.
        auto w = std::make_unique<CustodyDocumentWindow>(s, window == "durable custody" ? "D" : "T", printer);
        w->prepare(0);
        return w;
    }
    const bool vehicle = window == "vehicle release";
    auto w = std::make_unique<CustodyReleaseWindow>(s, vehicle, printer);
    w->prepare(vehicle ? m_vehicleDocument : m_durableDocument);
    return w;
}

void TestDateFieldWindows::impossibleDateRefused_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    // The slip field names keep their leading space and must match the labels exactly, or field()
    // finds nothing and the QVERIFY on the field fails.
    const QStringList slipDates{" Fiş Tarihi", " Muayene K. Belge Tar.", " Dayandığı Belge Tarihi"};
    for (const QString& window : QStringList{"entry", "write-off", "transfer"})
        for (const QString& field : slipDates)
            QTest::addRow("%s,%s", qPrintable(window), qPrintable(field)) << window << field;
    // Fourteen rows in all: three fields for each of the entry, write-off and transfer windows,
    // then one field for each of the other five windows.
    QTest::newRow("exit, Fiş Tarihi") << "exit"
                                      << " Fiş Tarihi";
    QTest::newRow("durable custody, Fiş Tarihi") << "durable custody"
                                                 << "Fiş Tarihi";
    QTest::newRow("vehicle custody, Fiş Tarihi") << "vehicle custody"
                                                 << "Fiş Tarihi";
    QTest::newRow("durable release, Düşüm Tarihi") << "durable release"
                                                   << "Düşüm Tarihi";
    QTest::newRow("vehicle release, Düşüm Tarihi") << "vehicle release"
                                                   << "Düşüm Tarihi";
}

void TestDateFieldWindows::impossibleDateRefused()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    const std::unique_ptr<ButtonCloseDialog> w = open(window);
    w->show();
    QApplication::setActiveWindow(w.get());
    QWidget* date = nullptr;
    // A transfer window is caught by the WriteOffSlipWindow branch through its base class; an
    // unknown field name leaves date null.
    if (auto* entry = qobject_cast<EntrySlipWindow*>(w.get()))
        date = entry->field(field);
    else if (auto* exit = qobject_cast<ExitSlipWindow*>(w.get()))
        date = exit->field(field);
    else if (auto* writeOff = qobject_cast<WriteOffSlipWindow*>(w.get()))
        date = writeOff->field(field);
    else if (auto* document = qobject_cast<CustodyDocumentWindow*>(w.get()))
        date = document->field(field);
    else if (auto* release = qobject_cast<CustodyReleaseWindow*>(w.get()))
        date = release->field(field);
    QVERIFY(date);
    FieldFocus::reveal(date);
    selectAll(date);
    // Eight digits for day, month and year; February has no 31st, and the check below requires the
    // field to show them as "31.02.2026".
    QTest::keyClicks(date, QStringLiteral("31022026"));
    // Captured before any key that triggers validation, so the later comparison proves the refusal
    // left the text as typed.
    const QString typed = shown(date);
    const int slips = f.value(QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt();
    const int documents = f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt();
    // Cleared after the setup so only refusals raised from here on are counted.
    f.ws->messages.clear();

    QTest::keyClick(date, Qt::Key_Return);
    QCOMPARE(f.ws->messages.shown, QStringList{kRefusal});
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(f.ws->messages.shown, (QStringList{kRefusal, kRefusal}));
    QCOMPARE(QApplication::focusWidget(), date);

    // F5 from elsewhere in the window comes back to the field.
    if (QWidget* next = date->nextInFocusChain(); next && next != date)
        next->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // The window must stay open after F5, since the save is refused.
    QVERIFY(w->isVisible());
    QCOMPARE(f.ws->messages.shown, (QStringList{kRefusal, kRefusal, kRefusal}));
    QCOMPARE(QApplication::focusWidget(), date);
    QCOMPARE(shown(date), typed);
    QCOMPARE(typed, QStringLiteral("31.02.2026"));
    // Unchanged row counts in both tables show that F5 stored neither a slip nor a document.
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt(), slips);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), documents);
    // Closing with F6 must still work while the field holds the refused date.
    QTest::keyClick(date, Qt::Key_F6);
    QVERIFY(!w->isVisible());
}

QTEST_MAIN(TestDateFieldWindows)
#include "tst_datefieldwindows.moc"
