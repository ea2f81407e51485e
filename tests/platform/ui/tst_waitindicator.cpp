// While a statement of the main transaction waits for a record another connection holds, the
// visible windows are painted again with the busy cursor, and nothing else of the event queue
// runs: no timer or queued call can start an operation in the middle of the waiting one.
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/transactionparameters.h"
#include "platform/ui/waitindicator.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Counts its paintings and the cursor each was made under.
class PaintedWindow : public QWidget {
public:
    int paints = 0;
    QList<Qt::CursorShape> cursors;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        const QCursor* c = QApplication::overrideCursor();
        cursors << (c ? c->shape() : Qt::ArrowCursor);
    }
};

} // namespace

class TestWaitIndicator : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void cleanup()
    {
        WaitIndicator::uninstall();
        TransactionParameters::setLockTimeout(TransactionParameters::defaultLockTimeout);
    }
    void windowsArePaintedWhileAChangeWaits();
};

void TestWaitIndicator::windowsArePaintedWhileAChangeWaits()
{
    TransactionParameters::setLockTimeout(3);
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    t.close();
    DataModule dm;
    QVERIFY(!dm.connect(t.location()));
    QSqlDatabase holder = t.openExtra("holder");
    QVERIFY(holder.transaction());
    QVERIFY(!Query::run(holder, QStringLiteral("UPDATE TANIM SET EMAIL = 'holder@example.org'")));

    PaintedWindow window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    window.paints = 0;
    window.cursors.clear();

    WaitIndicator::install();
    bool timerRan = false;
    QTimer::singleShot(0, &window, [&] { timerRan = true; });
    const DbError e = Query::run(dm.mainConnection(), QStringLiteral("UPDATE TANIM SET EMAIL = 'main@example.org'"));
    QVERIFY2(e.isLockConflict(), qPrintable(e.text()));

    QVERIFY(window.paints > 0);
    QCOMPARE(window.cursors, QList<Qt::CursorShape>(window.paints, Qt::WaitCursor));
    QVERIFY(!timerRan);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QTRY_VERIFY(timerRan);
    QVERIFY(holder.rollback());
    dm.disconnect();
}

QTEST_MAIN(TestWaitIndicator)
#include "tst_waitindicator.moc"
