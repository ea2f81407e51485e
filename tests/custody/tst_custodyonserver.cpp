// Custody on one Firebird server database from two workstations: the same item handed out at
// both at once is refused at the second save.
#include "custody/custodystore.h"
#include "platform/db/transactionparameters.h"
#include "reports/stockfixture.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

namespace {

const QString kCarpet = QStringLiteral("255.01.01.01.01");

// Sums MIKTAR over every ZIMHAR row for registry 12. The final check expects 10, which is the
// first 3 plus one 7. A refused document that still wrote its line would make this 17.
const char* const kInCustody = R"(
    SELECT COALESCE(SUM(MIKTAR), 0) FROM ZIMHAR WHERE SICIL = 12)";

} // namespace

class TestCustodyOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameItemHandedOutAtTwoWorkstationsIsRefusedAtTheSecondSave_data();
    void sameItemHandedOutAtTwoWorkstationsIsRefusedAtTheSecondSave();
};

void TestCustodyOnServer::initTestCase()
{
    TestEnvironment::init();
    // Set once, before any workstation connects. The uncommitted data row depends on the second
    // save giving up on the lock held by the first workstation and returning a refusal, rather
    // than waiting for that lock.
    TransactionParameters::setLockTimeout(1);
}

void TestCustodyOnServer::sameItemHandedOutAtTwoWorkstationsIsRefusedAtTheSecondSave_data()
{
    // With true, the first workstation commits its 7 before the second saves. With false, its
    // transaction stays open, so the second meets rows that are still locked.
    QTest::addColumn<bool>("firstCommits");
    QTest::newRow("the first has committed") << true;
    QTest::newRow("the first has saved without committing yet") << false;
}

void TestCustodyOnServer::sameItemHandedOutAtTwoWorkstationsIsRefusedAtTheSecondSave()
{
    QFETCH(bool, firstCommits);
    // Each data row gets its own server database, so the two rows do not share the custody written
    // by the other.
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));

    // 10 carpets under number 12 in unit "01", 3 of them in custody.
    Workstation one;
    QVERIFY(one.connect(server.location, server.year));
    {
        // Writes an entry ("G") of 10 at 100 under registry 12, in unit "01". commit() is checked
        // with !, so it returns something falsy when it succeeds.
        StockFixture fx(one.dm.mainConnection());
        StockFixture::Line l{kCarpet, 10, 100};
        l.registry = 12;
        QVERIFY2(fx.move(QStringLiteral("G"), QStringLiteral("01"), l, QDate(server.year.toInt(), 3, 10)) > 0,
                 qPrintable(fx.error));
        QVERIFY(!one.dm.commit());
    }
    // Only builds the document; nothing is written until save. prepareNew fills the "D" header for
    // that workstation's session, and the single line asks for the given quantity of registry 12.
    auto handOut = [&](Workstation& ws, double quantity) {
        CustodyStore store(ws.session);
        CustodyDocument d;
        store.prepareNew(QStringLiteral("D"), &d);
        CustodyLine l;
        l.heskod = kCarpet;
        l.sicil = 12;
        l.miktar = Currency::fromDouble(quantity);
        d.lines << l;
        return d;
    };
    CustodyDocument first = handOut(one, 3);
    // The fourth flag is the one the data rows vary below. It is true here, so the 3 are committed
    // and both workstations can see them.
    QVERIFY(CustodyStore(one.session).save(first, true, true, true).done);

    // Both pick the item while 7 are left.
    Workstation two;
    QVERIFY(two.connect(server.location, server.year));
    // Both connections see 10 − 3 = 7, so each pick of 7 is valid on its own. Only together do
    // they ask for 14.
    QCOMPARE(CustodyStore::available(one.dm.mainConnection(), QStringLiteral("01"), kCarpet, 12, 0),
             Currency::fromInt(7));
    QCOMPARE(CustodyStore::available(two.dm.mainConnection(), QStringLiteral("01"), kCarpet, 12, 0),
             Currency::fromInt(7));
    CustodyDocument atOne = handOut(one, 7);
    CustodyDocument atTwo = handOut(two, 7);

    QVERIFY(CustodyStore(one.session).save(atOne, true, true, firstCommits).done);
    // Expected as a refusal, not an error: done is false, error is empty, and line names index 0,
    // the only line of atTwo.
    const CustodyStore::Outcome refused = CustodyStore(two.session).save(atTwo, true, true, true);
    QVERIFY(!refused.done);
    QVERIFY2(!refused.error, qPrintable(refused.error.text()));
    QCOMPARE(refused.line, 0);
    if (firstCommits) {
        // After the commit, the second save checks again and finds 10 − 3 − 7 = 0 left, so it
        // reports Miktar 7 and Kalan 0.
        QCOMPARE(refused.refusal,
                 QStringLiteral("DİKKAT! Stok Miktarı Yetersiz.\n255.01.01.01.01 Sicil No: 12  Miktar: 7  Kalan: 0"));
    } else {
        QCOMPARE(refused.refusal, QStringLiteral("DİKKAT! Bu taşınır şu anda başka bir bilgisayarda zimmetleniyor. "
                                                 "Zimmet kaydedilmedi."));
        // The first workstation commits only now, after the second has been refused on the lock.
        QVERIFY(!one.dm.commit());
        // Tried again after F6, the second learns that nothing is left.
        QVERIFY(!two.dm.rollback());
        const CustodyStore::Outcome again = CustodyStore(two.session).save(atTwo, true, true, true);
        QVERIFY(again.refusal.startsWith(QStringLiteral("DİKKAT! Stok Miktarı Yetersiz.")));
    }
    QCOMPARE(server.rows(kInCustody).value(0).value(0).toDouble(), 10.0);
}

QTEST_GUILESS_MAIN(TestCustodyOnServer)
#include "tst_custodyonserver.moc"
