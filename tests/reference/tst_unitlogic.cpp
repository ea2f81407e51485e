// Spending units: the unit binding of a user, deleting a unit, the unit card's checks, key and
// audit row.
#include "reference/unitcardlogic.h"
#include "reference/unitlistlogic.h"
#include "referencefixture.h"

class TestUnitLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    // init runs before every test function and before each data row, so each row starts on a
    // freshly opened fixture; the counts asserted below, such as three rows in BIRIM, depend on
    // that.
    void init() { m_f.open(); }
    // Disconnecting here lets the next init open the fixture again from a clean connection.
    void cleanup() { m_f.dm.disconnect(); }
    void unitBinding_data();
    void unitBinding();
    void deletion_data();
    void deletion();
    void cardChecks_data();
    void cardChecks();
    void cardWritesAndAudits();
    void duplicateCodeStoredMeanwhile();

private:
    ReferenceFixture m_f;
};

void TestUnitLogic::unitBinding_data()
{
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("unit");
    // When this is non-empty, it is the exact and only text the user must be shown.
    QTest::addColumn<QString>("refusal"); // empty: allowed
    const QString change = QStringLiteral("Bu birim üzerinde değişiklik yetkiniz yoktur.");
    // "03" binds the user to unit 03, which makes boundToUnit true.
    QTest::newRow("bound: change own") << "03"
                                       << "change"
                                       << "03"
                                       << "";
    QTest::newRow("bound: change other") << "03"
                                         << "change"
                                         << "01" << change;
    // A bound user may not add a unit at all, so the unit column is left empty.
    QTest::newRow("bound: add") << "03"
                                << "add"
                                << ""
                                << "Ekleme yapma yetkiniz yoktur.";
    // A bound user may not delete even their own unit. The refusal comes before the confirmation
    // question, so nothing is asked.
    QTest::newRow("bound: delete own") << "03"
                                       << "delete"
                                       << "03"
                                       << "Silme yetkiniz yoktur.";
    // Binding "0" means the user is not bound to a unit, so changing any unit is allowed.
    QTest::newRow("free: change any") << "0"
                                      << "change"
                                      << "01"
                                      << "";
    // An empty binding counts the same as "0".
    QTest::newRow("empty binding: add") << ""
                                        << "add"
                                        << ""
                                        << "";
    // A user who is not bound to a unit is asked to confirm. With no scripted answer the question
    // gets No, so the row stays and nothing is shown.
    QTest::newRow("free: delete asks") << "0"
                                       << "delete"
                                       << "03"
                                       << "";
}

void TestUnitLogic::unitBinding()
{
    QFETCH(QString, binding);
    QFETCH(QString, action);
    QFETCH(QString, unit);
    QFETCH(QString, refusal);
    // The binding is set before the list logic is built and loaded.
    m_f.bindUser(binding);
    UnitListLogic logic(m_f.session);
    // load returns a falsy value when it succeeds, the same pattern as the other calls checked
    // with QVERIFY(!...).
    QVERIFY(!logic.load());
    // For "delete" this stays false, which is why the comparison below skips that action.
    bool allowed = false;
    if (action == QLatin1String("change"))
        allowed = logic.mayChange(unit);
    else if (action == QLatin1String("add"))
        allowed = logic.mayAdd();
    else
        logic.remove(logic.rows().at(logic.rowOf(unit))); // answered No: nothing happens either way
    if (action != QLatin1String("delete"))
        QCOMPARE(allowed, refusal.isEmpty());
    // Shown messages must be exactly the refusal, or nothing at all when the action is allowed.
    QCOMPARE(m_f.messages.shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // A refused deletion does not even ask.
    if (action == QLatin1String("delete"))
        QCOMPARE(m_f.messages.asked.size(), refusal.isEmpty() ? 1 : 0);
    // True only for a non-empty binding other than "0": "03" gives true, while "0" and "" give
    // false.
    QCOMPARE(logic.boundToUnit(), binding != QLatin1String("0") && !binding.isEmpty());
}

void TestUnitLogic::deletion_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("use"); // what names the unit besides its sub-units
    QTest::addColumn<bool>("deleted");
    // Unit 01 is already used in the fixture, so nothing is inserted and the deletion is still
    // refused.
    QTest::newRow("slip") << "01"
                          << "" << false;
    // A custody document naming unit 03 is enough to block deleting it.
    QTest::newRow("custody document") << "03"
                                      << "INSERT INTO ZIMMET (KAYNO, FISNO, BKOD, BDKOD) VALUES (1, 1, '03', 3)"
                                      << false;
    QTest::newRow("request") << "03"
                             << "INSERT INTO ISTEK (KAYNO, FISNO, BKOD) VALUES (1, 1, '03')" << false;
    // With no use of unit 03, it and its sub-units are deleted.
    QTest::newRow("nothing") << "03"
                             << "" << true;
}

void TestUnitLogic::deletion()
{
    QFETCH(QString, unit);
    QFETCH(QString, use);
    QFETCH(bool, deleted);
    // The use is stored before the list is loaded, so the deletion check meets it.
    if (!use.isEmpty())
        QVERIFY(!Query::run(m_f.db(), use));
    UnitListLogic logic(m_f.session);
    QVERIFY(!logic.load());
    const UnitListLogic::Row row = logic.rows().at(logic.rowOf(unit));
    const QString subUnitsOf = QStringLiteral("SELECT COUNT(*) FROM BIRDET WHERE BKOD = ?");
    const int before = m_f.count(subUnitsOf, {unit});
    // The unit must have sub-units, otherwise the before and after counts would prove nothing.
    QVERIFY(before > 0);

    // "Hayır" keeps everything and says nothing more.
    QVERIFY(!logic.remove(row));
    QCOMPARE(m_f.messages.asked,
             QStringList{QStringLiteral("DİKKAT! Bu Birim ve Şube Bilgileri Silinecektir.Onaylıyormusunuz")});
    QVERIFY(m_f.messages.shown.isEmpty());

    // Only the second remove gets Yes. The first one above consumed no scripted answer and so
    // received No.
    m_f.messages.answers << Messages::Answer::Yes;
    QCOMPARE(logic.remove(row), deleted);
    QVERIFY(!m_f.dm.rollback()); // what stays was committed
    const int units = m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRIM WHERE BKOD = ?"), {unit});
    QCOMPARE(units, deleted ? 0 : 1);
    // A refused deletion keeps every sub-unit; a done one removes all of them.
    QCOMPARE(m_f.count(subUnitsOf, {unit}), deleted ? 0 : before);
    if (deleted) {
        QVERIFY(m_f.messages.shown.isEmpty());
        // Exactly one audit row is written, marked S, holding the deleted unit's code and name.
        QCOMPARE(m_f.audits(), QStringList{QStringLiteral("BİRİM|S|Kodu:03 Adı:KÜTÜPHANE Açık:ÖMER OKUR")});
        // The other units keep their sub-units.
        QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET")), 2);
    } else {
        // A refusal shows the used-unit message and writes no audit row.
        QCOMPARE(m_f.messages.shown, QStringList{QStringLiteral("DİKKAT! Bu Birim Kullanılmıştır. Silemezsiniz..")});
        QCOMPARE(m_f.auditRows(), 0);
    }
}

void TestUnitLogic::cardChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // The code is checked first, so a card missing both code and name reports the code (see the
    // next row).
    QTest::newRow("no code") << ""
                             << "YENİ BİRİM"
                             << "DİKKAT! Birin Kodunu Girmelisiniz." << int(UnitCardLogic::Field::Code);
    // A code of only spaces counts as missing.
    QTest::newRow("blank code, no name") << "  "
                                         << ""
                                         << "DİKKAT! Birin Kodunu Girmelisiniz." << int(UnitCardLogic::Field::Code);
    // A name of a single space counts as missing too, and focus goes to the name field.
    QTest::newRow("no name") << "07"
                             << " "
                             << "DİKKAT! Birin Adını Girmelisiniz." << int(UnitCardLogic::Field::Name);
    // Code 02 already exists in the fixture, so saving refuses it and puts focus back on the code.
    QTest::newRow("code taken") << "02"
                                << "YENİ BİRİM"
                                << "DİKKAT! Bu Birim Kodu Kayıtlıdır. Başka Bir Kod Giriniz."
                                << int(UnitCardLogic::Field::Code);
}

void TestUnitLogic::cardChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, focus);
    UnitCardLogic card(m_f.session);
    // startNew comes first; the fields are filled in afterwards.
    card.startNew();
    card.fields[QStringLiteral("BKOD")] = code;
    card.fields[QStringLiteral("BIRIM")] = name;
    QVERIFY(!card.save());
    QCOMPARE(m_f.messages.shown, QStringList{message});
    QCOMPARE(int(card.focus), focus);
    QVERIFY(card.isNew); // the card stays open as a new unit
    // A failed check writes nothing: there are still three units and unit 02 keeps its name.
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRIM")), 3);
    QCOMPARE(m_f.value(QStringLiteral("SELECT BIRIM FROM BIRIM WHERE BKOD = '02'")).toString(),
             QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(m_f.auditRows(), 0);
}

void TestUnitLogic::cardWritesAndAudits()
{
    UnitCardLogic card(m_f.session);
    card.startNew();
    // The code " 07" has a leading space, yet the query below finds the row as '07'.
    card.fields = {{"BKOD", " 07"},         {"BIRIM", "BİLGİ İŞLEM"}, {"HADSOY", "HALE HARCAR"},
                   {"DADSOY", "DENİZ DÜZ"}, {"MYADSOY", "MUSA MUH"},  {"KKYET", "KAYA KONTROL"},
                   {"MKOD", "100"},         {"MUHASEBE", "MERKEZ"}};
    QVERIFY(card.save());
    QVERIFY(!m_f.dm.rollback()); // committed
    QCOMPARE(m_f.value(QStringLiteral("SELECT KKYET FROM BIRIM WHERE BKOD = '07'")).toString(),
             QStringLiteral("KAYA KONTROL"));

    // A change keeps the code, whatever is in the code field.
    QVERIFY(!card.startChange(QStringLiteral("07")));
    QCOMPARE(card.field("MUHASEBE"), QStringLiteral("MERKEZ"));
    card.fields[QStringLiteral("BKOD")] = QStringLiteral("99");
    card.fields[QStringLiteral("BIRIM")] = QStringLiteral("BİLGİ İŞLEM DAİRESİ");
    QVERIFY(card.save());
    // Setting BKOD to 99 during a change creates no unit 99.
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRIM WHERE BKOD = '99'")), 0);
    QCOMPARE(m_f.value(QStringLiteral("SELECT BIRIM FROM BIRIM WHERE BKOD = '07'")).toString(),
             QStringLiteral("BİLGİ İŞLEM DAİRESİ"));
    // A new card logs Y and a change logs D. Each row carries the code, the name and the three
    // person fields, but not KKYET, MKOD or MUHASEBE.
    QCOMPARE(
        m_f.audits(),
        (QStringList{"BİRİM|Y| Kodu:07 Adı:BİLGİ İŞLEM Har.Yet:HALE HARCAR Düz:DENİZ DÜZ Muh.Yet:MUSA MUH",
                     "BİRİM|D| Kodu:07 Adı:BİLGİ İŞLEM DAİRESİ Har.Yet:HALE HARCAR Düz:DENİZ DÜZ Muh.Yet:MUSA MUH"}));
    QVERIFY(m_f.messages.shown.isEmpty());
}

// Another workstation stores the code after this one's transaction began: the database refuses the
// second unit, and the user reads why instead of the database's words.
void TestUnitLogic::duplicateCodeStoredMeanwhile()
{
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRIM")), 3); // the snapshot begins
    // A separate connection named "other" stores unit 08 while this session's snapshot is already
    // open.
    QSqlDatabase other = m_f.database->openExtra(QStringLiteral("other"));
    QVERIFY(!Query::run(other, QStringLiteral("INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('08', 'ÖTEKİ')")));
    UnitCardLogic card(m_f.session);
    card.startNew();
    card.fields = {{"BKOD", "08"}, {"BIRIM", "BU"}};
    // The save fails and shows the same text as the code-taken row of cardChecks. The card stays
    // new with focus on the code.
    QVERIFY(!card.save());
    QCOMPARE(m_f.messages.shown, QStringList{"DİKKAT! Bu Birim Kodu Kayıtlıdır. Başka Bir Kod Giriniz."});
    QCOMPARE(int(card.focus), int(UnitCardLogic::Field::Code));
    QVERIFY(card.isNew);
    QCOMPARE(m_f.auditRows(), 0); // nothing of the failed save stays
}

QTEST_GUILESS_MAIN(TestUnitLogic)
#include "tst_unitlogic.moc"
