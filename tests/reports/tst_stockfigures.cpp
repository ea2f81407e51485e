// Stock figures of the stock status list, the stock picker and the stock list: lots, exits,
// custody and remaining quantities, and the grouped statements against the plain per-row
// definition.
#include "data/datasetgenerator.h"
#include "platform/report/turkishformat.h"
#include "reports/stockfigures.h"
#include "stockfixture.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

using Line = StockFixture::Line;

namespace {

// Item codes shared by the cases: lotKindsAndFilters shows the 150 code listed as a consumable,
// the 255 code as a fixture, and the 253.02.04 code among vehicles rather than fixtures.
const QString kPen = QStringLiteral("150.01.01.01");
const QString kCarpet = QStringLiteral("255.01.01.01.01");
const QString kTractor = QStringLiteral("253.02.04.01");

// One line per lot or row, every figure, for comparing whole lists.
QStringList describe(const QList<StockLot>& lots)
{
    // Joins every field of each lot into one line. A list comparison then names the first lot that
    // differs and shows all its figures. The G, C, Z and M markers label entered, exited, custody
    // and remaining, so a figure that lands in the wrong column is visible in the output.
    QStringList out;
    for (const StockLot& l : lots)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|G%9|C%10|Z%11|M%12|%13|%14")
                   .arg(l.unit, l.code, l.name)
                   .arg(l.registry)
                   .arg(l.measure)
                   .arg(l.price.toString())
                   .arg(l.vatRate.toString())
                   .arg(l.discount.toString())
                   .arg(l.entered.toString())
                   .arg(l.exited.toString())
                   .arg(l.custody.toString())
                   .arg(l.remaining.toString())
                   .arg(l.description, l.unitName);
    return out;
}

// Same for stock list rows. Here C is the exited figure, Z the custody figure and K the stock.
QStringList describe(const QList<StockRow>& rows)
{
    QStringList out;
    for (const StockRow& r : rows)
        out << QStringLiteral("%1|%2|%3|G%4|C%5|Z%6|K%7|%8")
                   .arg(r.unit, r.code, r.name)
                   .arg(r.entered.toString())
                   .arg(r.exited.toString())
                   .arg(r.custody.toString())
                   .arg(r.stock.toString())
                   .arg(r.unitName);
    return out;
}

} // namespace

// Each case starts from a new database built by init with units B01 and B02. Cases that need demo
// or rich data replace that database themselves.
class TestStockFigures : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole run, before the first init.
    void initTestCase() { TestEnvironment::init(); }
    void init();

    void consumableLotsArePerPrice();
    void exitsWithDifferentDiscountsCountOnce();
    void missingAndZeroRegistryAreOneLot();
    void durableFigures_data();
    void durableFigures();
    void vehicleTextFromReleasedCustody();
    void lotKindsAndFilters_data();
    void lotKindsAndFilters();
    void stockListLevels_data();
    void stockListLevels();
    void stockListWarehouseAppliesToExits();
    void doubleSumsOfQuantitiesMissedTheLastDecimal_data();
    void doubleSumsOfQuantitiesMissedTheLastDecimal();
    void groupedFiguresEqualPerRowDefinition_data();
    void groupedFiguresEqualPerRowDefinition();
    void typedPartsNarrowedInMemoryGiveTheQueryRows_data();
    void typedPartsNarrowedInMemoryGiveTheQueryRows();

private:
    // Owns the database each case writes to and queries.
    std::unique_ptr<TestDatabase> m_db;
    // Writes slips and lines into m_db's database and records any failure in its error text. It
    // must not outlive the database it was built on.
    std::unique_ptr<StockFixture> m_fx;
};

void TestStockFigures::init()
{
    // The fixture was built on the previous database, so it is dropped before that database is
    // replaced.
    m_fx.reset();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_fx = std::make_unique<StockFixture>(m_db->db());
    // Every case relies on these two units, B01 and B02, existing; unit names in lots and rows
    // come from here.
    QVERIFY(m_fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(m_fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
}

// Lots are split per price and counted per unit. The 2.5 lot has 10 in and 6 out of B01, so 4
// remain. The 3.0 lot has 4 in and 0 out, because the one exit at that price belongs to B02.
void TestStockFigures::consumableLotsArePerPrice()
{
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 10, 2.5});
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 4, 3.0});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kPen, 6, 2.5});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B02"), Line{kPen, 1, 3.0}); // another unit's exit
    // The fixture keeps going after a failed write, so its error is checked before any figure is
    // trusted.
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    QList<StockLot> lots;
    // lots() returns an error value that is false on success and fills the list.
    QVERIFY(!StockFigures(m_db->db()).lots(LotQuery{}, &lots));
    QCOMPARE(lots.size(), 2);
    QCOMPARE(lots[0].price.toString(), QStringLiteral("2.5000"));
    QCOMPARE(lots[0].entered.toString(), QStringLiteral("10.0000"));
    QCOMPARE(lots[0].exited.toString(), QStringLiteral("6.0000"));
    QCOMPARE(lots[0].remaining.toString(), QStringLiteral("4.0000"));
    QCOMPARE(lots[1].price.toString(), QStringLiteral("3.0000"));
    QCOMPARE(lots[1].exited.toString(), QStringLiteral("0.0000"));
    QCOMPARE(lots[1].remaining.toString(), QStringLiteral("4.0000"));
    QCOMPARE(lots[0].name, QStringLiteral("Roller Kalemler"));
    QCOMPARE(lots[0].unitName, QStringLiteral("MALİ HİZMETLER"));
}

// Lots that differ only in their discount amounts would each subtract the same exits.
void TestStockFigures::exitsWithDifferentDiscountsCountOnce()
{
    Line first{kPen, 10, 2.5};
    first.discount = 1;
    Line second{kPen, 5, 2.5};
    second.discount = 0.5;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), first);
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), second);
    // With one lot, the 10 and 5 entries make 15, their discounts add to 1 + 0.5 = 1.5, and the
    // exit of 12 is taken once: 15 − 12 = 3. Split by discount, 12 would come off each lot.
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kPen, 12, 2.5});

    QList<StockLot> lots;
    QVERIFY(!StockFigures(m_db->db()).lots(LotQuery{}, &lots));
    QCOMPARE(lots.size(), 1);
    QCOMPARE(lots[0].entered.toString(), QStringLiteral("15.0000"));
    QCOMPARE(lots[0].discount.toString(), QStringLiteral("1.5000"));
    QCOMPARE(lots[0].remaining.toString(), QStringLiteral("3.0000"));
}

// A line with no registry and one with registry 0 fall into the same lot, reported as registry 0:
// 2 + 3 − 4 = 1.
void TestStockFigures::missingAndZeroRegistryAreOneLot()
{
    Line withNull{kPen, 2, 1};
    withNull.registry = QVariant();
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), withNull);
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 3, 1});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kPen, 4, 1});
    QList<StockLot> lots;
    QVERIFY(!StockFigures(m_db->db()).lots(LotQuery{}, &lots));
    QCOMPARE(lots.size(), 1);
    QCOMPARE(lots[0].registry, 0);
    QCOMPARE(lots[0].remaining.toString(), QStringLiteral("1.0000"));
}

// One carpet with registry 7 is entered in B01, then meets the row's fate. Each row gives the
// expected custody, exited and remaining figures. A fate other than none, custody, released or K
// other unit is used directly as the slip kind.
void TestStockFigures::durableFigures_data()
{
    QTest::addColumn<QString>("fate");
    QTest::addColumn<QString>("custody");
    QTest::addColumn<QString>("exited");
    QTest::addColumn<QString>("remaining");
    const QString zero = QStringLiteral("0.0000");
    const QString one = QStringLiteral("1.0000");
    QTest::newRow("in stock") << "none" << zero << zero << one;
    QTest::newRow("in custody counts under Zimmet, not in stock") << "custody" << one << zero << zero;
    QTest::newRow("released custody is back in stock") << "released" << zero << zero << one;
    QTest::newRow("written off") << "K" << zero << one << zero;
    QTest::newRow("transferred") << "B" << zero << one << zero;
    QTest::newRow("written off by another unit does not count") << "K other unit" << zero << zero << one;
    QTest::newRow("an exit slip does not count for durables") << "Ç" << zero << zero << one;
}

// The exit line copies the entered carpet and adds keptRegistry 7, so write-offs, transfers and
// exit slips name the same registry.
void TestStockFigures::durableFigures()
{
    QFETCH(QString, fate);
    QFETCH(QString, custody);
    QFETCH(QString, exited);
    QFETCH(QString, remaining);
    Line carpet{kCarpet, 1, 450};
    carpet.registry = 7;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), carpet);
    Line out = carpet;
    out.keptRegistry = 7;
    if (fate == QLatin1String("custody")) {
        // The custody case puts registry 7 on a custody slip of B01. The released case writes a
        // line on a custody slip of kind A for the same registry.
        m_fx->custodyLine(m_fx->custody(QStringLiteral("B01")), kCarpet, 7);
    } else if (fate == QLatin1String("released")) {
        m_fx->custodyLine(m_fx->custody(QStringLiteral("B01"), QStringLiteral("A")), kCarpet, 0, 1, 7);
    } else if (fate == QLatin1String("K other unit")) {
        // The write-off goes on a B02 slip, so B01's lot must ignore it.
        m_fx->move(QStringLiteral("K"), QStringLiteral("B02"), out);
    } else if (fate != QLatin1String("none")) {
        m_fx->move(fate, QStringLiteral("B01"), out);
    }
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    LotQuery q;
    q.kind = StockKind::Fixtures;
    QList<StockLot> lots;
    QVERIFY(!StockFigures(m_db->db()).lots(q, &lots));
    QCOMPARE(lots.size(), 1);
    QCOMPARE(lots[0].registry, 7);
    QCOMPARE(lots[0].custody.toString(), custody);
    QCOMPARE(lots[0].exited.toString(), exited);
    QCOMPARE(lots[0].remaining.toString(), remaining);

    // The same query, now limited to lots in stock, must drop the carpet exactly when its
    // remaining figure is zero. The list is reused, so this relies on lots() replacing its
    // content.
    q.inStockOnly = true;
    QVERIFY(!StockFigures(m_db->db()).lots(q, &lots));
    QCOMPARE(lots.size(), remaining == QLatin1String("0.0000") ? 0 : 1);
}

// The vehicle's description is built from the three texts on its released custody line, joined by
// single blanks.
void TestStockFigures::vehicleTextFromReleasedCustody()
{
    Line tractor{kTractor, 1, 90000};
    tractor.registry = 31;
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), tractor);
    m_fx->custodyLine(m_fx->custody(QStringLiteral("B01"), QStringLiteral("A")), kTractor, 0, 1, 31,
                      QStringLiteral("Türk Traktör"), QStringLiteral("TT50"), QStringLiteral("06 ÇŞ 12"));
    LotQuery q;
    q.kind = StockKind::Vehicles;
    QList<StockLot> lots;
    QVERIFY(!StockFigures(m_db->db()).lots(q, &lots));
    QCOMPARE(lots.size(), 1);
    QCOMPARE(lots[0].description, QStringLiteral("Türk Traktör TT50 06 ÇŞ 12"));
}

// The test body enters one consumable pen in B01 with no registry. It then enters carpet, tractor
// and car with registries 1, 2 and 3; the 254 code goes in on slip kind D into B02. Each row lists
// the codes expected, in the order returned.
void TestStockFigures::lotKindsAndFilters_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("registry");
    QTest::addColumn<QStringList>("codes");
    const QString car = QStringLiteral("254.01.01.01");
    QTest::newRow("consumables") << int(StockKind::Consumables) << ""
                                 << ""
                                 << "" << qint64(0) << QStringList{kPen};
    QTest::newRow("fixtures leave out 253.02.04") << int(StockKind::Fixtures) << ""
                                                  << ""
                                                  << "" << qint64(0) << QStringList{kCarpet};
    QTest::newRow("vehicles take 254 and 253.02.04") << int(StockKind::Vehicles) << ""
                                                     << ""
                                                     << "" << qint64(0) << QStringList{kTractor, car};
    QTest::newRow("all durables") << int(StockKind::Durables) << ""
                                  << ""
                                  << "" << qint64(0) << QStringList{kTractor, car, kCarpet};
    QTest::newRow("unit") << int(StockKind::Durables) << "B02"
                          << ""
                          << "" << qint64(0) << QStringList{car};
    QTest::newRow("code prefix") << int(StockKind::Durables) << ""
                                 << "253"
                                 << "" << qint64(0) << QStringList{kTractor};
    QTest::newRow("name part, Turkish upper case") << int(StockKind::Durables) << ""
                                                   << ""
                                                   << "makam" << qint64(0) << QStringList{car};
    QTest::newRow("name part with dotted i") << int(StockKind::Durables) << ""
                                             << ""
                                             << "ipek" << qint64(0) << QStringList{kCarpet};
    // Registry 1 is the carpet because of the order in which the body numbers the durables.
    QTest::newRow("registry number") << int(StockKind::Durables) << ""
                                     << ""
                                     << "" << qint64(1) << QStringList{kCarpet};
}

// Runs a single query with the row's filters. Empty filter texts and registry 0 restrict nothing,
// as the consumables and all-durables rows show.
void TestStockFigures::lotKindsAndFilters()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(qint64, registry);
    QFETCH(QStringList, codes);
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 5});
    int n = 0;
    for (const QString& code : {kCarpet, kTractor, QStringLiteral("254.01.01.01")}) {
        Line l{code, 1, 1000};
        // n runs 1, 2, 3 over carpet, tractor and car, matching the registry row of the data.
        l.registry = ++n;
        // 254 codes go in through slip kind D into B02; everything else goes through G into B01.
        // Only the car answers the unit row.
        m_fx->move(code.startsWith(QLatin1String("254")) ? QStringLiteral("D") : QStringLiteral("G"),
                   code.startsWith(QLatin1String("254")) ? QStringLiteral("B02") : QStringLiteral("B01"), l);
    }
    LotQuery q;
    q.kind = StockKind(kind);
    q.unitCode = unit;
    q.codePrefix = prefix;
    q.namePart = name;
    q.registry = registry;
    QList<StockLot> lots;
    QVERIFY(!StockFigures(m_db->db()).lots(q, &lots));
    QStringList found;
    for (const StockLot& l : lots)
        found << l.code;
    QCOMPARE(found, codes);
}

// Rows read unit|code|G entered|C exited|Z custody|K stock. Trace for B01 at account level:
// entries 10 + 6 = 16 and exits 3 + 1 = 4 give 12. The 255 line has 2 carpets, 1 written off and 1
// in custody, so 2 − 1 − 1 = 0. For the whole institution the unit is empty, and 150 becomes 16 +
// 4 = 20 in and 16 left.
void TestStockFigures::stockListLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("perUnit");
    QTest::addColumn<QStringList>("rows");
    // Entries: 10 and 4 pens (B01, B02), 6 of a 9-character code, 2 carpets (one in custody, one
    // written off). Exits: 3 pens, 1 of the 9-character code.
    QTest::newRow("all codes per unit") << int(StockListQuery::Level::All) << true
                                        << QStringList{"B01|150.01.01|G6|C1|Z0|K5", "B01|150.01.01.01|G10|C3|Z0|K7",
                                                       "B02|150.01.01.01|G4|C0|Z0|K4",
                                                       "B01|255.01.01.01.01|G2|C1|Z1|K0"};
    QTest::newRow("account takes sub-codes")
        << int(StockListQuery::Level::Account) << true
        << QStringList{"B01|150|G16|C4|Z0|K12", "B02|150|G4|C0|Z0|K4", "B01|255|G2|C1|Z1|K0"};
    QTest::newRow("account for the institution")
        << int(StockListQuery::Level::Account) << false << QStringList{"|150|G20|C4|Z0|K16", "|255|G2|C1|Z1|K0"};
    QTest::newRow("level II takes sub-codes") << int(StockListQuery::Level::Level2) << false
                                              << QStringList{"|150.01.01|G20|C4|Z0|K16", "|255.01.01|G2|C1|Z1|K0"};
    // Level III takes only the 12-character pen code. Its 10 + 4 in and 3 out give 11, and the
    // 9-character code is left out.
    QTest::newRow("level III takes its own code only")
        << int(StockListQuery::Level::Level3) << false << QStringList{"|150.01.01.01|G14|C3|Z0|K11"};
    QTest::newRow("level IV") << int(StockListQuery::Level::Level4) << false
                              << QStringList{"|255.01.01.01.01|G2|C1|Z1|K0"};
    QTest::newRow("level V has none") << int(StockListQuery::Level::Level5) << false << QStringList{};
}

// Builds the data set the data function describes; every row of the table runs against the same
// data.
void TestStockFigures::stockListLevels()
{
    QFETCH(int, level);
    QFETCH(bool, perUnit);
    QFETCH(QStringList, rows);
    const QString nine = QStringLiteral("150.01.01");
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 10});
    m_fx->move(QStringLiteral("D"), QStringLiteral("B02"), Line{kPen, 4});
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{nine, 6});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kPen, 3});
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{nine, 1});
    for (int registry : {1, 2}) {
        Line l{kCarpet, 1, 300};
        l.registry = registry;
        m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), l);
    }
    // Carpet 1 goes into B01's custody, and carpet 2 is written off with its registry kept. That
    // is where the carpet row gets its Z1 and C1.
    m_fx->custodyLine(m_fx->custody(QStringLiteral("B01")), kCarpet, 1);
    Line writtenOff{kCarpet, 1, 300};
    writtenOff.registry = 2;
    writtenOff.keptRegistry = 2;
    m_fx->move(QStringLiteral("K"), QStringLiteral("B01"), writtenOff);
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    StockListQuery q;
    q.level = StockListQuery::Level(level);
    q.perUnit = perUnit;
    QList<StockRow> found;
    QVERIFY(!StockFigures(m_db->db()).stockRows(q, &found));
    QStringList got;
    // general() writes whole figures without decimals, which is why the expected rows read G6
    // rather than G6.0000.
    for (const StockRow& r : found)
        got << QStringLiteral("%1|%2|G%3|C%4|Z%5|K%6")
                   .arg(r.unit, r.code)
                   .arg(TurkishFormat::general(r.entered))
                   .arg(TurkishFormat::general(r.exited))
                   .arg(TurkishFormat::general(r.custody))
                   .arg(TurkishFormat::general(r.stock));
    QCOMPARE(got, rows);
}

// Exits from another warehouse do not reduce the chosen warehouse's stock.
void TestStockFigures::stockListWarehouseAppliesToExits()
{
    // Ten pens go into warehouse 01 and five into 02, and four leave 02. Warehouse 01 keeps 10.
    // Warehouse 02 keeps 5 − 4 = 1, and its exits never touch 01.
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 10}, QDate(2026, 2, 1), QStringLiteral("01"));
    m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, 5}, QDate(2026, 2, 1), QStringLiteral("02"));
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kPen, 4}, QDate(2026, 2, 2), QStringLiteral("02"));
    StockListQuery q;
    q.warehouseCode = QStringLiteral("01");
    QList<StockRow> rows;
    QVERIFY(!StockFigures(m_db->db()).stockRows(q, &rows));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].entered.toString(), QStringLiteral("10.0000"));
    QCOMPARE(rows[0].exited.toString(), QStringLiteral("0.0000"));
    QCOMPARE(rows[0].stock.toString(), QStringLiteral("10.0000"));
    q.warehouseCode = QStringLiteral("02");
    QVERIFY(!StockFigures(m_db->db()).stockRows(q, &rows));
    // rows is reused from the first call, so rows[0] being warehouse 02's row relies on
    // stockRows() replacing the list.
    QCOMPARE(rows[0].stock.toString(), QStringLiteral("1.0000"));
}

// Quantities used to be summed as DOUBLE PRECISION and rounded to four decimals afterwards: twenty
// entries of 9.876.543.210,0001 summed to …200,00189 and were taken as …200,0019, and ten of
// 10,0255 to 100,25499999999998, which only the rounding saved. Summed as fixed point, the stock
// row and the lot hold the exact figures, in the grouped statements and the per-row definition.
void TestStockFigures::doubleSumsOfQuantitiesMissedTheLastDecimal_data()
{
    // Each row gives the number of equal entries, the quantity and their exact sum as a
    // four-decimal string.
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QString>("entered");
    QTest::newRow("ten entries of 10,0255") << 10 << 10.0255 << "100.2550";
    QTest::newRow("twenty entries of 9.876.543.210,0001") << 20 << 9876543210.0001 << "197530864200.0020";
}

void TestStockFigures::doubleSumsOfQuantitiesMissedTheLastDecimal()
{
    QFETCH(int, lines);
    QFETCH(double, quantity);
    QFETCH(QString, entered);
    // The same doubles added one by one drift from the exact figure.
    double naive = 0;
    for (int i = 0; i < lines; ++i)
        naive += quantity;
    // Asserts that plain double addition really misses the exact sum for these inputs, so the case
    // keeps testing something.
    QVERIFY(naive != Currency::parse(entered)->toDouble());

    for (int i = 0; i < lines; ++i)
        m_fx->move(QStringLiteral("G"), QStringLiteral("B01"), Line{kPen, quantity, 1});
    // One exit of a single quantity leaves entered minus one quantity. For ten of 10.0255 that is
    // 100.2550 − 10.0255 = 90.2295.
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), Line{kPen, quantity, 1});
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));
    // The expected stock is worked out in Currency, not in double, so it carries no drift of its
    // own.
    const QString stock = (*Currency::parse(entered) - Currency::fromDouble(quantity)).toString();

    const StockFigures figures(m_db->db());
    QList<StockRow> rows, rowsPerRow;
    QVERIFY(!figures.stockRows(StockListQuery{}, &rows));
    QVERIFY(!figures.stockRowsPerRow(StockListQuery{}, &rowsPerRow));
    // The grouped statement and the per-row definition must each give one row with the exact
    // figures. The same check follows for lots.
    for (const QList<StockRow>& r : {rows, rowsPerRow}) {
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].entered.toString(), entered);
        QCOMPARE(r[0].stock.toString(), stock);
    }
    QList<StockLot> lots, lotsPerRow;
    QVERIFY(!figures.lots(LotQuery{}, &lots));
    QVERIFY(!figures.lotsPerRow(LotQuery{}, &lotsPerRow));
    for (const QList<StockLot>& l : {lots, lotsPerRow}) {
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].entered.toString(), entered);
        QCOMPARE(l[0].remaining.toString(), stock);
    }
}

// The equality is checked on two data sets: the fixture's rich data and the generated demo data.
void TestStockFigures::groupedFiguresEqualPerRowDefinition_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("rich fixture") << false;
    QTest::newRow("demo dataset") << true;
}

// For demo data, the unit and warehouse come from the first exit slip by KAYNO, so those
// selections reach lines that have exits. The rich fixture keeps B02 and warehouse 02. In the demo
// branch m_fx stays empty.
void TestStockFigures::groupedFiguresEqualPerRowDefinition()
{
    QFETCH(bool, demo);
    // The fixture from init is dropped before its database is replaced.
    m_fx.reset();
    m_db = std::make_unique<TestDatabase>();
    QString unitCode = QStringLiteral("B02");
    QString warehouse = QStringLiteral("02");
    if (demo) {
        DatasetGenerator::Options o;
        o.size = DatasetGenerator::Size::Demo;
        o.year = 2026;
        const DbError e = DatasetGenerator::generate(m_db->db(), o);
        QVERIFY2(!e, qPrintable(e.text()));
        unitCode = scalar(m_db->db(), QStringLiteral("SELECT FIRST 1 BKOD FROM TISLEM WHERE TUR = 'Ç' ORDER BY KAYNO"))
                       .toString();
        warehouse = scalar(m_db->db(), QStringLiteral("SELECT FIRST 1 AKOD FROM TISLEM WHERE TUR = 'Ç' ORDER BY KAYNO"))
                        .toString();
    } else {
        m_fx = std::make_unique<StockFixture>(m_db->db());
        QVERIFY2(m_fx->rich(20260311), qPrintable(m_fx->error));
    }
    const StockFigures figures(m_db->db());

    // Every way the statements reach the lines: all of them, one unit's, by code prefix, by
    // registry number.
    struct Selection {
        QString unit;
        QString prefix;
        qint64 registry = 0;
    };
    const QString durablePrefix = QStringLiteral("25");
    // Four selections: everything, one unit, the 150 prefix and the durable prefix 25.
    const QList<Selection> selections{{}, {unitCode, {}, 0}, {{}, QStringLiteral("150"), 0}, {{}, durablePrefix, 0}};
    // The registry selection uses the smallest positive SICIL in TASHAR. The check makes sure that
    // selection has something to find.
    const qint64 registry =
        scalar(m_db->db(), QStringLiteral("SELECT MIN(SICIL) FROM TASHAR WHERE SICIL > 0")).toLongLong();
    QVERIFY(registry > 0);

    int compared = 0;
    int lots = 0;
    for (StockKind kind : {StockKind::Consumables, StockKind::Fixtures, StockKind::Vehicles, StockKind::Durables}) {
        QList<Selection> lotSelections = selections;
        // Only durable kinds get the registry selection, so consumables compare 4 selections and
        // each other kind compares 5.
        if (kind != StockKind::Consumables)
            lotSelections.append({{}, {}, registry});
        for (const Selection& sel : lotSelections) {
            for (bool inStock : {false, true}) {
                LotQuery q;
                q.kind = kind;
                q.unitCode = sel.unit;
                q.codePrefix = sel.prefix;
                q.registry = sel.registry;
                q.inStockOnly = inStock;
                // Pairing the order with the in-stock flag makes both sort orders part of the
                // comparison.
                q.order = inStock ? LotQuery::Order::Unit : LotQuery::Order::Code;
                QList<StockLot> grouped, perRow;
                QVERIFY(!figures.lots(q, &grouped));
                QVERIFY(!figures.lotsPerRow(q, &perRow));
                lots += int(grouped.size());
                QCOMPARE(describe(grouped), describe(perRow));
                ++compared;
            }
        }
    }
    // Guards against every comparison passing on empty lists.
    QVERIFY(lots > 0);
    for (int level = 0; level <= int(StockListQuery::Level::Level5); ++level) {
        for (bool perUnit : {true, false}) {
            for (const QString& w : {QString(), warehouse}) {
                for (const Selection& sel : selections) {
                    StockListQuery q;
                    q.level = StockListQuery::Level(level);
                    q.perUnit = perUnit;
                    q.warehouseCode = w;
                    q.unitCode = sel.unit;
                    q.codePrefix = sel.prefix;
                    QList<StockRow> grouped, perRow;
                    QVERIFY(!figures.stockRows(q, &grouped));
                    QVERIFY(!figures.stockRowsPerRow(q, &perRow));
                    QCOMPARE(describe(grouped), describe(perRow));
                    ++compared;
                }
            }
        }
    }
    // Lots: 4 selections for consumables plus 5 for each of the three durable kinds, times 2 stock
    // flags, gives 38. Stock lists: 7 levels × 2 per-unit flags × 2 warehouses × 4 selections
    // gives 112. The total is 150. The 7 requires Level5 to be level 6 in a loop that starts at 0.
    QCOMPARE(compared, (4 + 3 * 5) * 2 + 7 * 2 * 2 * 4);
}

QTEST_GUILESS_MAIN(TestStockFigures)
#include "tst_stockfigures.moc"

void TestStockFigures::typedPartsNarrowedInMemoryGiveTheQueryRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    // When true, the query uses the smallest positive registry among the kind's lots as read
    // without filters.
    QTest::addColumn<bool>("registry"); // the smallest registry number of the kind's lots
    // A false value does not require an empty result. It only waives the check that the query
    // finds lots.
    QTest::addColumn<bool>("found");    // the query finds at least one lot
    const int consumables = int(StockKind::Consumables);
    const int durables = int(StockKind::Durables);
    QTest::newRow("nothing typed") << consumables << ""
                                   << "" << false << true;
    QTest::newRow("lower case part") << consumables << ""
                                     << "malzeme" << false << true;
    QTest::newRow("each letter typed: m") << consumables << ""
                                          << "m" << false << true;
    QTest::newRow("each letter typed: ma") << consumables << ""
                                           << "ma" << false << true;
    QTest::newRow("each letter typed: mal") << consumables << ""
                                            << "mal" << false << true;
    QTest::newRow("dotted small i") << consumables << ""
                                    << "i" << false << true;
    QTest::newRow("dotless small ı") << consumables << ""
                                     << "ı" << false << true;
    QTest::newRow("dotted capital İ") << durables << ""
                                      << "İ" << false << true;
    QTest::newRow("capital I") << durables << ""
                               << "I" << false << true;
    QTest::newRow("ğ, ş, ç, ö, ü") << consumables << ""
                                   << "ğ" << false << false;
    QTest::newRow("ş") << durables << ""
                       << "ş" << false << false;
    QTest::newRow("ç") << consumables << ""
                       << "ç" << false << false;
    QTest::newRow("ö") << durables << ""
                       << "ö" << false << false;
    QTest::newRow("ü") << consumables << ""
                       << "ü" << false << false;
    QTest::newRow("blanks around the part") << consumables << ""
                                            << "  mal  " << false << true;
    // The trailing blank belongs to the typed part. The row only asks that narrowing and the query
    // agree on it.
    QTest::newRow("two words") << durables << ""
                               << "ve " << false << false;
    QTest::newRow("percent wildcard") << consumables << ""
                                      << "m%e" << false << true;
    QTest::newRow("underscore wildcard") << durables << ""
                                         << "a_a" << false << true;
    QTest::newRow("regular expression characters") << consumables << ""
                                                   << "(.*" << false << false;
    QTest::newRow("nothing matches") << durables << ""
                                     << "zzqx" << false << false;
    QTest::newRow("code prefix") << consumables << "150.01"
                                 << "" << false << true;
    QTest::newRow("code prefix with blanks") << durables << " 255 "
                                             << "" << false << true;
    QTest::newRow("code prefix and name") << durables << "25"
                                          << "i" << false << true;
    QTest::newRow("registry number") << durables << ""
                                     << "" << true << true;
    QTest::newRow("registry number, other name") << durables << ""
                                                 << "zzqx" << true << false;
    QTest::newRow("fixtures by name") << int(StockKind::Fixtures) << ""
                                      << "a" << false << true;
    QTest::newRow("vehicles by name") << int(StockKind::Vehicles) << ""
                                      << "a" << false << false;
}

// Each row gets a new demo database. For both stock flags, all lots of the kind are read without
// typed parts. Then the row's prefix, name and registry are applied twice, once by the query and
// once by narrowLots() on the lots read before, and both must give the same lots with every
// figure.
void TestStockFigures::typedPartsNarrowedInMemoryGiveTheQueryRows()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(bool, registry);
    QFETCH(bool, found);
    m_fx.reset();
    m_db = std::make_unique<TestDatabase>();
    DatasetGenerator::Options o;
    o.size = DatasetGenerator::Size::Demo;
    o.year = 2026;
    const DbError generated = DatasetGenerator::generate(m_db->db(), o);
    QVERIFY2(!generated, qPrintable(generated.text()));
    const StockFigures figures(m_db->db());

    for (bool inStock : {false, true}) {
        LotQuery q;
        q.kind = StockKind(kind);
        q.inStockOnly = inStock;
        QList<StockLot> all;
        QVERIFY(!figures.lots(q, &all));
        // Narrowing an empty list would agree with any query, so the unfiltered read must find
        // lots.
        QVERIFY(!all.isEmpty());
        q.codePrefix = prefix;
        q.namePart = name;
        if (registry) {
            qint64 smallest = 0;
            for (const StockLot& l : all)
                if (l.registry > 0 && (smallest == 0 || l.registry < smallest))
                    smallest = l.registry;
            QVERIFY(smallest > 0);
            q.registry = smallest;
        }
        QList<StockLot> queried;
        const DbError e = figures.lots(q, &queried);
        QVERIFY2(!e, qPrintable(e.text()));
        const QList<StockLot> narrowed = StockFigures::narrowLots(all, q);
        QCOMPARE(describe(narrowed), describe(queried));
        // Only the full list must find lots; limited to stock, a matching lot may have nothing
        // left.
        if (found && !inStock)
            QVERIFY2(!queried.isEmpty(), "the case should find lots on the demo data");
        // Narrowing what was read for the selectors is what the picker does as the user types.
        QCOMPARE(describe(StockFigures::narrowLots(all, StockFigures::withoutTypedParts(q))), describe(all));
    }
}
