// The registry control without its window: the code list with Turkish upper-casing, the three
// line lists bound to the code and the unit, corrections kept or rolled back.
#include "custody/registrycontrollogic.h"
#include "registryfixture.h"
#include "support/testenvironment.h"

namespace {
using List = RegistryControlLogic::List;
// The table code starts with the computer code, so a prefix or a parent code takes both, while the
// car belongs to another branch.
const QString kComputer = QStringLiteral("255.99.01");
const QString kComputerTable = QStringLiteral("255.99.01.01");
const QString kCar = QStringLiteral("254.01.01.01");

// Keeps the order items() returns, so the comparisons check the sort order as well as the set of
// codes.
QStringList codes(const RegistryControlLogic& logic)
{
    QStringList list;
    for (const RegistryControlLogic::Item& i : logic.items())
        list << i.code;
    return list;
}

// The two-string arg fills %1 and %2, the number fills %3 and the last call fills %4 and %5;
// trimmed drops spaces at the ends left by an empty outer part, though an empty inner part would
// still leave two spaces.
QStringList shown(const RegistryControlLogic& logic, List list)
{
    QStringList texts;
    for (const RegistryControlLogic::Line& l : logic.lines(list))
        texts << QStringLiteral("%1 %2 %3 %4 %5").arg(l.kind, l.state).arg(l.sicil).arg(l.code, l.unitName).trimmed();
    return texts;
}
} // namespace

class TestRegistryControlLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { m_f.close(); }
    void codeList_data();
    void codeList();
    void linesOfTheCodeAndUnit();
    void correctionsKeptOrRolledBack_data();
    void correctionsKeptOrRolledBack();

private:
    RegistryFixture m_f;
};

// Once the fixture records a failure, the inserts and moves are skipped.
void TestRegistryControlLogic::init()
{
    m_f.open();
    if (QTest::currentTestFailed())
        return;
    // UPDATE OR INSERT ... MATCHING lets the names be written whether or not the fixture already
    // holds these codes, without a duplicate-key error.
    QVERIFY2(m_f.fx->exec(QStringLiteral("UPDATE OR INSERT INTO HPLAN (HKOD, ACIK) VALUES (?, ?) MATCHING (HKOD)"),
                          {kComputer, QStringLiteral("Bilgisayar Masası")}),
             qPrintable(m_f.fx->error));
    QVERIFY2(m_f.fx->exec(QStringLiteral("UPDATE OR INSERT INTO HPLAN (HKOD, ACIK) VALUES (?, ?) MATCHING (HKOD)"),
                          {kComputerTable, QStringLiteral("Bilgisayar sehpası")}),
             qPrintable(m_f.fx->error));
    // Unit B01 gets the computer (1) and the car (3), and B02 gets the table (2) with kind "D",
    // which the lines test expects to read as "Devir"; the outs that follow give a "Düşüm" line
    // for the computer and a "B.Transfer" line for the table.
    m_f.entry(QStringLiteral("B01"), kComputer, 1);
    m_f.entry(QStringLiteral("B02"), kComputerTable, 2, 1, 100, QStringLiteral("D"));
    m_f.entry(QStringLiteral("B01"), kCar, 3);
    m_f.out(QStringLiteral("B01"), kComputer, 1);
    m_f.out(QStringLiteral("B02"), kComputerTable, 2, 1, 100, QStringLiteral("B"));
    m_f.custody(QStringLiteral("B02"), kComputerTable, 2);
    m_f.custody(QStringLiteral("B01"), kComputer, 1, true); // released: no number on the line, not listed
    // A code outside the 25x branches with number 0; it is absent from every expected code list
    // below.
    m_f.entry(QStringLiteral("B01"), QStringLiteral("150.01.01.01"), 0);
    QVERIFY2(m_f.fx->error.isEmpty(), qPrintable(m_f.fx->error));
}

void TestRegistryControlLogic::codeList_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    // 0 sorts by code and 1 by name, as the first two rows show with the same three codes in
    // different orders.
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all durables by code") << ""
                                          << ""
                                          << "TÜMÜ" << 0 << QStringList{kCar, kComputer, kComputerTable};
    QTest::newRow("by name") << ""
                             << ""
                             << "TÜMÜ" << 1 << QStringList{kComputer, kComputerTable, kCar};
    QTest::newRow("code prefix") << "255.99"
                                 << ""
                                 << "TÜMÜ" << 0 << QStringList{kComputer, kComputerTable};
    // "bilgisayar" upper-cased by Turkish rules is "BİLGİSAYAR", as the database upper-cases the names.
    QTest::newRow("name part, Turkish upper case") << ""
                                                   << "bilgisayar"
                                                   << "TÜMÜ" << 0 << QStringList{kComputer, kComputerTable};
    // "SEHPA" matches "sehpası" in the middle of the name, so the name filter matches anywhere in
    // the name and ignores case.
    QTest::newRow("name part inside the name") << ""
                                               << "SEHPA"
                                               << "TÜMÜ" << 0 << QStringList{kComputerTable};
    // Only the car and the computer have lines in B01; the table is in B02 alone.
    QTest::newRow("one unit") << ""
                              << ""
                              << "MALİ HİZMETLER" << 0 << QStringList{kCar, kComputer};
}

void TestRegistryControlLogic::codeList()
{
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    RegistryControlLogic logic(m_f.ws->session);
    // load and refresh report failure through a truthy result, so the negated checks require both
    // to succeed.
    QVERIFY(!logic.load());
    // "TÜMÜ" comes first, followed by the two units.
    QCOMPARE(logic.unitChoices(), (QStringList{"TÜMÜ", "MALİ HİZMETLER", "DESTEK HİZMETLERİ"}));
    // The unit and the public filter fields take effect only when refresh runs.
    logic.chooseUnit(unit);
    logic.codePrefix = prefix;
    logic.namePart = name;
    logic.order = order;
    const DbError e = logic.refresh();
    QVERIFY2(!e, qPrintable(e.text()));
    QCOMPARE(codes(logic), expected);
}

void TestRegistryControlLogic::linesOfTheCodeAndUnit()
{
    // With no unit chosen, lines from both units appear, since the first comparisons list B01 and
    // B02 lines together.
    RegistryControlLogic logic(m_f.ws->session);
    QVERIFY(!logic.load());
    logic.codePrefix = kComputer;
    QVERIFY(!logic.refresh());
    QCOMPARE(codes(logic), (QStringList{kComputer, kComputerTable}));
    // A code shorter than 18 characters takes the codes under it.
    QVERIFY(!logic.readLines(0));
    // Index 0 is the computer code; its lines and those of the table under it come back, each with
    // its own code and unit.
    QCOMPARE(shown(logic, List::Entries), (QStringList{"Giriş 1 " + kComputer + " MALİ HİZMETLER",
                                                       "Devir 2 " + kComputerTable + " DESTEK HİZMETLERİ"}));
    QCOMPARE(shown(logic, List::Exits), (QStringList{"Düşüm 1 " + kComputer + " MALİ HİZMETLER",
                                                     "B.Transfer 2 " + kComputerTable + " DESTEK HİZMETLERİ"}));
    // The released computer custody is absent; only the table's custody line in B02 is listed.
    QCOMPARE(shown(logic, List::Custody), (QStringList{"Demirbaş Zimmet 2 " + kComputerTable + " DESTEK HİZMETLERİ"}));

    logic.chooseUnit(QStringLiteral("MALİ HİZMETLER"));
    logic.codePrefix.clear();
    QVERIFY(!logic.refresh());
    QCOMPARE(codes(logic), (QStringList{kCar, kComputer}));
    QCOMPARE(logic.unitCode(), QStringLiteral("B01"));
    // After the unit change the list is rebuilt, so index 1 now names the computer because the car
    // sorts first.
    QVERIFY(!logic.readLines(1)); // the computer; the car comes first
    QCOMPARE(shown(logic, List::Entries), (QStringList{"Giriş 1 " + kComputer + " MALİ HİZMETLER"}));
    QCOMPARE(shown(logic, List::Exits), (QStringList{"Düşüm 1 " + kComputer + " MALİ HİZMETLER"}));
    // B01's only custody line is the released one, so the custody list is empty.
    QCOMPARE(shown(logic, List::Custody), QStringList{});
}

void TestRegistryControlLogic::correctionsKeptOrRolledBack_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("Kayıt") << true;
    QTest::newRow("Vazgeç") << false;
}

void TestRegistryControlLogic::correctionsKeptOrRolledBack()
{
    QFETCH(bool, keep);
    // Committing the setup first makes the rollback case return to these rows rather than to an
    // empty database.
    QVERIFY(!m_f.ws->dm.commit());
    RegistryControlLogic logic(m_f.ws->session);
    QVERIFY(!logic.load());
    logic.codePrefix = kComputerTable;
    QVERIFY(!logic.refresh());
    QVERIFY(!logic.readLines(0));
    // No check: a number used elsewhere is written as it is.
    QVERIFY(!logic.correct(List::Entries, 0, 3));
    QVERIFY(!logic.correct(List::Custody, 0, 3));
    // The corrected line and the table row both read 3 inside this session before anything is
    // committed or rolled back.
    QCOMPARE(logic.lines(List::Entries).first().sicil, 3);
    QCOMPARE(
        m_f.value(QStringLiteral("SELECT SICIL FROM TASHAR WHERE HESKOD = ? AND KAYNO = 2"), {kComputerTable}).toInt(),
        3);
    QVERIFY(!(keep ? logic.commit() : logic.rollback()));
    const int expected = keep ? 3 : 2;
    // A second connection sees only committed data, so it reads 3 after commit and the original 2
    // after rollback.
    QSqlDatabase other = m_f.database->db();
    // Kayno 2 is the B02 table entry and custody kayno 1 is its custody line, the two lines at
    // index 0 that were corrected.
    QCOMPARE(scalar(other, QStringLiteral("SELECT SICIL FROM TASHAR WHERE KAYNO = 2")).toInt(), expected);
    QCOMPARE(scalar(other, QStringLiteral("SELECT SICIL FROM ZIMHAR WHERE KAYNO = 1")).toInt(), expected);
    // The transfer line keeps its number: each correction touches its one line.
    QCOMPARE(scalar(other, QStringLiteral("SELECT SICIL FROM TASHAR WHERE KAYNO = 5")).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestRegistryControlLogic)
#include "tst_registrycontrollogic.moc"
