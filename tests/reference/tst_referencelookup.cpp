// Looking up units, sub-units, warehouses and firms by code and by name.
#include "platform/db/query.h"
#include "reference/referencelookup.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>

// All tests share one database, filled once in initTestCase(), so the tests only read from it.
class TestReferenceLookup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void byCodeAndByName();
    void lists();

private:
    std::unique_ptr<TestDatabase> m_db;
};

// Units, warehouses and firms are inserted out of code order, so the order checks in lists()
// cannot pass by insertion order alone.
void TestReferenceLookup::initTestCase()
{
    TestEnvironment::init();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    for (const char* sql : {
             "INSERT INTO BIRIM (BKOD, BIRIM, KKYET, KKGOR) VALUES ('02', 'DESTEK HİZMETLERİ', 'VELİ', 'ŞEF')",
             "INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('01', 'MALİ HİZMETLER')",
             "INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (7, 'ARŞİV', '01')",
             "INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (8, 'BÜTÇE', '02')",
             "INSERT INTO AMBAR (AKOD, AMBAR, BKOD) VALUES ('02', 'ANA AMBAR', '01')",
             "INSERT INTO AMBAR (AKOD, AMBAR, BKOD) VALUES ('01', 'YEDEK AMBAR', '01')",
             "INSERT INTO FIRMA (FKOD, FIRMA) VALUES (5, 'ÖRNEK TİCARET')",
             "INSERT INTO FIRMA (FKOD, FIRMA) VALUES (9, 'ACAR LTD')",
         }) {
        // A DbError tests as false on success, and its text() is printed on failure.
        const DbError e = Query::run(m_db->db(), QString::fromUtf8(sql));
        QVERIFY2(!e, qPrintable(e.text()));
    }
}

// A code or name that is not found gives an empty string, or 0 for a firm code. controlOfficial()
// returns the unit's KKYET and KKGOR values as one pair. When the optional error pointer is
// passed, it stays empty on success.
void TestReferenceLookup::byCodeAndByName()
{
    ReferenceLookup lookup(m_db->db());
    QCOMPARE(lookup.unitName(QStringLiteral("01")), QStringLiteral("MALİ HİZMETLER"));
    QCOMPARE(lookup.unitName(QStringLiteral("99")), QString());
    QCOMPARE(lookup.unitCode(QStringLiteral("DESTEK HİZMETLERİ")), QStringLiteral("02"));
    QCOMPARE(lookup.controlOfficial(QStringLiteral("02")), (CodeName{QStringLiteral("VELİ"), QStringLiteral("ŞEF")}));
    QCOMPARE(lookup.subUnitName(8), QStringLiteral("BÜTÇE"));
    QCOMPARE(lookup.warehouseName(QStringLiteral("02")), QStringLiteral("ANA AMBAR"));
    QCOMPARE(lookup.warehouseCode(QStringLiteral("YEDEK AMBAR")), QStringLiteral("01"));
    QCOMPARE(lookup.firmName(5), QStringLiteral("ÖRNEK TİCARET"));
    QCOMPARE(lookup.firmCode(QStringLiteral("ACAR LTD")), 9);
    QCOMPARE(lookup.firmCode(QStringLiteral("YOK")), 0);
    DbError e;
    QCOMPARE(lookup.unitName(QStringLiteral("01"), &e), QStringLiteral("MALİ HİZMETLER"));
    QVERIFY(!e);
}

// Sorting by name puts "DESTEK" (code 02) before "MALİ" (code 01), and "ANA" (02) before "YEDEK"
// (01), which reverses the code order. Firm codes come back as the texts "5" and "9". An empty
// unit code lists the sub-units of every unit.
void TestReferenceLookup::lists()
{
    ReferenceLookup lookup(m_db->db());
    // Reduces a CodeName list to its codes, so that only the order is compared.
    auto codes = [](const QList<CodeName>& list) {
        QStringList c;
        for (const CodeName& n : list)
            c << n.code;
        return c;
    };
    QCOMPARE(codes(lookup.units(ReferenceLookup::Order::Code)), (QStringList{"01", "02"}));
    QCOMPARE(codes(lookup.units(ReferenceLookup::Order::Name)), (QStringList{"02", "01"}));
    QCOMPARE(codes(lookup.warehouses(ReferenceLookup::Order::Name)), (QStringList{"02", "01"}));
    QCOMPARE(codes(lookup.firms(ReferenceLookup::Order::Code)), (QStringList{"5", "9"}));
    QCOMPARE(codes(lookup.subUnits(QStringLiteral("01"))), QStringList{"7"});
    QCOMPARE(lookup.subUnits({}).size(), 2);
    QCOMPARE(lookup.unitNames().value(QStringLiteral("02")), QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(lookup.firmNames().value(QStringLiteral("9")), QStringLiteral("ACAR LTD"));
}

QTEST_GUILESS_MAIN(TestReferenceLookup)
#include "tst_referencelookup.moc"
