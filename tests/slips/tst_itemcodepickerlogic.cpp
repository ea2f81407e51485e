// The item code pickers: what the two search boxes find, the row colours, which codes a choice
// refuses, and that typed text never reaches the statement.
#include "platform/db/query.h"
#include "slips/itemcodepickerlogic.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

namespace {
using Kind = ItemCodePickerLogic::Kind;
using Key = ItemCodePickerLogic::Key;
using Colour = ItemCodePickerLogic::Colour;

// Seven-level codes, which the seed plan does not have: a 21-character leaf under an 18-character
// parent, in a durable account and in the consumables.
const QString kDurable18 = QStringLiteral("255.02.01.01.01.01");
const QString kDurable21 = QStringLiteral("255.02.01.01.01.01.01");
const QString kConsumable18 = QStringLiteral("150.13.04.01.01.01");
const QString kConsumable21 = QStringLiteral("150.13.04.01.01.01.01");

// Collects the codes in the picker's current row order, so the sort check in search also tests the
// order the picker lists them in.
QStringList codesOf(const ItemCodePickerLogic& picker)
{
    QStringList codes;
    for (const ItemCodePickerLogic::Row& r : picker.rows())
        codes << r.code;
    return codes;
}

// Gives -1 when the code is not listed; colours guards against that with QVERIFY2, while choice
// hands the index straight to choose.
int rowOf(const ItemCodePickerLogic& picker, const QString& code)
{
    return int(codesOf(picker).indexOf(code));
}
} // namespace

// Registering the three enums lets QTest::addColumn and QFETCH carry them as data columns.
Q_DECLARE_METATYPE(ItemCodePickerLogic::Kind)
Q_DECLARE_METATYPE(ItemCodePickerLogic::Key)
Q_DECLARE_METATYPE(ItemCodePickerLogic::Colour)

class TestItemCodePickerLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }

    void search_data();
    void search();
    void enteringABoxClearsItsSearch();
    void colours_data();
    void colours();
    void choice_data();
    void choice();

private:
    // One database serves every row of every test; only initTestCase writes to it, and the pickers
    // only read.
    std::unique_ptr<TestDatabase> m_db;
};

void TestItemCodePickerLogic::initTestCase()
{
    TestEnvironment::init();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    // Adds just the two 21-character leaves. The colour and choice rows expect their 18-character
    // parents to be listed already, so those must come from the seed plan.
    for (const QString& code : {kDurable21, kConsumable21})
        QVERIFY(!Query::run(
            m_db->db(), QStringLiteral("INSERT INTO HPLAN (HKOD, ACIK, KDV) VALUES (?, 'Yedi Düzeyli', 0)"), {code}));
}

void TestItemCodePickerLogic::search_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");    // among the rows
    QTest::addColumn<QStringList>("notFound"); // none of these
    // An empty value checks nothing, since every code starts with the empty string.
    QTest::addColumn<QString>("everyRow");     // every row's code starts with it

    // The typed text is trimmed and matched as a prefix: the code and its children are listed, but
    // not its parent 150.01 or its sibling 150.01.02.
    QTest::newRow("general, code prefix, trimmed")
        << Kind::General << Key::Code << " 150.01.01 " << QStringList{"150.01.01", "150.01.01.04"}
        << QStringList{"150.01", "150.01.02"} << "150.01.01";
    QTest::newRow("general, nothing typed: codes of three characters on")
        << Kind::General << Key::Code << "" << QStringList{"150", kDurable21, kConsumable21} << QStringList{} << "";
    QTest::newRow("general, name as typed")
        << Kind::General << Key::Name << "Tükenmez" << QStringList{"150.01.01.04"} << QStringList{} << "";
    // The general name search is case-sensitive, so the lower-case t misses the row that the exact
    // spelling finds.
    QTest::newRow("general, name in other case")
        << Kind::General << Key::Name << "tükenmez" << QStringList{} << QStringList{"150.01.01.04"} << "";
    // The durable picker lists only codes starting with 2, so consumables never appear, even when
    // their code is typed.
    QTest::newRow("durable, nothing typed") << Kind::Durable << Key::Code << "" << QStringList{"253", "255.01.01.01.01"}
                                            << QStringList{"150", "150.01.01.04", kConsumable21} << "2";
    QTest::newRow("durable, consumable code")
        << Kind::Durable << Key::Code << "150" << QStringList{} << QStringList{"150"} << "";
    // The lower-case text still finds the durable row, which Turkish casing allows because it
    // upper-cases i to İ and ı to I.
    QTest::newRow("durable, name upper-cased the Turkish way")
        << Kind::Durable << Key::Name << "ipek halı" << QStringList{"255.01.01.01.01"} << QStringList{} << "255";
    // If the text were spliced into the SQL, the OR clause would match every row, 150 included;
    // 150 being absent shows the text is bound as a value.
    QTest::newRow("quote in a name search")
        << Kind::General << Key::Name << "x' OR '1'='1" << QStringList{} << QStringList{"150"} << "";
    // Spliced in, the LIKE '1%' clause would bring consumables such as 150 into the durable list.
    QTest::newRow("quote in a code search")
        << Kind::Durable << Key::Code << "2' OR HKOD LIKE '1%" << QStringList{} << QStringList{"150", "253"} << "";
}

void TestItemCodePickerLogic::search()
{
    QFETCH(Kind, kind);
    QFETCH(Key, key);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QFETCH(QStringList, notFound);
    QFETCH(QString, everyRow);
    ItemCodePickerLogic picker(m_db->db(), kind);
    // open and type return a falsy value on success.
    QVERIFY(!picker.open());
    QVERIFY(!picker.type(key, text));
    const QStringList codes = codesOf(picker);
    for (const QString& code : found)
        QVERIFY2(codes.contains(code), qPrintable(code));
    for (const QString& code : notFound)
        QVERIFY2(!codes.contains(code), qPrintable(code));
    for (const QString& code : codes) {
        QVERIFY2(code.startsWith(everyRow), qPrintable(code));
        // Every listed code has at least three characters, matching the '___%' filter that the
        // count in enteringABoxClearsItsSearch uses.
        QVERIFY(code.size() >= 3);
    }
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(codes, sorted);
}

void TestItemCodePickerLogic::enteringABoxClearsItsSearch()
{
    ItemCodePickerLogic general(m_db->db(), Kind::General);
    // A preset code narrows the general list, and the preset itself comes first.
    QVERIFY(!general.open(QStringLiteral("253.01")));
    QCOMPARE(general.presetCode(), QStringLiteral("253.01"));
    QCOMPARE(general.rows().first().code, QStringLiteral("253.01"));
    // Three underscores then % counts every HPLAN code of three or more characters, which is the
    // set an empty general search lists.
    const int all =
        Query::scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE HKOD LIKE '___%'")).toInt();
    QVERIFY(general.rows().size() < all);
    // Entering the Name box drops the preset text, so the list grows back to every code.
    QVERIFY(!general.enter(Key::Name));
    QCOMPARE(general.key(), Key::Name);
    QCOMPARE(general.text(), QString());
    QCOMPARE(general.rows().size(), all);

    // The durable picker does not take the caller's code.
    ItemCodePickerLogic durable(m_db->db(), Kind::Durable);
    // The durable picker ignores the caller's code: the preset stays empty, and the list starts at
    // 253, its lowest code.
    QVERIFY(!durable.open(QStringLiteral("253.01")));
    QCOMPARE(durable.presetCode(), QString());
    QCOMPARE(durable.rows().first().code, QStringLiteral("253"));
}

void TestItemCodePickerLogic::colours_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Colour>("colour");
    QTest::newRow("account") << Kind::General << "255" << Colour::Maroon;
    QTest::newRow("parent of 6") << Kind::General << "255.01" << Colour::Red;
    QTest::newRow("parent of 15") << Kind::General << "150.13.04.01.01" << Colour::Red;
    // An 18-character parent is plain in the general picker but red in the durable one; compare
    // the row for kDurable18 below.
    QTest::newRow("parent of 18, general") << Kind::General << kConsumable18 << Colour::Normal;
    QTest::newRow("leaf") << Kind::General << "150.01.01.04" << Colour::Normal;
    QTest::newRow("leaf of 21") << Kind::General << kDurable21 << Colour::Normal;
    QTest::newRow("durable account") << Kind::Durable << "253" << Colour::Maroon;
    QTest::newRow("parent of 18, durable") << Kind::Durable << kDurable18 << Colour::Red;
    QTest::newRow("durable leaf") << Kind::Durable << "255.01.01.01.01" << Colour::Normal;
}

void TestItemCodePickerLogic::colours()
{
    QFETCH(Kind, kind);
    QFETCH(QString, code);
    QFETCH(Colour, colour);
    ItemCodePickerLogic picker(m_db->db(), kind);
    QVERIFY(!picker.open());
    const int row = rowOf(picker, code);
    QVERIFY2(row >= 0, qPrintable(code));
    QCOMPARE(picker.rows().at(row).colour, colour);
}

void TestItemCodePickerLogic::choice_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("chosen");
    // Parents are refused with the warning, except a 15-character durable parent, which can be
    // chosen; a 12-character durable parent is still refused.
    QTest::newRow("parent of 6") << Kind::General << "253.01" << false;
    QTest::newRow("parent of 18") << Kind::General << kDurable18 << false;
    QTest::newRow("leaf of 12") << Kind::General << "150.01.01.04" << true;
    QTest::newRow("code of 21") << Kind::General << kConsumable21 << true;
    QTest::newRow("durable parent of 12") << Kind::Durable << "255.01.01.01" << false;
    QTest::newRow("durable parent of 15") << Kind::Durable << "255.02.01.01.01" << true;
    QTest::newRow("durable leaf") << Kind::Durable << "255.01.01.01.01" << true;
}

void TestItemCodePickerLogic::choice()
{
    QFETCH(Kind, kind);
    QFETCH(QString, code);
    QFETCH(bool, chosen);
    ItemCodePickerLogic picker(m_db->db(), kind);
    QVERIFY(!picker.open());
    // Typing the code first puts its row in the list, so rowOf finds a valid index to choose.
    QVERIFY(!picker.type(Key::Code, code));
    // The error flag is kept apart from a refusal. A choice that is taken returns the code and a
    // name with no message, and a refusal returns an empty code with the warning.
    const ItemCodePickerLogic::Choice c = picker.choose(rowOf(picker, code));
    QVERIFY(!c.error);
    QCOMPARE(c.chosen, chosen);
    QCOMPARE(c.code, chosen ? code : QString());
    QCOMPARE(c.message, chosen ? QString() : QStringLiteral("DİKKAT! Detay Hesap için İşlem Yapmalısınız.."));
    if (chosen)
        QVERIFY(!c.name.isEmpty());
}

// Runs without a GUI. The moc include is needed because the Q_OBJECT class is declared in this
// .cpp.
QTEST_GUILESS_MAIN(TestItemCodePickerLogic)
#include "tst_itemcodepickerlogic.moc"
