// The price index table: the shipped series, new databases holding it, and an older database
// given the table and the shipped months it lacks without losing a value typed into it.
#include "data/priceindextable.h"
#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>

namespace {
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM YIUFE");
const QString kValue = QStringLiteral("SELECT ENDEKS FROM YIUFE WHERE YIL = ? AND AY = ?");
} // namespace

class TestPriceIndexTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }

    // January 2006 to March 2026, every month once, with the published anchors.
    void shippedSeries_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("value");
        QTest::newRow("January 2006") << 2006 << 1 << QStringLiteral("123.5100");
        QTest::newRow("December 2010") << 2010 << 12 << QStringLiteral("178.5400");
        QTest::newRow("December 2015") << 2015 << 12 << QStringLiteral("249.3100");
        QTest::newRow("December 2020") << 2020 << 12 << QStringLiteral("568.2700");
        QTest::newRow("December 2021") << 2021 << 12 << QStringLiteral("1022.2500");
        QTest::newRow("December 2022") << 2022 << 12 << QStringLiteral("2021.1900");
        QTest::newRow("January 2024") << 2024 << 1 << QStringLiteral("3035.5900");
        QTest::newRow("December 2024") << 2024 << 12 << QStringLiteral("3746.5200");
    }
    void shippedSeries()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, value);
        const QList<PriceIndexTable::Month> months = PriceIndexTable::shipped();
        QCOMPARE(months.size(), 243);
        QCOMPARE(months.first().year * 100 + months.first().month, 200601);
        QCOMPARE(months.last().year * 100 + months.last().month, 202603);
        for (int i = 1; i < months.size(); ++i) {
            const int previous = months.at(i - 1).year * 12 + months.at(i - 1).month;
            QCOMPARE(months.at(i).year * 12 + months.at(i).month, previous + 1);
        }
        bool found = false;
        for (const PriceIndexTable::Month& m : months)
            if (m.year == year && m.month == month) {
                QCOMPARE(m.value.toString(), value);
                found = true;
            }
        QVERIFY(found);
    }

    // A new database holds the series; its values read back exactly.
    void newDatabaseHoldsTheSeries()
    {
        TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        PriceIndexTable table;
        QVERIFY(!PriceIndexTable::read(database.db(), &table));
        QCOMPARE(table.size(), 243);
        QCOMPARE(table.value(2024, 12)->toString(), QStringLiteral("3746.5200"));
        QCOMPARE(table.newest().year * 100 + table.newest().month, 202603);
        QVERIFY(!table.value(2005, 12));
    }

    // An older database gets the table when the program meets it; a month typed into the table
    // keeps its value, a shipped month missing from it comes back, and a database that lacks
    // nothing is left alone (its open work not committed).
    void olderDatabaseGetsTheTable()
    {
        TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        QVERIFY(!Query::run(database.db(), QStringLiteral("DROP TABLE YIUFE")));
        database.close();

        DataModule dm;
        ScriptedMessages messages;
        Session session(dm, messages);
        QVERIFY(!dm.connect(database.location()));
        session.workingYear = QStringLiteral("2026");
        QVERIFY(!TanimReader::readSettingsRow(session));
        QCOMPARE(scalar(dm.mainConnection(), kCount).toInt(), 243);

        QVERIFY(!Query::run(dm.mainConnection(), QStringLiteral("DELETE FROM YIUFE WHERE YIL = 2010 AND AY = 12")));
        QVERIFY(!Query::run(dm.mainConnection(),
                            QStringLiteral("UPDATE YIUFE SET ENDEKS = 4000 WHERE YIL = 2026 AND AY = 3")));
        QVERIFY(!Query::run(dm.mainConnection(), QStringLiteral("INSERT INTO YIUFE VALUES (2026, 4, 4050.5)")));
        QVERIFY(!dm.commit());
        QVERIFY(!PriceIndexTable::install(dm));
        QCOMPARE(scalar(dm.mainConnection(), kValue, {2010, 12}).toDouble(), 178.54);
        QCOMPARE(scalar(dm.mainConnection(), kValue, {2026, 3}).toDouble(), 4000.0);
        QCOMPARE(scalar(dm.mainConnection(), kValue, {2026, 4}).toDouble(), 4050.5);

        QVERIFY(!Query::run(dm.mainConnection(), QStringLiteral("UPDATE TANIM SET KURUM = 'AÇIK İŞ'")));
        QVERIFY(!PriceIndexTable::install(dm));
        QVERIFY(!dm.rollback());
        QVERIFY(scalar(dm.mainConnection(), QStringLiteral("SELECT KURUM FROM TANIM")).toString() !=
                QStringLiteral("AÇIK İŞ"));
    }
};

QTEST_GUILESS_MAIN(TestPriceIndexTable)
#include "tst_priceindextable.moc"
