// The item movement list of a lot: the lines of every unit and slip type with their places, the
// two switches and the totals over what is listed.
#include "reports/itemmovementlistlogic.h"
#include "reportworkstation.h"
#include "stockfixture.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

using Line = StockFixture::Line;

namespace {
// The pen lines in this file use registry 0 or null, while the chair lines carry registry numbers;
// the two lots test the two switches separately.
const QString kPen = QStringLiteral("150.01.01.01");
const QString kChair = QStringLiteral("255.01.01.01.01");
} // namespace

class TestItemMovementListLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void switchesRestrictListAndTotals_data();
    void switchesRestrictListAndTotals();
    void durableTransferredAndWrittenOffShowsFourLines();

private:
    // The helper creates a slip through the fixture and, if a SET clause is given, updates that
    // slip's header; the values bind to the clause's placeholders in order and the slip number
    // binds last.
    int slip(const QString& kind, const QString& unit, const QDate& date, const QString& set = {},
             const QVariantList& values = {});

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<StockFixture> m_fx;
};

int TestItemMovementListLogic::slip(const QString& kind, const QString& unit, const QDate& date, const QString& set,
                                    const QVariantList& values)
{
    const int kayno = m_fx->slip(kind, unit, date);
    if (!set.isEmpty())
        m_fx->exec(QStringLiteral("UPDATE TISLEM SET %1 WHERE KAYNO = ?").arg(set), QVariantList(values) << kayno);
    return kayno;
}

void TestItemMovementListLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_fx = std::make_unique<StockFixture>(m_ws->db());
    QVERIFY(m_fx->unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(m_fx->unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ")));
    // Firm 7 is what an entry slip with KURKOD = 7 shows as its place in the durable test.
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO FIRMA (FKOD, FIRMA) VALUES (7, 'KIRTASİYE LTD')")));
    // Row 3 is the one the first exit slip points to through VERBDKOD = 3.
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (3, 'ARŞİV', 'B01')")));

    // The registry defaults to 0; the D slip passes a null QVariant instead, and the "registry 0"
    // row shows that null is listed just like 0.
    auto pen = [](double quantity, double price, double vat, QVariant registry = 0) {
        Line l{kPen, quantity, price};
        l.vat = vat;
        l.registry = registry;
        return l;
    };
    // At price 2.5 and VAT 8 there are three lines: this entry of 10, the D entry of 4 and the
    // exit of 3; the entry of 5 differs only in VAT, and the B02 lines use price 7.3333.
    m_fx->line(slip(QStringLiteral("G"), QStringLiteral("B01"), {2026, 1, 5}, QStringLiteral("KURKOD = 7")),
               pen(10, 2.5, 8));
    m_fx->line(slip(QStringLiteral("G"), QStringLiteral("B01"), {2026, 2, 5}), pen(5, 2.5, 18));
    m_fx->line(slip(QStringLiteral("G"), QStringLiteral("B02"), {2026, 2, 9}), pen(7, 7.3333, 8));
    m_fx->line(slip(QStringLiteral("Ç"), QStringLiteral("B01"), {2026, 3, 1}, QStringLiteral("VERBDKOD = 3")),
               pen(3, 2.5, 8));
    m_fx->line(slip(QStringLiteral("Ç"), QStringLiteral("B02"), {2026, 3, 2}), pen(2, 7.3333, 8));
    m_fx->line(slip(QStringLiteral("D"), QStringLiteral("B01"), {2026, 1, 1}), pen(4, 2.5, 8, QVariant()));
    // The 50 pens under slip 9999 never count: the first row's 26 entered is 10 + 5 + 7 + 4,
    // without them.
    m_fx->line(9999, pen(50, 2.5, 8)); // a slip still being typed: no header yet
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));
}

void TestItemMovementListLogic::cleanup()
{
    m_fx.reset();
    m_ws.reset();
    m_db.reset();
}

void TestItemMovementListLogic::switchesRestrictListAndTotals_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("vat");
    QTest::addColumn<bool>("byRegistry");
    QTest::addColumn<bool>("samePrice");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("entered");
    QTest::addColumn<double>("exited");
    // With neither switch all six lines with headers are listed, entered 26 and exited 3 + 2 = 5.
    QTest::newRow("neither: every line of the code") << 2.5 << 8.0 << false << false << 6 << 26.0 << 5.0;
    QTest::newRow("registry 0: consumable lines, null or 0") << 2.5 << 8.0 << true << false << 6 << 26.0 << 5.0;
    // Price 2.5 with VAT 8 keeps the lines of 10, 4 and 3, so entered is 14 and exited is 3.
    QTest::newRow("price and VAT") << 2.5 << 8.0 << false << true << 3 << 14.0 << 3.0;
    // VAT 18 leaves only the entry of 5; the registry switch changes nothing for these registry-0
    // lines.
    QTest::newRow("same price, other VAT") << 2.5 << 18.0 << true << true << 1 << 5.0 << 0.0;
    // A four-decimal price still matches exactly: 7 in and 2 out from B02.
    QTest::newRow("four-decimal price") << 7.3333 << 8.0 << false << true << 2 << 7.0 << 2.0;
}

void TestItemMovementListLogic::switchesRestrictListAndTotals()
{
    QFETCH(double, price);
    QFETCH(double, vat);
    QFETCH(bool, byRegistry);
    QFETCH(bool, samePrice);
    QFETCH(int, lines);
    QFETCH(double, entered);
    QFETCH(double, exited);
    ItemMovementListLogic logic(m_ws->db());
    // The last argument is the lot's registry; 0 here is what the registry switch compares
    // against.
    logic.setLot(kPen, kPen + QStringLiteral(" : Roller Kalemler"), Currency::fromDouble(price),
                 Currency::fromDouble(vat), 0);
    logic.setByRegistry(byRegistry);
    logic.setSamePriceAndVat(samePrice);
    QVERIFY(!logic.refresh());
    QCOMPARE(logic.lines().size(), lines);
    // Summing the listed lines separately proves that the totals cover only what is listed, not
    // every line of the code.
    Currency in, out;
    for (const ItemMovementLine& l : logic.lines()) {
        in += l.entered;
        out += l.exited;
        if (samePrice) {
            QCOMPARE(l.price, Currency::fromDouble(price));
            QCOMPARE(l.vatRate, Currency::fromDouble(vat));
        }
    }
    QCOMPARE(logic.entered(), Currency::fromDouble(entered));
    QCOMPARE(logic.exited(), Currency::fromDouble(exited));
    QCOMPARE(logic.entered(), in);
    QCOMPARE(logic.exited(), out);
    QCOMPARE(logic.remaining(), Currency::fromDouble(entered - exited));
    // Lines come out in non-decreasing date order, so the earliest-dated D slip comes first
    // although it was written last.
    for (int i = 1; i < logic.lines().size(); ++i)
        QVERIFY(logic.lines().at(i - 1).date <= logic.lines().at(i).date);
}

void TestItemMovementListLogic::durableTransferredAndWrittenOffShowsFourLines()
{
    Line chair{kChair, 1, 450};
    chair.registry = 77;
    m_fx->line(slip(QStringLiteral("G"), QStringLiteral("B01"), {2026, 4, 1}, QStringLiteral("KURKOD = 7")), chair);
    // The copy keeps registry 77 and also sets keptRegistry, so the transfer and the write-off
    // stay on the same chair.
    Line moved = chair;
    moved.keptRegistry = 77;
    // GBKOD names the receiving unit, which the transfer line shows as its place.
    m_fx->line(
        slip(QStringLiteral("B"), QStringLiteral("B01"), {2026, 5, 1}, QStringLiteral("CESKOD = 12, GBKOD = 'B02'")),
        moved);
    // On this entry GBKOD names the sending unit, which then shows as the entry's place.
    m_fx->line(
        slip(QStringLiteral("G"), QStringLiteral("B02"), {2026, 5, 1}, QStringLiteral("CESKOD = 8, GBKOD = 'B01'")),
        chair);
    m_fx->line(slip(QStringLiteral("K"), QStringLiteral("B02"), {2026, 9, 1}, QStringLiteral("CESKOD = 13")), moved);
    // A second chair with registry 78 shares the lot; only it raises the count from four to five
    // when the switch is off.
    Line other{kChair, 1, 450};
    other.registry = 78;
    m_fx->line(slip(QStringLiteral("G"), QStringLiteral("B01"), {2026, 4, 2}), other);
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    ItemMovementListLogic logic(m_ws->db());
    logic.setLot(kChair, kChair + QStringLiteral(" : Sandalye"), Currency::fromDouble(450), Currency::fromDouble(18),
                 77);
    QVERIFY(!logic.refresh());
    QCOMPARE(logic.lines().size(), 5);

    // With the switch on, only lines whose registry equals the 77 given to setLot remain.
    logic.setByRegistry(true);
    QVERIFY(!logic.refresh());
    QStringList types, units, places;
    for (const ItemMovementLine& l : logic.lines()) {
        types << l.type;
        units << l.unitName;
        places << l.place;
        QCOMPARE(l.registry, qint64(77));
    }
    QCOMPARE(types, (QStringList{QStringLiteral("Giriş"), QStringLiteral("B.Transfer"), QStringLiteral("Giriş"),
                                 QStringLiteral("Düşüm")}));
    QCOMPARE(units, (QStringList{QStringLiteral("MALİ HİZMETLER"), QStringLiteral("MALİ HİZMETLER"),
                                 QStringLiteral("DESTEK HİZMETLERİ"), QStringLiteral("DESTEK HİZMETLERİ")}));
    QCOMPARE(places, (QStringList{QStringLiteral("KIRTASİYE LTD"), QStringLiteral("DESTEK HİZMETLERİ"),
                                  QStringLiteral("MALİ HİZMETLER"), QString()}));
    // The two entries balance one transfer and one write-off, which both count as exits, so the
    // remainder is zero.
    QCOMPARE(logic.entered(), Currency::fromDouble(2));
    QCOMPARE(logic.exited(), Currency::fromDouble(2));
    QCOMPARE(logic.remaining(), Currency());
}

QTEST_GUILESS_MAIN(TestItemMovementListLogic)
#include "tst_itemmovementlistlogic.moc"
