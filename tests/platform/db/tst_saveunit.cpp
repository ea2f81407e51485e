// The save unit: a failed step leaves nothing of its save and keeps the transaction's other work;
// a failed commit says so and leaves the work in the open transaction.
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>

namespace {
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU STARTING WITH 'S-'");
const QString kInsert = QStringLiteral("INSERT INTO OLCU (OLCU) VALUES (?)");

int count(DataModule& dm)
{
    return Query::scalar(dm.mainConnection(), kCount).toInt();
}
} // namespace

class TestSaveUnit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void failedStepLeavesNothing_data();
    void failedStepLeavesNothing();
    void nestedUnitsUndoOnlyTheirOwn();
    void failedCommitKeepsTheTransactionOpen();
};

void TestSaveUnit::failedStepLeavesNothing_data()
{
    QTest::addColumn<int>("failingStep");
    QTest::newRow("first step fails") << 0;
    QTest::newRow("second step fails") << 1;
    QTest::newRow("third step fails") << 2;
    QTest::newRow("no step fails") << -1;
}

void TestSaveUnit::failedStepLeavesNothing()
{
    QFETCH(int, failingStep);
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    t.close();
    DataModule dm;
    QVERIFY(!dm.connect(t.location()));
    // Unsaved work of another window, in the same main transaction.
    QVERIFY(!Query::run(dm.mainConnection(), kInsert, {QStringLiteral("S-OTH")}));

    DbError result;
    {
        SaveUnit unit(dm);
        QVERIFY(!unit.error());
        for (int step = 0; step < 3 && !result; ++step) {
            // A name longer than the column is refused by the database.
            const QString value =
                step == failingStep ? QString(200, QLatin1Char('X')) : QStringLiteral("S-%1").arg(step);
            result = unit.run(kInsert, {value});
        }
        if (!result)
            result = unit.commit();
    }
    QCOMPARE(bool(result), failingStep >= 0);
    QCOMPARE(count(dm), failingStep >= 0 ? 1 : 4);
    QVERIFY(dm.inTransaction());
    // The other window's work is still there to be saved or cancelled.
    QVERIFY(!dm.rollback());
    QCOMPARE(count(dm), failingStep >= 0 ? 0 : 4);
}

void TestSaveUnit::nestedUnitsUndoOnlyTheirOwn()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    t.close();
    DataModule dm;
    QVERIFY(!dm.connect(t.location()));
    {
        SaveUnit outer(dm);
        QVERIFY(!outer.run(kInsert, {QStringLiteral("S-OUT")}));
        {
            SaveUnit inner(dm);
            QVERIFY(!inner.run(kInsert, {QStringLiteral("S-IN")}));
        } // left without success
        outer.release();
    }
    QCOMPARE(count(dm), 1);
}

void TestSaveUnit::failedCommitKeepsTheTransactionOpen()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    // A commit trigger that refuses while a marker row exists stands in for a commit the server
    // refuses (a lost connection, a full disk).
    QSqlDatabase setup = t.db();
    QVERIFY(!Query::run(setup, QStringLiteral("CREATE EXCEPTION E_NO_COMMIT 'commit refused'")));
    QVERIFY(!Query::run(setup, QStringLiteral(R"(
        CREATE TRIGGER TR_NO_COMMIT ON TRANSACTION COMMIT AS
        BEGIN
          IF (EXISTS (SELECT 1 FROM OLCU WHERE OLCU = 'S-REF')) THEN EXCEPTION E_NO_COMMIT;
        END)")));
    t.close();

    DataModule dm;
    QVERIFY(!dm.connect(t.location()));
    DbError result;
    {
        SaveUnit unit(dm);
        QVERIFY(!unit.run(kInsert, {QStringLiteral("S-REF")}));
        QVERIFY(!unit.run(kInsert, {QStringLiteral("S-WRK")}));
        result = unit.commit();
    }
    QVERIFY(result);
    QVERIFY2(result.text().contains(QStringLiteral("commit refused")), qPrintable(result.text()));
    // Still open, still holding the work: the user can correct and save again, or cancel.
    QVERIFY(dm.inTransaction());
    QCOMPARE(count(dm), 2);
    QVERIFY(!Query::run(dm.mainConnection(), QStringLiteral("DELETE FROM OLCU WHERE OLCU = 'S-REF'")));
    QVERIFY(!dm.commit());
    QSqlDatabase other = t.openExtra(QStringLiteral("check"));
    QCOMPARE(Query::scalar(other, kCount).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestSaveUnit)
#include "tst_saveunit.moc"
