// Sub-units: the quick dialog's checks, the one generator behind every window, editing in place
// with F5 and F6, and the guard on deleting a sub-unit that documents name.
#include "reference/subunitlogic.h"
#include "referencefixture.h"

// Each test opens the fixture afresh, and the expected counts and codes assume it starts with four
// BIRDET rows, two of them under unit 03, so the first code the generator hands out is 5.
class TestSubUnitLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { m_f.open(); }
    void cleanup() { m_f.dm.disconnect(); }
    void quickAdd_data();
    void quickAdd();
    void consecutiveCodesAcrossWindows();
    void editInPlaceThenSaveOrCancel();
    void deletionGuard_data();
    void deletionGuard();
    void unitsOfABoundUser();

private:
    ReferenceFixture m_f;
};

void TestSubUnitLogic::quickAdd_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: added
    // A name already stored under the same unit is refused with a warning, nothing is inserted and
    // 0 comes back.
    QTest::newRow("same name, same unit") << "03"
                                          << "DEPO"
                                          << "Dikkat! Bu Şube Kayıtlıdır..";
    // The name is trimmed before the check, so a trailing blank does not make "DEPO" a new name.
    QTest::newRow("same name, trailing blank") << "03"
                                               << "DEPO "
                                               << "Dikkat! Bu Şube Kayıtlıdır..";
    // Names are unique only within a unit: unit 01 accepts "DEPO".
    QTest::newRow("same name, other unit") << "01"
                                           << "DEPO"
                                           << "";
    QTest::newRow("new name") << "03"
                              << "SÜRELİ YAYINLAR"
                              << "";
    QTest::newRow("empty") << "03"
                           << ""
                           << "Dikkat! Şube Adını Giriniz..";
    // A name of blanks trims to empty and gets the same warning as an empty one.
    QTest::newRow("blank") << "03"
                           << "   "
                           << "Dikkat! Şube Adını Giriniz..";
}

void TestSubUnitLogic::quickAdd()
{
    QFETCH(QString, unit);
    QFETCH(QString, name);
    QFETCH(QString, message);
    SubUnitLogic logic(m_f.session);
    // addNamed returns the new BDKOD, or 0 when the name is refused; its warning goes to the
    // fixture's message recorder.
    const int bdkod = logic.addNamed(unit, name);
    QCOMPARE(m_f.messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    // With four seeded rows an accepted name takes code 5 and the table grows to five rows; a
    // refusal leaves 0 and four rows.
    QCOMPARE(bdkod, message.isEmpty() ? 5 : 0);
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET")), message.isEmpty() ? 5 : 4);
    if (bdkod) {
        QCOMPARE(m_f.value(QStringLiteral("SELECT BKOD FROM BIRDET WHERE BDKOD = ?"), {bdkod}).toString(), unit);
        // The row waits in the caller's transaction: cancelling the document drops it.
        QVERIFY(!m_f.dm.rollback());
        // Back to four rows, so addNamed did not commit on its own.
        QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET")), 4);
    }
}

// Two windows adding sub-units, one after the other and across units, take one number each from
// the one generator; a refused name takes none.
void TestSubUnitLogic::consecutiveCodesAcrossWindows()
{
    SubUnitLogic quick(m_f.session);
    SubUnitLogic grid(m_f.session);
    // load returns false on success, which is why it is asserted negated.
    QVERIFY(!grid.load(QStringLiteral("02")));
    QCOMPARE(quick.addNamed(QStringLiteral("01"), QStringLiteral("A")), 5);
    // Posting at the index equal to the row count appends a new sub-unit to unit 02.
    QVERIFY(grid.post(grid.rows().size(), QStringLiteral("B")));
    QCOMPARE(quick.addNamed(QStringLiteral("01"), QStringLiteral("A")), 0);
    // Codes so far: A took 5, the grid's B took 6 and the refused second A took none, so C gets 7.
    QCOMPARE(quick.addNamed(QStringLiteral("03"), QStringLiteral("C")), 7);
    QCOMPARE(grid.rows().last().bdkod, 6);
    SubUnitLogic other(m_f.session);
    // A third object still continues at 8, so the counter is not held per object.
    QCOMPARE(other.addNamed(QStringLiteral("02"), QStringLiteral("D")), 8);
}

void TestSubUnitLogic::editInPlaceThenSaveOrCancel()
{
    SubUnitLogic logic(m_f.session);
    // Unit 03 loads its two seeded rows.
    QVERIFY(!logic.load(QStringLiteral("03")));
    QCOMPARE(logic.rows().size(), 2);
    // Index 0 renames an existing row; index 2, one past the end, adds a new one.
    QVERIFY(logic.post(0, QStringLiteral("OKUMA SALONU 1")));
    QVERIFY(logic.post(2, QStringLiteral("ARŞİV ODASI")));
    QVERIFY(!logic.post(3, QStringLiteral(" "))); // an empty new row is not posted
    QCOMPARE(logic.rows().size(), 3);
    // The added row already holds code 5 before anything is committed.
    QCOMPARE(logic.rows().at(2).bdkod, 5);
    // F6 rolls back every posted row.
    QVERIFY(!logic.rollback());
    // After the rollback a reload finds only the seeded rows, with their old names.
    QVERIFY(!logic.load(QStringLiteral("03")));
    QCOMPARE(logic.rows().size(), 2);
    QCOMPARE(logic.rows().at(0).name, QStringLiteral("OKUMA SALONU"));

    // F5 commits them.
    QVERIFY(logic.post(1, QStringLiteral("ANA DEPO")));
    QVERIFY(logic.post(2, QStringLiteral("ARŞİV ODASI")));
    QVERIFY(!logic.commit());
    // After the commit the fixture's rollback has none of these rows left to undo, so the reload
    // sees three rows.
    QVERIFY(!m_f.dm.rollback());
    QVERIFY(!logic.load(QStringLiteral("03")));
    QCOMPARE(logic.rows().size(), 3);
    QCOMPARE(logic.rows().at(1).name, QStringLiteral("ANA DEPO"));
    QCOMPARE(logic.rows().at(2).bdkod, 6); // the generator does not go back
    QVERIFY(m_f.messages.shown.isEmpty());
    // Neither the rollback nor the commit shows a message or writes an audit row.
    QCOMPARE(m_f.auditRows(), 0);
}

void TestSubUnitLogic::deletionGuard_data()
{
    QTest::addColumn<QString>("use");
    QTest::addColumn<bool>("deleted");
    // Sub-unit 4 of unit 03 appears as the giving sub-unit (VERBDKOD) on a slip.
    QTest::newRow("given to on a slip")
        << "INSERT INTO TISLEM (KAYNO, FISNO, TUR, BKOD, VERBDKOD) VALUES (2, 1, 'Ç', '03', 4)" << false;
    // Sub-unit 4 of unit 03 is named on a custody document.
    QTest::newRow("custody document") << "INSERT INTO ZIMMET (KAYNO, FISNO, BKOD, BDKOD) VALUES (1, 1, '03', 4)"
                                      << false;
    // No use is recorded, so the delete goes through.
    QTest::newRow("unused") << "" << true;
}

void TestSubUnitLogic::deletionGuard()
{
    QFETCH(QString, use);
    QFETCH(bool, deleted);
    // The use is inserted before the load, so the guard already sees it on the first remove.
    if (!use.isEmpty())
        QVERIFY(!Query::run(m_f.db(), use));
    SubUnitLogic logic(m_f.session);
    QVERIFY(!logic.load(QStringLiteral("03")));
    // Row 1 of unit 03 is code 4, the sub-unit the data rows reference.
    QCOMPARE(logic.rows().at(1).bdkod, 4);
    QVERIFY(!logic.remove(1)); // "Hayır"
    QCOMPARE(m_f.messages.asked, QStringList{QStringLiteral("DİKKAT! Bu Kayıt Silinecektir. Onaylıyormusunuz.?")});
    // Only now is the question answered yes; the use check runs after it, so a used sub-unit is
    // asked about and then refused.
    m_f.messages.answers << Messages::Answer::Yes;
    QCOMPARE(logic.remove(1), deleted);
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM BIRDET WHERE BDKOD = 4")), deleted ? 0 : 1);
    // The loaded list drops the row only when the database delete happened.
    QCOMPARE(logic.rows().size(), deleted ? 1 : 2);
    QCOMPARE(m_f.messages.shown,
             deleted ? QStringList() : QStringList{QStringLiteral("DİKKAT! Bu Şube Kullanılmıştır. Silemezsiniz..")});
}

void TestSubUnitLogic::unitsOfABoundUser()
{
    SubUnitLogic logic(m_f.session);
    // An unbound user sees all three units.
    QVERIFY(!logic.loadUnits());
    QCOMPARE(logic.units().size(), 3);
    m_f.bindUser(QStringLiteral("03"));
    // Once the user is bound to 03, a fresh load returns only that unit with its name.
    QVERIFY(!logic.loadUnits());
    QCOMPARE(logic.units(), (QList<CodeName>{{QStringLiteral("03"), QStringLiteral("KÜTÜPHANE")}}));
}

QTEST_GUILESS_MAIN(TestSubUnitLogic)
#include "tst_subunitlogic.moc"
