// The unused-number walk over the registry numbers of the slip lines.
#include "custody/unusedregistrynumbers.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QSqlQuery>
#include <QTest>

// Checks walk() on given number lists and read() on the slip lines of a test database.
class TestUnusedRegistryNumbers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void walk_data();
    void walk();
    void readsEveryLineOfTheDatabase();
};

void TestUnusedRegistryNumbers::walk_data()
{
    QTest::addColumn<QVariantList>("numbers");
    QTest::addColumn<QList<int>>("unused");
    // An integer QVariant that is null, standing for a line with no number.
    const QVariant null{QMetaType(QMetaType::Int)};
    // The highest number bounds the walk: only gaps below 9 are listed, nothing above it.
    QTest::newRow("1 2 5 6 9") << QVariantList{1, 2, 5, 6, 9} << QList<int>{3, 4, 7, 8};
    QTest::newRow("no numbers") << QVariantList{} << QList<int>{};
    // Null and 0 are skipped; 1 and 3 leave only 2.
    QTest::newRow("consumable lines: null and 0 first") << QVariantList{null, null, 0, 0, 1, 3} << QList<int>{2};
    QTest::newRow("repeated numbers open no gap") << QVariantList{1, 1, 2, 4, 4, 6} << QList<int>{3, 5};
    QTest::newRow("the first numbers missing") << QVariantList{3, 4} << QList<int>{1, 2};
    // Taken literally, a negative number would set the expected one below 1 and list 0 and less.
    QTest::newRow("a negative number lists nothing below 1") << QVariantList{-5, 2} << QList<int>{1};
}

void TestUnusedRegistryNumbers::walk()
{
    QFETCH(QVariantList, numbers);
    QFETCH(QList<int>, unused);
    QCOMPARE(UnusedRegistryNumbers::walk(numbers), unused);
}

void TestUnusedRegistryNumbers::readsEveryLineOfTheDatabase()
{
    TestDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error()));
    // The list starts with 99, so the empty result shows read() replaces it rather than appending.
    QList<int> unused{99};
    QVERIFY(!UnusedRegistryNumbers::read(database.db(), &unused));
    QCOMPARE(unused, QList<int>{});

    QSqlQuery q(database.db());
    QVERIFY_SQL(q, q.prepare("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, MIKTAR) VALUES (1, ?, ?, ?, 1)"));
    int harno = 0;
    // Numbers go in unsorted, across codes, with 0, a null and a repeated 6, and still give 3, 4,
    // 7 and 8, the gaps of 1, 2, 5, 6 and 9.
    const QList<std::pair<QString, QVariant>> lines = {{"255.01.01.01.01", 9},
                                                       {"150.01.01.01", 0},
                                                       {"255.01.01.01.01", 1},
                                                       {"254.01.01.01", 5},
                                                       {"150.01.01.01", QVariant(QMetaType(QMetaType::Int))},
                                                       {"255.01.01.01.01", 2},
                                                       {"255.01.01.01.01", 6},
                                                       {"255.01.01.01.01", 6}};
    for (const auto& [code, sicil] : lines) {
        q.bindValue(0, ++harno);
        q.bindValue(1, code);
        q.bindValue(2, sicil);
        QVERIFY_SQL(q, q.exec());
    }
    QVERIFY(!UnusedRegistryNumbers::read(database.db(), &unused));
    QCOMPARE(unused, (QList<int>{3, 4, 7, 8}));
}

QTEST_GUILESS_MAIN(TestUnusedRegistryNumbers)
#include "tst_unusedregistrynumbers.moc"
