// Every transaction the QIBASE driver starts waits for a locked record only as long as the lock
// timeout, and a record another transaction holds comes back as a lock conflict (SQLCODE -913).
// The data module's main transaction reads what others committed and takes a record as soon as
// its holder has committed.
#include "platform/db/datamodule.h"
#include "platform/db/dberror.h"
#include "platform/db/transactionparameters.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>

namespace {

// Reads the lock timeout and isolation mode of the transaction the statement itself runs in, so
// each test checks what the driver actually gave that transaction rather than what was asked for.
const char* const kOwnTransaction = R"(
    SELECT MON$LOCK_TIMEOUT, MON$ISOLATION_MODE FROM MON$TRANSACTIONS
    WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION)";

// Has no WHERE clause and so changes every row of TANIM; two transactions running it contend for
// the same records, which is how the tests bring about a lock conflict.
const char* const kChangeSettingsRow = R"(
    UPDATE TANIM SET EMAIL = ?)";

constexpr int kConcurrency = 1;          // MON$ISOLATION_MODE of a snapshot transaction
constexpr int kReadCommittedVersion = 2; // of a read-committed transaction with record versions

// Binds the values to positions 0, 1, ... in list order and reports the outcome only through
// DbError::fromQuery, so callers test the returned error, which is false on success, rather than a
// bool.
DbError run(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    q.exec();
    return DbError::fromQuery(q);
}

} // namespace

class TestTransactionParameters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    // setLockTimeout is static and is read by transactions started later, so without this reset a
    // test that lowers it would change the transactions of every test after it.
    void cleanup() { TransactionParameters::setLockTimeout(5); }

    void fiveSecondsUnlessSet();
    void everyTransactionCarriesTheTimeout_data();
    void everyTransactionCarriesTheTimeout();
    void heldRecordIsALockConflict_data();
    void heldRecordIsALockConflict();
    void mainTransactionReadsWhatOthersCommitted();
    void mainTransactionTakesARecordOnceItsHolderCommitted_data();
    void mainTransactionTakesARecordOnceItsHolderCommitted();
};

void TestTransactionParameters::fiveSecondsUnlessSet()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    // Checked before anything sets it. The connection TestDatabase opened must already carry five
    // seconds, and a positive startedTransactions count shows that its transaction was started
    // through these parameters.
    QCOMPARE(TransactionParameters::lockTimeout(), 5);
    QSqlQuery q(t.db());
    QVERIFY_SQL(q, q.exec(QString::fromUtf8(kOwnTransaction)) && q.next());
    QCOMPARE(q.value(0).toInt(), 5);
    QVERIFY(TransactionParameters::startedTransactions() > 0);
}

void TestTransactionParameters::everyTransactionCarriesTheTimeout_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("explicitTransaction");
    QTest::addColumn<int>("timeout"); // MON$LOCK_TIMEOUT; -1 waits without end
    QTest::newRow("long transaction") << 2 << true << 2;
    // Without db.transaction() the SELECT runs in a transaction started for that statement alone;
    // this row shows that such transactions get the timeout too.
    QTest::newRow("statement in a transaction of its own") << 2 << false << 2;
    QTest::newRow("0 keeps Firebird's default") << 0 << true << -1;
    QTest::newRow("0, statement on its own") << 0 << false << -1;
}

void TestTransactionParameters::everyTransactionCarriesTheTimeout()
{
    QFETCH(int, seconds);
    QFETCH(bool, explicitTransaction);
    QFETCH(int, timeout);
    TransactionParameters::setLockTimeout(seconds);
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    QSqlDatabase db = t.db();
    if (explicitTransaction)
        QVERIFY(db.transaction());
    {
        QSqlQuery q(db);
        QVERIFY_SQL(q, q.exec(QString::fromUtf8(kOwnTransaction)) && q.next());
        QCOMPARE(q.value(0).toInt(), timeout);
        // Explicit or per-statement, every transaction opened directly is expected to be a
        // snapshot transaction.
        QCOMPARE(q.value(1).toInt(), kConcurrency);
    }
    if (explicitTransaction)
        QVERIFY(db.rollback());
}

void TestTransactionParameters::heldRecordIsALockConflict_data()
{
    QTest::addColumn<bool>("holderCommits");
    QTest::newRow("the holder has not committed: the wait runs out") << false;
    QTest::newRow("the holder committed after the other began") << true;
}

void TestTransactionParameters::heldRecordIsALockConflict()
{
    QFETCH(bool, holderCommits);
    // One second keeps the row where the holder never commits short: the other update gives up
    // after about a second instead of blocking.
    TransactionParameters::setLockTimeout(1);
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    QSqlDatabase holder = t.db();
    QSqlDatabase other = t.openExtra("other");
    QVERIFY(holder.transaction());
    // Both transactions begin before the holder's update, so in the committing row the other's
    // snapshot predates the commit; that is why a commit still ends in a conflict rather than
    // letting the update through.
    QVERIFY(other.transaction());
    {
        // Checked first: without the timeout the update below would wait without end.
        QSqlQuery q(other);
        QVERIFY_SQL(q, q.exec(QString::fromUtf8(kOwnTransaction)) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    QVERIFY(!run(holder, QString::fromUtf8(kChangeSettingsRow), {QStringLiteral("holder@example.org")}));
    if (holderCommits)
        QVERIFY(holder.commit());
    // Either the wait runs out with the holder still open, or the holder committed a version the
    // other's snapshot cannot see; both are expected to report the same lock conflict.
    const DbError e = run(other, QString::fromUtf8(kChangeSettingsRow), {QStringLiteral("other@example.org")});
    QVERIFY2(e.isLockConflict(), qPrintable(e.text()));
    QCOMPARE(e.code, -913);
    // The other transaction is still usable and still sees the row as it began.
    QSqlQuery q(other);
    QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT COALESCE(EMAIL, '') FROM TANIM")) && q.next());
    QVERIFY(q.value(0).toString() != QStringLiteral("other@example.org"));
    // Releases the open statement before the transaction it runs in is rolled back.
    q.finish();
    QVERIFY(other.rollback());
    // In the non-committing row the holder commits only now, after the other gave up, so the check
    // below sees the holder's value in both rows.
    if (!holderCommits)
        QVERIFY(holder.commit());
    // A fresh connection sees only committed data, showing that the holder's write stayed and the
    // other's never happened.
    QSqlQuery check(t.openExtra("check"));
    QVERIFY_SQL(check, check.exec(QStringLiteral("SELECT EMAIL FROM TANIM")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("holder@example.org"));
}

void TestTransactionParameters::mainTransactionReadsWhatOthersCommitted()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    t.close();
    DataModule dm;
    QVERIFY(!dm.connect(t.location()));
    QSqlDatabase other = t.openExtra("other");
    {
        QSqlQuery q(dm.mainConnection());
        QVERIFY_SQL(q, q.exec(QString::fromUtf8(kOwnTransaction)) && q.next());
        // Unlike the snapshot transactions of connections opened directly, the main transaction is
        // read-committed with record versions, which is why it sees the other connection's later
        // commit below.
        QCOMPARE(q.value(1).toInt(), kReadCommittedVersion);
        QCOMPARE(q.value(0).toInt(), 1); // the wait is taken a second at a time
    }
    // Committed after the main transaction began, and seen by its next statement.
    QVERIFY(!run(other, QString::fromUtf8(kChangeSettingsRow), {QStringLiteral("other@example.org")}));
    QSqlQuery q(dm.mainConnection());
    QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT EMAIL FROM TANIM")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("other@example.org"));
    q.finish();
    dm.disconnect();
}

void TestTransactionParameters::mainTransactionTakesARecordOnceItsHolderCommitted_data()
{
    QTest::addColumn<QString>("holder"); // what the holder does
    QTest::addColumn<bool>("changed");   // the main transaction's change goes through
    QTest::newRow("committed before the change") << "commits before" << true;
    QTest::newRow("commits while the change waits") << "commits while waiting" << true;
    QTest::newRow("rolls back while the change waits") << "rolls back while waiting" << true;
    QTest::newRow("keeps it to the end of the wait") << "keeps it" << false;
}

void TestTransactionParameters::mainTransactionTakesARecordOnceItsHolderCommitted()
{
    QFETCH(QString, holder);
    QFETCH(bool, changed);
    // In the "keeps it" row the main change waits all three seconds, and the handler is told each
    // stage of that wait.
    TransactionParameters::setLockTimeout(3);
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    t.close();
    DataModule dm;
    QVERIFY(!dm.connect(t.location()));
    QSqlDatabase other = t.openExtra("other");
    QVERIFY(other.transaction());
    // The holder's uncommitted update takes the rows, so the main transaction's update below must
    // wait for it unless it committed first.
    QVERIFY(!run(other, QString::fromUtf8(kChangeSettingsRow), {QStringLiteral("holder@example.org")}));
    if (holder == QLatin1String("commits before"))
        QVERIFY(other.commit());
    // The holder ends at the first slice of the wait; every wait is told from its beginning to
    // its end.
    QStringList told;
    // Called while the main connection's update is waiting. Ending the holder from inside the
    // Begins call is what lets the waiting update go through in the two middle rows.
    TransactionParameters::setWaitHandler([&](TransactionParameters::Wait stage) {
        told << (stage == TransactionParameters::Wait::Begins   ? QStringLiteral("begins")
                 : stage == TransactionParameters::Wait::GoesOn ? QStringLiteral("goes on")
                                                                : QStringLiteral("ends"));
        if (stage != TransactionParameters::Wait::Begins)
            return;
        if (holder == QLatin1String("commits while waiting"))
            QVERIFY(other.commit());
        else if (holder == QLatin1String("rolls back while waiting"))
            QVERIFY(other.rollback());
    });
    const DbError e =
        run(dm.mainConnection(), QString::fromUtf8(kChangeSettingsRow), {QStringLiteral("main@example.org")});
    // Cleared at once because the handler refers to locals of this function and must not be called
    // after they are gone.
    TransactionParameters::setWaitHandler({});
    QCOMPARE(!e, changed);
    if (!changed)
        QVERIFY2(e.isLockConflict(), qPrintable(e.text()));
    // A wait is told exactly once from its beginning, with at least one further stage and an end
    // last; when the holder committed first there is no wait and the handler is never called.
    if (holder != QLatin1String("commits before")) {
        QVERIFY(told.size() >= 2);
        QCOMPARE(told.first(), QStringLiteral("begins"));
        QCOMPARE(told.last(), QStringLiteral("ends"));
        QCOMPARE(told.count(QStringLiteral("begins")), 1);
    } else {
        QCOMPARE(told, QStringList());
    }
    // Only in the "keeps it" row is the holder still open; rolling it back frees the rows before
    // the main transaction commits.
    if (other.isOpen() && holder == QLatin1String("keeps it"))
        QVERIFY(other.rollback());
    // The main transaction's change becomes visible to the fresh check connection only after this
    // commit; in the failed row the column is expected to give an empty string.
    QVERIFY(!dm.commit());
    QCOMPARE(scalar(t.openExtra("check"), QStringLiteral("SELECT EMAIL FROM TANIM")).toString(),
             changed ? QStringLiteral("main@example.org") : QString());
    dm.disconnect();
}

QTEST_GUILESS_MAIN(TestTransactionParameters)
#include "tst_transactionparameters.moc"
