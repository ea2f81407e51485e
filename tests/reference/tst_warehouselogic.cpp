// Warehouses: the card's checks, key and audit rows, and deleting a warehouse.
#include "reference/warehousecardlogic.h"
#include "reference/warehouselistlogic.h"
#include "referencefixture.h"

// Each slot runs on the fixture reopened by init, which holds warehouses 01 and 02.
class TestWarehouseLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { m_f.open(); }
    void cleanup() { m_f.dm.disconnect(); }
    void cardChecks_data();
    void cardChecks();
    void cardWritesAndAudits();
    void deletion_data();
    void deletion();

private:
    ReferenceFixture m_f;
};

void TestWarehouseLogic::cardChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // An empty code is refused first.
    QTest::newRow("no code") << ""
                             << "YENİ"
                             << "DİKKAT! Ambar Kodunu Girmelisiniz.";
    // With a code present, an empty name is refused.
    QTest::newRow("no name") << "05"
                             << ""
                             << "DİKKAT! Ambar Adını Girmelisiniz.";
    // Warehouse 02 already exists, so its code is refused.
    QTest::newRow("code taken") << "02"
                                << "YENİ"
                                << "DİKKAT! Bu Ambar Kodu Kayıtlıdır. Başka Bir Kod Giriniz.";
}

void TestWarehouseLogic::cardChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    WarehouseCardLogic card(m_f.session);
    card.startNew();
    card.akod = code;
    card.ambar = name;
    QVERIFY(!card.save());
    QCOMPARE(m_f.messages.shown, QStringList{message});
    QVERIFY(card.isNew);
    QCOMPARE(m_f.value(QStringLiteral("SELECT AMBAR FROM AMBAR WHERE AKOD = '02'")).toString(),
             QStringLiteral("YEDEK AMBAR"));
    // After any refusal the table still holds only the fixture's two warehouses.
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM AMBAR")), 2);
}

void TestWarehouseLogic::cardWritesAndAudits()
{
    WarehouseCardLogic card(m_f.session);
    card.startNew();
    // The new warehouse gets no unit, so its audit row shows an empty Birim.
    card.akod = QStringLiteral("05");
    card.ambar = QStringLiteral("ŞANTİYE AMBARI");
    card.aadsoy = QStringLiteral("İLKER");
    card.agor = QStringLiteral("MEMUR");
    QVERIFY(card.save());
    QVERIFY(!m_f.dm.rollback()); // committed
    // A falsy return means warehouse 01 loaded, filling aadsoy with its stored value.
    QVERIFY(!card.startChange(QStringLiteral("01")));
    QCOMPARE(card.aadsoy, QStringLiteral("KEMAL KORUR"));
    card.akod = QStringLiteral("77"); // a change never moves the code
    card.agor = QStringLiteral("ŞEF");
    QVERIFY(card.save());
    QCOMPARE(m_f.value(QStringLiteral("SELECT AGOR FROM AMBAR WHERE AKOD = '01'")).toString(), QStringLiteral("ŞEF"));
    // The change leaves warehouse 01's unit code as it was.
    QCOMPARE(m_f.value(QStringLiteral("SELECT BKOD FROM AMBAR WHERE AKOD = '01'")).toString(), QStringLiteral("01"));
    // Three rows: 05 was added and 01 was changed in place.
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM AMBAR")), 3);
    // Y marks the new warehouse and D the change. Birim holds the unit code, which is empty for
    // 05.
    QCOMPARE(m_f.audits(), (QStringList{"AMBAR|Y| Kodu:05 Adı:ŞANTİYE AMBARI Birim: Yet:İLKER Gör:MEMUR",
                                        "AMBAR|D| Kodu:01 Adı:MERKEZ AMBARI Birim:01 Yet:KEMAL KORUR Gör:ŞEF"}));
}

void TestWarehouseLogic::deletion_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("deleted");
    // Warehouse 01 is used by a slip, so deleting it is refused; 02 is unused and gets deleted.
    QTest::newRow("named by a slip") << "01" << false;
    QTest::newRow("unused") << "02" << true;
}

void TestWarehouseLogic::deletion()
{
    QFETCH(QString, code);
    QFETCH(bool, deleted);
    WarehouseListLogic logic(m_f.session);
    QVERIFY(!logic.load());
    const WarehouseListLogic::Row row = logic.rows().at(logic.rowOf(code));
    QVERIFY(!logic.remove(row)); // "Hayır"
    QCOMPARE(m_f.messages.asked,
             QStringList{QStringLiteral("DİKKAT! Bu Ambar Bilgileri Silinecektir.Onaylıyormusunuz")});
    // The second remove is answered Yes.
    m_f.messages.answers << Messages::Answer::Yes;
    QCOMPARE(logic.remove(row), deleted);
    QVERIFY(!m_f.dm.rollback());
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM AMBAR WHERE AKOD = ?"), {code}), deleted ? 0 : 1);
    QCOMPARE(m_f.messages.shown,
             deleted ? QStringList() : QStringList{QStringLiteral("DİKKAT! Bu Ambar Kullanılmıştır. Silemezsiniz..")});
    // A deletion writes one audit row marked S. A refusal writes none and shows the used-warehouse
    // message instead.
    QCOMPARE(m_f.audits(),
             deleted ? QStringList{QStringLiteral("AMBAR|S|Kodu:02 Adı:YEDEK AMBAR Açık:")} : QStringList());
}

QTEST_GUILESS_MAIN(TestWarehouseLogic)
#include "tst_warehouselogic.moc"
