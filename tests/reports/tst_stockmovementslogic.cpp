// The consumables movements of a stock list code: the code rule, the unit selector and binding,
// the entry, exit and custody lists and the six totals.
#include "reports/stockmovementslogic.h"
#include "reportworkstation.h"
#include "stockfixture.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

using Line = StockFixture::Line;

namespace {
const QString kPen = QStringLiteral("150.01.01.01");
// Code length decides how a code matches: longCodeMatchesOnlyItself shows an 18-character code
// taking only itself, while 17 characters still act as a prefix.
const QString kLong = QStringLiteral("150.01.01.01.01.01");      // 18 characters
const QString kLonger = QStringLiteral("150.01.01.01.01.01.01"); // under kLong
const QString kChair = QStringLiteral("255.01.01.01.01");
} // namespace

// Each case gets a new database, a workstation connected to it and a fixture on the workstation's
// connection. The fixed movements come from init, and cleanup releases these in reverse order.
class TestStockMovementsLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void longCodeMatchesOnlyItself_data();
    void longCodeMatchesOnlyItself();
    void consumableListsAndTotals();
    void chosenUnitNarrowsEveryList();
    void durableShowsCustodyAndNoExitAmount();
    void boundUserSeesOnlyTheOwnUnit();

private:
    // Creates a slip through the fixture and, when set is given, updates that TISLEM row with it.
    // values bind the set clause's placeholders, and KAYNO is appended last for the WHERE clause.
    // Returns the slip number so lines can be added to it.
    int slip(const QString& kind, const QString& unit, const QString& set = {}, const QVariantList& values = {});

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<StockFixture> m_fx;
};

int TestStockMovementsLogic::slip(const QString& kind, const QString& unit, const QString& set,
                                  const QVariantList& values)
{
    const int kayno = m_fx->slip(kind, unit);
    if (!set.isEmpty())
        m_fx->exec(QStringLiteral("UPDATE TISLEM SET %1 WHERE KAYNO = ?").arg(set), QVariantList(values) << kayno);
    return kayno;
}

// Pen movements: 10 at 2.5 into B01 on a slip of firm 7, 4 at 2 into B02 on kind D, 3 at 2.5 out
// of B01 to unit detail 3 with a named receiver, and 1 at 2 on kind K in B02. Then 5 of kLong, 6
// of kLonger in, and 2 of kLonger out.
void TestStockMovementsLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_fx = std::make_unique<StockFixture>(m_ws->db());
    QVERIFY(m_fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(m_fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO FIRMA (FKOD, FIRMA) VALUES (7, 'KIRTASİYE LTD')")));
    // Unit detail 3 of B01 is the one the exit slip below points to through VERBDKOD.
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (3, 'ARŞİV', 'B01')")));

    m_fx->line(slip(QStringLiteral("G"), QStringLiteral("B01"), QStringLiteral("KURKOD = ?"), {7}),
               Line{kPen, 10, 2.5});
    m_fx->line(slip(QStringLiteral("D"), QStringLiteral("B02")), Line{kPen, 4, 2});
    m_fx->line(slip(QStringLiteral("Ç"), QStringLiteral("B01"),
                    QStringLiteral("CESKOD = 10, VERBDKOD = 3, VERADSOY = ?, VERTCKNO = ?"),
                    {QStringLiteral("Ali Kaya"), QStringLiteral("12345678901")}),
               Line{kPen, 3, 2.5});
    m_fx->line(slip(QStringLiteral("K"), QStringLiteral("B02")), Line{kPen, 1, 2});
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kLong, 5, 1});
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kLonger, 6, 1});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kLonger, 2, 1});
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));
}

// Fixture and workstation use the database, so they go before it.
void TestStockMovementsLogic::cleanup()
{
    m_fx.reset();
    m_ws.reset();
    m_db.reset();
}

// Counts follow init: kLong has its one entry and no exit. kLonger has one entry and one exit. The
// 17-character prefix covers both, so 2 entries and 1 exit. The pen code covers all four entries
// and the exits 3, 1 and 2.
void TestStockMovementsLogic::longCodeMatchesOnlyItself_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("exits");
    QTest::newRow("18 characters: itself only") << kLong << 1 << 0;
    QTest::newRow("trimmed first") << QStringLiteral("  ") + kLong + QStringLiteral(" ") << 1 << 0;
    QTest::newRow("21 characters") << kLonger << 1 << 1;
    QTest::newRow("17 characters: a prefix") << kLong.left(17) << 2 << 1;
    QTest::newRow("short code: everything under it") << kPen << 4 << 3;
}

void TestStockMovementsLogic::longCodeMatchesOnlyItself()
{
    QFETCH(QString, code);
    QFETCH(int, entries);
    QFETCH(int, exits);
    StockMovementsLogic logic(m_ws->session);
    logic.setItem(code, QStringLiteral("Kalem"));
    QVERIFY(!logic.open());
    // The code is kept trimmed; that is also what the trimmed row matches on.
    QCOMPARE(logic.code(), code.trimmed());
    QCOMPARE(logic.entries().size(), entries);
    QCOMPARE(logic.exits().size(), exits);
}

void TestStockMovementsLogic::consumableListsAndTotals()
{
    StockMovementsLogic logic(m_ws->session);
    // No movement falls under this code, so every list is empty and the remaining total is 0.
    logic.setItem(kPen + QStringLiteral(".09"), QStringLiteral("Kalem")); // nothing of it
    QVERIFY(!logic.open());
    QCOMPARE(logic.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("0"));

    logic.setItem(QStringLiteral("150.01.01.01.01"), QStringLiteral("Kalem"));
    // After a new item, refresh() is enough to reread the lists.
    QVERIFY(!logic.refresh());
    QCOMPARE(logic.entries().size(), 2); // kLong and kLonger

    logic.setItem(kPen, QStringLiteral("Kalem"));
    QVERIFY(!logic.refresh());
    const StockEntryLine& bought = logic.entries().first();
    QCOMPARE(bought.unitName, QStringLiteral("MALİ HİZMETLER"));
    QCOMPARE(bought.firm, QStringLiteral("KIRTASİYE LTD"));
    QCOMPARE(bought.kind, QStringLiteral("Satın Alma"));
    // 10 pens at 2.5 make 25.
    QCOMPARE(bought.amount, Currency::fromDouble(25));
    const StockExitLine& given = logic.exits().first();
    // The place joins the unit detail name, the receiver's name and the receiver's number with
    // blanks.
    QCOMPARE(given.place, QStringLiteral("ARŞİV Ali Kaya 12345678901"));
    QCOMPARE(given.kind, QStringLiteral("Tüketime Verme"));
    QVERIFY(logic.custody().isEmpty());

    // Entries 10 + 4 + 5 + 6, exits 3 + 1 + 2; amounts 25 + 8 + 5 + 6 and 7,5 + 2 + 2.
    const QList<std::pair<QString, QString>> totals{
        {QStringLiteral("GİREN MİKTAR"), QStringLiteral("25")},
        {QStringLiteral("GİREN TUTAR"), QStringLiteral("44,00")},
        {QStringLiteral("ÇIKAN MİKTAR"), QStringLiteral("6")},
        {QStringLiteral("ÇIKAN TUTAR"), QStringLiteral("11,50")},
        {QStringLiteral("ZİMMET MİKTARI"), QStringLiteral("0")},
        {QStringLiteral("KALAN MİKTAR"), QStringLiteral("19")},
    };
    // Totals are looked up by their captions. Remaining 19 is 25 − 6.
    for (const auto& [caption, expected] : totals)
        QCOMPARE(logic.totalText(caption), expected);
}

void TestStockMovementsLogic::chosenUnitNarrowsEveryList()
{
    StockMovementsLogic logic(m_ws->session);
    logic.setItem(kPen, QStringLiteral("Kalem"));
    QVERIFY(!logic.open());
    QCOMPARE(logic.selectors().unitText(), QStringLiteral("TÜMÜ"));
    QCOMPARE(logic.selectors().unitChoices(), (QStringList{QStringLiteral("TÜMÜ"), QStringLiteral("MALİ HİZMETLER"),
                                                           QStringLiteral("DESTEK HİZMETLERİ")}));
    // After B02 is chosen, B02's 4 entered on kind D and 1 on kind K are left, so remaining is 4 −
    // 1 = 3.
    QVERIFY(!logic.selectors().chooseUnit(QStringLiteral("DESTEK HİZMETLERİ")));
    QVERIFY(!logic.refresh());
    QCOMPARE(logic.entries().size(), 1);
    QCOMPARE(logic.exits().size(), 1);
    QCOMPARE(logic.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("3"));
}

void TestStockMovementsLogic::durableShowsCustodyAndNoExitAmount()
{
    // Chairs 41 and 42 go into B01 and chair 43 into B02. Chair 42 is then written off, 41 and 43
    // go into custody, and a release line for 42 is written.
    for (int registry : {41, 42, 43}) {
        Line chair{kChair, 1, 450};
        chair.registry = registry;
        m_fx->move(QStringLiteral("G"), registry == 43 ? QStringLiteral("B02") : QStringLiteral("B01"), chair);
    }
    Line gone{kChair, 1, 450};
    gone.registry = 42;
    gone.keptRegistry = 42;
    m_fx->move(QStringLiteral("K"), QStringLiteral("B01"), gone);
    m_fx->custodyLine(m_fx->custody(QStringLiteral("B01")), kChair, 41);
    m_fx->custodyLine(m_fx->custody(QStringLiteral("B02")), kChair, 43);
    m_fx->custodyLine(m_fx->custody(QStringLiteral("B01"), QStringLiteral("A")), kChair, 0, 1, 42); // released
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    StockMovementsLogic logic(m_ws->session);
    logic.setItem(QStringLiteral("255.01.01"), QStringLiteral("Döşeme Demirbaşları"));
    QVERIFY(!logic.open());
    QCOMPARE(logic.custody().size(), 2);
    QCOMPARE(logic.custody().first().person, QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(logic.custody().first().title, QStringLiteral("Memur"));
    // The write-off counts one out but adds no exit amount. With 2 in custody, 3 − 1 − 2 leaves 0.
    QCOMPARE(logic.totalText(QStringLiteral("ÇIKAN MİKTAR")), QStringLiteral("1"));
    QCOMPARE(logic.totalText(QStringLiteral("ÇIKAN TUTAR")), QStringLiteral("0"));
    QCOMPARE(logic.totalText(QStringLiteral("ZİMMET MİKTARI")), QStringLiteral("2"));
    QCOMPARE(logic.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("0"));

    QVERIFY(!logic.selectors().chooseUnit(QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(!logic.refresh());
    // B01 keeps only chair 41 in custody.
    QCOMPARE(logic.custody().size(), 1);
    QCOMPARE(logic.custody().first().registry, qint64(41));
    QCOMPARE(logic.totalText(QStringLiteral("KALAN MİKTAR")), QStringLiteral("0")); // 2 − 1 − 1
}

void TestStockMovementsLogic::boundUserSeesOnlyTheOwnUnit()
{
    m_ws->bindUserTo(QStringLiteral("B01"));
    StockMovementsLogic logic(m_ws->session);
    logic.setItem(kPen, QStringLiteral("Kalem"));
    QVERIFY(!logic.open());
    // The user's unit is fixed. Choosing TÜMÜ returns no error, but the lists stay on B01.
    QVERIFY(logic.selectors().unitLocked());
    QCOMPARE(logic.selectors().unitText(), QStringLiteral("MALİ HİZMETLER"));
    QVERIFY(!logic.selectors().chooseUnit(QStringLiteral("TÜMÜ")));
    QVERIFY(!logic.refresh());
    for (const StockEntryLine& l : logic.entries())
        QCOMPARE(l.unitName, QStringLiteral("MALİ HİZMETLER"));
    // B01 has the pen's 10, kLong's 5 and kLonger's 6 in, and the pen's 3 and kLonger's 2 out.
    QCOMPARE(logic.entries().size(), 3);
    QCOMPARE(logic.exits().size(), 2);
}

QTEST_GUILESS_MAIN(TestStockMovementsLogic)
#include "tst_stockmovementslogic.moc"
