// Firms: the list's filters and place texts, the search under Turkish case rules with the text
// bound, the card's key and audit row, deleting a firm, adding a field of activity.
#include "platform/db/transactionparameters.h"
#include "reference/activitylogic.h"
#include "reference/firmcardlogic.h"
#include "reference/firmlistlogic.h"
#include "reference/firmsearchlogic.h"
#include "referencefixture.h"

class TestFirmLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    // Each test opens the fixture anew. The expectations assume its firms 1 and 2 and its two
    // activities.
    void init() { m_f.open(); }
    void cleanup() { m_f.dm.disconnect(); }
    void listFilters_data();
    void listFilters();
    void placeText();
    void search_data();
    void search();
    void cardNewAndChange();
    void cardRefusals();
    void keyTakenMeanwhile();
    void deletion_data();
    void deletion();
    void activity_data();
    void activity();

private:
    ReferenceFixture m_f;
};

// Each row gives a kind letter (empty for any), a province code (empty for any), an activity key
// (0 for any), an order, and the firm keys expected in order. Name and contact order put 2 before
// 1; place order puts 1 before 2. "all three" combines the filters and leaves only firm 2.
void TestFirmLogic::listFilters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("province");
    QTest::addColumn<int>("activity");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("firms");
    QTest::newRow("all by name") << ""
                                 << "" << 0 << int(FirmListLogic::Order::Name) << QList<int>{2, 1};
    QTest::newRow("all by contact") << ""
                                    << "" << 0 << int(FirmListLogic::Order::Contact) << QList<int>{2, 1};
    QTest::newRow("all by place") << ""
                                  << "" << 0 << int(FirmListLogic::Order::Place) << QList<int>{1, 2};
    QTest::newRow("legal persons") << "T"
                                   << "" << 0 << int(FirmListLogic::Order::Name) << QList<int>{1};
    QTest::newRow("province 34") << ""
                                 << "34" << 0 << int(FirmListLogic::Order::Name) << QList<int>{2};
    QTest::newRow("activity 1") << ""
                                << "" << 1 << int(FirmListLogic::Order::Name) << QList<int>{1};
    QTest::newRow("public, none") << "K"
                                  << "" << 0 << int(FirmListLogic::Order::Name) << QList<int>{};
    QTest::newRow("all three") << "G"
                               << "34" << 2 << int(FirmListLogic::Order::Name) << QList<int>{2};
}

void TestFirmLogic::listFilters()
{
    QFETCH(QString, kind);
    QFETCH(QString, province);
    QFETCH(int, activity);
    QFETCH(int, order);
    QFETCH(QList<int>, firms);
    FirmListLogic logic(m_f.session);
    logic.kind = kind;
    logic.province = province;
    logic.activity = activity;
    logic.order = FirmListLogic::Order(order);
    // load returns false when it succeeds.
    QVERIFY(!logic.load());
    QList<int> listed;
    for (const FirmListLogic::Row& r : logic.rows())
        listed << r.fkod;
    QCOMPARE(listed, firms);
}

// A firm without a district shows its province alone; the kind shows by its name.
void TestFirmLogic::placeText()
{
    FirmListLogic logic(m_f.session);
    QVERIFY(!logic.load());
    // rowOf maps a firm key to its index in rows().
    const FirmListLogic::Row& withDistrict = logic.rows().at(logic.rowOf(1));
    const FirmListLogic::Row& without = logic.rows().at(logic.rowOf(2));
    // The test relies on firm 1 having a district and firm 2 having none. placeText joins the two
    // as "district/province", or gives the province alone.
    QVERIFY(!withDistrict.ilce.isEmpty());
    QCOMPARE(FirmListLogic::placeText(withDistrict.ilAdi, withDistrict.ilce),
             withDistrict.ilce + "/" + withDistrict.ilAdi);
    QCOMPARE(FirmListLogic::placeText(without.ilAdi, without.ilce), without.ilAdi);
    QVERIFY(!without.ilAdi.isEmpty());
    QCOMPARE(FirmListLogic::kindText(withDistrict.tur), QStringLiteral("Tüzel"));
    QCOMPARE(FirmListLogic::kindText(QStringLiteral("K")), QStringLiteral("Kamu Kurumu"));
    QVERIFY(!logic.loadChoices());
    QCOMPARE(logic.activities().first().name, QStringLiteral("İNŞAAT")); // Turkish alphabetical order
}

// An empty text lists every firm, ordered by the chosen criterion. "ışık" finds firm 2 only,
// because dotless ı pairs with I. "%", "_" and a quote are matched as plain characters, so they
// widen nothing and find no firm.
void TestFirmLogic::search_data()
{
    QTest::addColumn<int>("criterion");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("firms");
    const int name = int(FirmSearchLogic::Criterion::Name);
    const int contact = int(FirmSearchLogic::Criterion::Contact);
    QTest::newRow("empty: all by name") << name << "" << QList<int>{2, 1};
    QTest::newRow("dotted i matches İ") << name << "ticaret" << QList<int>{1};
    QTest::newRow("dotless ı matches I only") << name << "ışık" << QList<int>{2};
    QTest::newRow("substring inside") << name << "rtas" << QList<int>{2};
    QTest::newRow("i in both") << name << "i" << QList<int>{2, 1};
    QTest::newRow("contact") << contact << "ismail" << QList<int>{1};
    QTest::newRow("contact, empty: by contact") << contact << "" << QList<int>{2, 1};
    QTest::newRow("quote is plain text") << name << "O'" << QList<int>{};
    QTest::newRow("percent is plain text") << name << "%" << QList<int>{};
    QTest::newRow("underscore is plain text") << contact << "_" << QList<int>{};
    QTest::newRow("no match") << name << "zzz" << QList<int>{};
}

void TestFirmLogic::search()
{
    QFETCH(int, criterion);
    QFETCH(QString, text);
    QFETCH(QList<int>, firms);
    FirmSearchLogic logic(m_f.session);
    logic.criterion = FirmSearchLogic::Criterion(criterion);
    logic.text = text;
    QVERIFY(!logic.load());
    QList<int> found;
    for (const FirmSearchLogic::Row& r : logic.rows())
        found << r.fkod;
    QCOMPARE(found, firms);
}

// startNew sets kind "G" and the settings row's province. The save trims the name, takes key 3
// after the existing 1 and 2, and writes a 'Y' audit row. startChange(1) then loads firm 1, and
// saving it keeps key 1 and writes a 'D' row.
void TestFirmLogic::cardNewAndChange()
{
    FirmCardLogic card(m_f.session);
    QVERIFY(!card.startNew());
    QCOMPARE(card.tur, QStringLiteral("G"));
    QCOMPARE(card.ilkod, QStringLiteral("06")); // the settings row's province
    QVERIFY(!card.provinces().isEmpty());
    QVERIFY(!card.districts(QStringLiteral("06")).isEmpty());
    // The name has blanks at both ends; it is stored trimmed.
    card.fields = {{"FIRMA", " YENİ FİRMA "}, {"TCKNO", "12345678901"}, {"TEL1", "0312"}, {"YETKILI", "ALİ"}};
    card.ftkod = 2;
    QVERIFY(card.save());
    QCOMPARE(card.fkod, 3);
    QCOMPARE(m_f.value(QStringLiteral("SELECT FIRMA FROM FIRMA WHERE FKOD = 3")).toString(),
             QStringLiteral("YENİ FİRMA"));
    QCOMPARE(m_f.value(QStringLiteral("SELECT FTKOD FROM FIRMA WHERE FKOD = 3")).toInt(), 2);
    // The audit text is the section CARİ, the type, then the key, name, identity number, phone and
    // contact. "Tck No:" stays empty when none is given.
    QCOMPARE(m_f.audits(), QStringList{"CARİ|Y| Kayıt No:3 Cari:YENİ FİRMA Tck No:12345678901 Tel:0312 Yetkili:ALİ"});

    QVERIFY(!card.startChange(1));
    QCOMPARE(card.field("YETKILI"), QStringLiteral("İSMAİL IŞIK"));
    QCOMPARE(card.tur, QStringLiteral("T"));
    QCOMPARE(card.ftkod, 1);
    card.fields[QStringLiteral("TEL2")] = QStringLiteral("0312 2222222");
    card.tur = QStringLiteral("K");
    QVERIFY(card.save());
    QCOMPARE(card.fkod, 1);
    QCOMPARE(m_f.value(QStringLiteral("SELECT TUR FROM FIRMA WHERE FKOD = 1")).toString(), QStringLiteral("K"));
    QCOMPARE(m_f.audits().last(),
             QStringLiteral("CARİ|D| Kayıt No:1 Cari:ÖRNEK TİCARET Tck No: Tel:0312 1111111 Yetkili:İSMAİL IŞIK"));

    // The caller commits: cancelling it drops the new firm and the change.
    QVERIFY(!m_f.dm.rollback());
    // After the rollback there are two firms again and firm 1 has its old kind, so save itself
    // committed nothing.
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM FIRMA")), 2);
    QCOMPARE(m_f.value(QStringLiteral("SELECT TUR FROM FIRMA WHERE FKOD = 1")).toString(), QStringLiteral("T"));
    QVERIFY(m_f.messages.shown.isEmpty());
}

// A name of blanks counts as missing. It sets nameMissing, shows one message and writes neither a
// firm nor an audit row.
void TestFirmLogic::cardRefusals()
{
    FirmCardLogic card(m_f.session);
    QVERIFY(!card.startNew());
    card.fields[QStringLiteral("FIRMA")] = QStringLiteral("  ");
    QVERIFY(!card.save());
    QVERIFY(card.nameMissing);
    QCOMPARE(m_f.messages.shown, QStringList{QStringLiteral("DİKKAT! Cari Hesap Adı Boş Olamaz..")});
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM FIRMA")), 2);
    QCOMPARE(m_f.auditRows(), 0);
}

// Another workstation stores a firm under the key this one is about to take: the card stays open
// with a clear message, and the next F5 takes a free key.
// Another workstation is saving a firm under the next key: this one's save of a new firm is
// refused with the message and, once the other has committed, takes the key after it.
void TestFirmLogic::keyTakenMeanwhile()
{
    // A short lock timeout makes the save's collision with the other connection's uncommitted key
    // 3 fail fast instead of waiting.
    TransactionParameters::setLockTimeout(1);
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM FIRMA")), 2);
    QSqlDatabase other = m_f.database->openExtra(QStringLiteral("other"));
    QVERIFY(other.transaction());
    // Query::run returns false when it succeeds. The other connection holds firm 3 in an open
    // transaction.
    QVERIFY(!Query::run(other, QStringLiteral("INSERT INTO FIRMA (FKOD, FIRMA) VALUES (3, 'ÖTEKİ')")));
    FirmCardLogic card(m_f.session);
    QVERIFY(!card.startNew());
    card.fields[QStringLiteral("FIRMA")] = QStringLiteral("BU FİRMA");
    QVERIFY(!card.save());
    // The default timeout is restored before the checks, so a failing comparison cannot leave the
    // short timeout for later tests.
    TransactionParameters::setLockTimeout(TransactionParameters::defaultLockTimeout);
    QCOMPARE(m_f.messages.shown,
             QStringList{"DİKKAT! Bu Cari Hesap Kodu Başka Bir Kullanıcı Tarafından Alındı. Tekrar Kaydediniz.."});
    // The card stays a new card, so the next save draws a key again.
    QVERIFY(card.isNew);
    QCOMPARE(m_f.auditRows(), 0);
    QVERIFY(other.commit());
    // Once the other connection has committed firm 3, the same card saves under key 4.
    QVERIFY(card.save());
    QCOMPARE(card.fkod, 4);
}

void TestFirmLogic::deletion_data()
{
    QTest::addColumn<int>("firm");
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("deleted");
    // Firm 1 is already used in the fixture, while firm 2 becomes used only through the TEKFIR row
    // a row supplies.
    QTest::newRow("supplier of a slip") << 1 << "" << false;
    QTest::newRow("named by an offer") << 2 << "INSERT INTO TEKFIR (KAYNO, FKOD) VALUES (1, 2)" << false;
    QTest::newRow("unused") << 2 << "" << true;
}

void TestFirmLogic::deletion()
{
    QFETCH(int, firm);
    QFETCH(QString, use);
    QFETCH(bool, deleted);
    if (!use.isEmpty())
        QVERIFY(!Query::run(m_f.db(), use));
    FirmListLogic logic(m_f.session);
    QVERIFY(!logic.load());
    const FirmListLogic::Row row = logic.rows().at(logic.rowOf(firm));
    // No answer is queued yet, so the question gets no Yes, remove returns false and nothing is
    // deleted.
    QVERIFY(!logic.remove(row)); // "Hayır"
    QCOMPARE(m_f.messages.asked,
             QStringList{QStringLiteral("DİKKAT! Bu Firma Bilgileri Silinecektir.Onaylıyormusunuz")});
    // Yes is queued for the second try, which deletes only an unused firm.
    m_f.messages.answers << Messages::Answer::Yes;
    QCOMPARE(logic.remove(row), deleted);
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM FIRMA WHERE FKOD = ?"), {firm}), deleted ? 0 : 1);
    QCOMPARE(m_f.messages.shown,
             deleted ? QStringList() : QStringList{QStringLiteral("DİKKAT! Bu Firma Kullanılmıştır. Silemezsiniz..")});
    // The 'S' row records the key, the name as stored and the contact.
    QCOMPARE(m_f.audits(),
             deleted ? QStringList{QStringLiteral("CARİ|S|Kodu:2 Adı:ıŞıK KIRTASİYE Açık:CEMİL ÖZ")} : QStringList());
}

void TestFirmLogic::activity_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    // add returns the new activity's key (3, after the two existing ones), or 0 when it refuses a
    // blank or an existing name.
    QTest::newRow("new") << "TEMİZLİK" << 3 << "";
    QTest::newRow("empty") << " " << 0 << "Dikkat! Faaliyet Giriniz..";
    QTest::newRow("existing") << "İNŞAAT" << 0 << "Dikkat! Bu Faaliyet Kayıtlıdır..";
}

void TestFirmLogic::activity()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, message);
    ActivityLogic logic(m_f.session);
    QCOMPARE(logic.add(name), key);
    QCOMPARE(m_f.messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    // FAAL holds three rows after an addition and stays at two after a refusal.
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM FAAL")), key ? 3 : 2);
}

QTEST_GUILESS_MAIN(TestFirmLogic)
#include "tst_firmlogic.moc"
