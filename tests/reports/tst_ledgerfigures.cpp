// The ledgers' set-based figures against their plain definition on the generated demo year: for
// every item of both ledgers, over all units and over the unit with the item's first line, the
// lists hold the lines of their slip types, the totals are the sums of the lists, and a
// transfer's destination is the receiving unit looked up by its code, one line at a time.
#include "data/datasetgenerator.h"
#include "platform/db/query.h"
#include "reports/ledgerfigures.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

namespace {

// %1 receives a quoted list of slip types, and a unit filter may be appended after the WHERE
// clause, which is why the text ends without a closing clause.
const char* const kLineCount = R"(
    SELECT COUNT(*) FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE TH.HESKOD = ? AND T.TUR IN (%1))";
// The line with the lowest slip number gives a unit known to hold at least one line of the item.
const char* const kFirstUnit = R"(
    SELECT FIRST 1 T.BKOD FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO WHERE TH.HESKOD = ? ORDER BY T.KAYNO)";
// The name is looked up through the slip's GBKOD, which for a transfer is the receiving unit.
const char* const kUnitName = R"(
    SELECT BIRIM FROM BIRIM WHERE BKOD = (SELECT GBKOD FROM TISLEM WHERE KAYNO = ?))";

} // namespace

class TestLedgerFigures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void setBasedAgreesWithThePlainDefinition_data();
    void setBasedAgreesWithThePlainDefinition();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestLedgerFigures::initTestCase()
{
    TestEnvironment::init();
    // The demo year is generated once for the whole class; the test only reads it, so both data
    // rows share it.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    DatasetGenerator::Options o;
    o.year = 2026;
    const DbError e = DatasetGenerator::generate(m_db->db(), o);
    QVERIFY2(!e, qPrintable(e.text()));
}

void TestLedgerFigures::setBasedAgreesWithThePlainDefinition_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("entryTypes");
    QTest::addColumn<QString>("exitTypes");
    // Types are already quoted for the IN list; durables also count D as an entry and B and K as
    // exits.
    QTest::newRow("consumables") << int(LedgerKind::Consumables) << "'G'"
                                 << "'Ç'";
    QTest::newRow("durables") << int(LedgerKind::Durables) << "'G', 'D'"
                              << "'Ç', 'B', 'K'";
}

void TestLedgerFigures::setBasedAgreesWithThePlainDefinition()
{
    QFETCH(int, kind);
    QFETCH(QString, entryTypes);
    QFETCH(QString, exitTypes);
    QSqlDatabase db = m_db->db();
    const LedgerFigures figures(db);
    QList<LedgerItem> items;
    QVERIFY(!figures.items(LedgerKind(kind), {}, {}, &items));
    // Requiring more than five items ensures that the comparison runs over several items and not
    // just one.
    QVERIFY(items.size() > 5);
    int transfers = 0;
    for (const LedgerItem& item : items) {
        DbError e;
        const QString firstUnit = Query::scalar(db, QString::fromUtf8(kFirstUnit), {item.code}, &e).toString();
        QVERIFY(!e);
        // An empty unit code stands for all units; the second pass narrows the query to the item's
        // first unit.
        for (const QString& unit : {QString(), firstUnit}) {
            LedgerQuery q;
            q.kind = LedgerKind(kind);
            q.unitCode = unit;
            q.code = item.code;
            QList<LedgerEntry> entries;
            QList<LedgerExit> exits;
            LedgerTotals totals;
            QVERIFY(!figures.entries(q, &entries));
            QVERIFY(!figures.exits(q, &exits));
            QVERIFY(!figures.totals(q, &totals));
            const QString where = item.code + QLatin1Char('/') + unit;
            const QString ofUnit = unit.isEmpty() ? QString() : QStringLiteral(" AND T.BKOD = ?");
            // The values match the placeholders: the code alone, or the code followed by the unit
            // when the BKOD filter is appended.
            const QVariantList values = unit.isEmpty() ? QVariantList{item.code} : QVariantList{item.code, unit};
            QCOMPARE(Query::scalar(db, QString::fromUtf8(kLineCount).arg(entryTypes) + ofUnit, values).toInt(),
                     entries.size());
            QCOMPARE(Query::scalar(db, QString::fromUtf8(kLineCount).arg(exitTypes) + ofUnit, values).toInt(),
                     exits.size());
            // Totals are rebuilt from the lists and compared field by field, with the item and
            // unit as the failure text.
            LedgerTotals sums;
            for (const LedgerEntry& x : entries) {
                sums.enteredQuantity += x.quantity;
                sums.enteredAmount += x.amount;
            }
            for (const LedgerExit& x : exits) {
                sums.exitedQuantity += x.quantity;
                sums.exitedAmount += x.amount;
                // Each transfer's destination is checked against a separate lookup for its own
                // slip, one line at a time.
                if (x.type == QLatin1String("B")) {
                    ++transfers;
                    QCOMPARE(x.destination, Query::scalar(db, QString::fromUtf8(kUnitName), {x.kayno}).toString());
                }
            }
            QVERIFY2(sums.enteredQuantity == totals.enteredQuantity, qPrintable(where));
            QVERIFY2(sums.enteredAmount == totals.enteredAmount, qPrintable(where));
            QVERIFY2(sums.exitedQuantity == totals.exitedQuantity, qPrintable(where));
            QVERIFY2(sums.exitedAmount == totals.exitedAmount, qPrintable(where));
        }
    }
    // Counting transfers proves that the destination check actually ran on the durables ledger.
    if (LedgerKind(kind) == LedgerKind::Durables)
        QVERIFY(transfers > 0);
}

QTEST_MAIN(TestLedgerFigures)
#include "tst_ledgerfigures.moc"
