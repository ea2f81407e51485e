// How long a slip number stays claimed: as long as its slip. A failed save, F6 on a slip that was
// never committed and the slip's deletion give it back; a workstation that is gone gives back the
// numbers of the slips it never committed at the next claim.
#include "platform/db/transactionparameters.h"
#include "slipfixture.h"
#include "slips/slipstore.h"
#include "support/testenvironment.h"

namespace {

// The account code given to every test line.
const QString kPen = QStringLiteral("150.01.01.04");

// Counts the FISNOREZ claims held for one record number.
const char* const kClaimsOf = R"(
    SELECT COUNT(*) FROM FISNOREZ WHERE KAYNO = ?)";

// A claim on slip number 2 for record 9000, owned by the attachment id bound to the placeholder.
const char* const kAbandonedClaim = R"(
    INSERT INTO FISNOREZ (KAPSAM, YIL, FISNO, KAYNO, BAGLANTI) VALUES ('01', 2026, 2, 9000, ?))";

// Commits record 9000 with number 2, so the claim belongs to a committed slip.
const char* const kCommittedSlip = R"(
    INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD) VALUES (9000, 2, 'G', '2026-03-01', '01'))";

// An attachment id no workstation has.
constexpr qint64 kGoneAttachment = 987654321;

// Appends one line of 2 pieces at a price of 5, marked dirty as an edit leaves it.
void addLine(SlipStore& store, double quantity = 2)
{
    SlipLine& l = store.lines[store.appendLine()];
    l.heskod = kPen;
    l.olcu = QStringLiteral("ADET");
    l.miktar = Currency::fromDouble(quantity);
    l.bfiyat = Currency::fromInt(5);
    l.dirty = true;
}

// Prepares an unsaved new slip of unit 01, dated 2 March 2026, with one line; a failing QVERIFY
// returns only from this helper, not from the test.
void prepareNew(SlipStore& store)
{
    QVERIFY(!store.openNew());
    store.header.set(QStringLiteral("BKOD"), QStringLiteral("01"));
    store.header.set(QStringLiteral("TARIH"), QDate(2026, 3, 2));
    addLine(store);
}

} // namespace

class TestSlipNumbering : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedSaveGivesItsNumberBack();
    void cancelGivesBackOnlyTheNumberOfASlipNeverCommitted_data();
    void cancelGivesBackOnlyTheNumberOfASlipNeverCommitted();
    void claimOfAWorkstationThatIsGone_data();
    void claimOfAWorkstationThatIsGone();
    void deletingASlipDropsItsClaimWithIt_data();
    void deletingASlipDropsItsClaimWithIt();

private:
    // Saves a new slip of unit 01 at the workstation; its number, 0 on failure.
    int saveNew(Workstation& ws);
    // Counts through the separate "check" connection, so the result is what other connections see,
    // not the workstation's own transaction.
    int claimsOf(int kayno);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestSlipNumbering::initTestCase()
{
    TestEnvironment::init();
    // A short lock wait, so that the lock-conflict case gives up quickly instead of blocking.
    TransactionParameters::setLockTimeout(1);
}

void TestSlipNumbering::init()
{
    openSlipWorkstation(m_db, m_ws);
}

void TestSlipNumbering::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

int TestSlipNumbering::saveNew(Workstation& ws)
{
    SlipStore store(ws.session, SlipKind::Entry);
    // openNew returns a true value on failure, which this helper reports as number 0.
    if (store.openNew())
        return 0;
    store.header.set(QStringLiteral("BKOD"), QStringLiteral("01"));
    store.header.set(QStringLiteral("TARIH"), QDate(2026, 3, 2));
    addLine(store);
    const SlipStore::Outcome o = store.save({});
    if (!o.done)
        qWarning("save: %s", qPrintable(o.messages.join('|') + o.error.text()));
    return o.done ? store.header.fisno() : 0;
}

int TestSlipNumbering::claimsOf(int kayno)
{
    return scalar(m_db->openExtra(QStringLiteral("check")), QString::fromUtf8(kClaimsOf), {kayno}).toInt();
}

void TestSlipNumbering::failedSaveGivesItsNumberBack()
{
    // On the fixture the first saved slip is number 1.
    QCOMPARE(saveNew(*m_ws), 1);
    SlipStore store(m_ws->session, SlipKind::Entry);
    prepareNew(store);
    // A 40-character BELSAY overflows its column: the save fails with a database error, and the
    // number, the mode and the claim all go back to zero.
    store.header.set(QStringLiteral("BELSAY"), QString(40, QLatin1Char('X'))); // wider than the column
    const SlipStore::Outcome o = store.save({});
    QVERIFY(!o.done);
    QVERIFY(o.error.isError());
    QCOMPARE(store.header.fisno(), 0);
    QCOMPARE(store.mode(), 0);
    QCOMPARE(claimsOf(store.header.kayno()), 0);

    // Another workstation gets the number meanwhile; corrected, the slip is numbered afresh.
    Workstation other;
    // Meanwhile the other workstation claims the freed number 2, so the corrected slip gets 3 and
    // holds one claim.
    QVERIFY(other.connect(*m_db));
    QCOMPARE(saveNew(other), 2);
    store.header.set(QStringLiteral("BELSAY"), QStringLiteral("A-1"));
    QVERIFY(store.save({}).done);
    QCOMPARE(store.header.fisno(), 3);
    QCOMPARE(claimsOf(store.header.kayno()), 1);
}

void TestSlipNumbering::cancelGivesBackOnlyTheNumberOfASlipNeverCommitted_data()
{
    QTest::addColumn<bool>("committed");
    QTest::addColumn<int>("claimsLeft");
    QTest::addColumn<int>("nextNumber");
    // Column order: whether the slip is committed first, the claims left after cancel, the number
    // of the next new slip.
    QTest::newRow("printed new slip: the number is free again") << false << 0 << 2;
    QTest::newRow("saved slip opened for change: it keeps its number") << true << 1 << 3;
}

void TestSlipNumbering::cancelGivesBackOnlyTheNumberOfASlipNeverCommitted()
{
    QFETCH(bool, committed);
    QFETCH(int, claimsLeft);
    QFETCH(int, nextNumber);
    QCOMPARE(saveNew(*m_ws), 1);
    SlipStore store(m_ws->session, SlipKind::Entry);
    prepareNew(store);
    // Committed case: the slip is saved, reopened and changed, so cancel meets a slip that already
    // has a number.
    if (committed) {
        QVERIFY(store.save({}).done);
        const int kayno = store.header.kayno();
        QVERIFY(!store.openExisting(kayno));
        store.lines[0].miktar = Currency::fromInt(9);
        store.lines[0].dirty = true;
        QVERIFY(!store.recomputeTotals());
    } else {
        // Uncommitted case: printing checks and storing the slip give it number 2 and a claim
        // without committing it.
        QVERIFY(store.printChecks({}).done);
        QVERIFY(!store.storeSlip());
    }
    const int kayno = store.header.kayno();
    QCOMPARE(store.header.fisno(), 2);
    QCOMPARE(claimsOf(kayno), 1);

    // cancel frees the number only in the uncommitted case, so the next new slip gets 2 there and
    // 3 in the committed case.
    QVERIFY(!store.cancel());
    QCOMPARE(claimsOf(kayno), claimsLeft);
    QCOMPARE(saveNew(*m_ws), nextNumber);
}

void TestSlipNumbering::claimOfAWorkstationThatIsGone_data()
{
    QTest::addColumn<bool>("ownerConnected");
    QTest::addColumn<bool>("slipCommitted");
    QTest::addColumn<int>("nextNumber");
    QTest::addColumn<int>("claimsLeft");
    QTest::newRow("gone, slip never committed: given back") << false << false << 2 << 0;
    QTest::newRow("still connected: kept") << true << false << 3 << 1;
    QTest::newRow("gone after committing the slip: kept") << false << true << 3 << 1;
}

void TestSlipNumbering::claimOfAWorkstationThatIsGone()
{
    QFETCH(bool, ownerConnected);
    QFETCH(bool, slipCommitted);
    QFETCH(int, nextNumber);
    QFETCH(int, claimsLeft);
    QCOMPARE(saveNew(*m_ws), 1);
    Workstation owner;
    QVERIFY(owner.connect(*m_db));
    // The owner's attachment id is positive and differs from m_ws's, so the claim can name a live
    // connection other than the one claiming.
    QVERIFY(owner.dm.attachmentId() > 0);
    QVERIFY(owner.dm.attachmentId() != m_ws->dm.attachmentId());
    QSqlDatabase db = m_db->openExtra(QStringLiteral("owner"));
    // The claim is bound to the connected owner's id or to kGoneAttachment.
    QVERIFY(!Query::run(db, QString::fromUtf8(kAbandonedClaim),
                        {ownerConnected ? owner.dm.attachmentId() : kGoneAttachment}));
    if (slipCommitted)
        QVERIFY(!Query::run(db, QString::fromUtf8(kCommittedSlip)));

    // The next claim takes back number 2 only when its owner is gone and the slip was never
    // committed; in the other two cases it gets 3.
    QCOMPARE(saveNew(*m_ws), nextNumber);
    QCOMPARE(claimsOf(9000), claimsLeft);
}

void TestSlipNumbering::deletingASlipDropsItsClaimWithIt_data()
{
    QTest::addColumn<bool>("lineHeldElsewhere");
    QTest::addColumn<int>("claimsLeft");
    QTest::addColumn<int>("nextNumber");
    QTest::newRow("deleted: the number goes with the slip") << false << 0 << 2;
    QTest::newRow("another workstation holds a line: nothing deleted") << true << 1 << 3;
}

void TestSlipNumbering::deletingASlipDropsItsClaimWithIt()
{
    QFETCH(bool, lineHeldElsewhere);
    QFETCH(int, claimsLeft);
    QFETCH(int, nextNumber);
    QCOMPARE(saveNew(*m_ws), 1);
    QCOMPARE(saveNew(*m_ws), 2);
    // Record number of the second slip, read on the workstation's main connection.
    const int kayno =
        scalar(m_ws->dm.mainConnection(), QStringLiteral("SELECT KAYNO FROM TISLEM WHERE FISNO = 2")).toInt();
    Workstation other;
    QVERIFY(other.connect(*m_db));
    SlipStore held(other.session, SlipKind::Entry);
    // The other workstation opens the slip and edits a line, which makes the deletion below fail
    // with a lock conflict.
    if (lineHeldElsewhere) {
        QVERIFY(!held.openExisting(kayno));
        held.lines[0].miktar = Currency::fromInt(9);
        held.lines[0].dirty = true;
        QVERIFY(!held.recomputeTotals());
    }

    // The deletion takes the session, the record number and an empty text.
    const SlipStore::DeleteOutcome o = SlipStore::deleteSlip(m_ws->session, kayno, QString());
    // The slip is deleted only when no line is held; otherwise the error is a lock conflict, and
    // the message asks the user to retry.
    QCOMPARE(o.deleted, !lineHeldElsewhere);
    QCOMPARE(o.error.isLockConflict(), lineHeldElsewhere);
    if (lineHeldElsewhere)
        QCOMPARE(SlipStore::messageOf(o.error),
                 QStringLiteral("DİKKAT! Bu fiş şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz henüz "
                                "kaydedilmedi; biraz sonra tekrar deneyiniz."));
    // The claim goes with the slip: none left after the deletion, one while the slip remains.
    QCOMPARE(claimsOf(kayno), claimsLeft);
    if (lineHeldElsewhere)
        QVERIFY(!held.cancel());
    // Number 2 is free again only after the deletion; otherwise the next slip gets 3.
    QCOMPARE(saveNew(*m_ws), nextNumber);
}

// Runs the tests without a GUI application, since no widget is created.
QTEST_GUILESS_MAIN(TestSlipNumbering)
#include "tst_slipnumbering.moc"
