// The quarterly consumables exit report: the units offered, the quarter bounds, the unit binding,
// the one grouped statement proven equal to the plan-code join it replaces, the signatories and
// the printout.
#include "platform/db/query.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportoutput.h"
#include "reports/consumablesexitreportlogic.h"
#include "reportworkstation.h"
#include "stockfixture.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

using Line = StockFixture::Line;

namespace {

// Every second-level plan code joined to the exit lines whose code starts with it.
const char* const kPlanJoin = R"(
    SELECT H.HKOD, H.ACIK, SUM(CAST(TH.MIKTAR * TH.BFIYAT AS NUMERIC(18,4))), SUM(CAST(TH.KDV AS NUMERIC(18,4)))
    FROM HPLAN H
    JOIN TASHAR TH ON TH.HESKOD STARTING WITH H.HKOD
    JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    WHERE T.TUR = 'Ç' AND H.HKOD LIKE '___.__.__' %1
    GROUP BY H.HKOD, H.ACIK ORDER BY H.HKOD)";

// Code of the B04 exits whose dates fall on either side of the 31 March / 1 April boundary.
const QString kEdge = QStringLiteral("150.01.02.01");

} // namespace

class TestConsumablesExitReportLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void groupedStatementEqualsPlanJoin_data();
    void groupedStatementEqualsPlanJoin();
    void quarterCountsOnlyExitsDatedInIt_data();
    void quarterCountsOnlyExitsDatedInIt();
    void unitsWithExitsAndSignatories();
    void boundUserSeesOnlyTheOwnUnitsExits();
    void printerSetUpFirstAndEveryTextFits();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<StockFixture> m_fx;
};

// The random year uses seed 7, so its data is the same in every test. B04 gets boundary movements
// and signatories, and B09 gets no movements at all.
void TestConsumablesExitReportLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    m_fx = std::make_unique<StockFixture>(m_ws->db());
    QVERIFY2(m_fx->rich(7), qPrintable(m_fx->error));
    QVERIFY(m_fx->unit(QStringLiteral("B04"), QStringLiteral("KENAR BİRİM")));
    QVERIFY(m_fx->unit(QStringLiteral("B09"), QStringLiteral("BOŞ BİRİM")));
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE BIRIM SET HADSOY = 'Veli Demir', HGOR = 'Müdür', KKYET = 'Can Ak', "
                                      "KKGOR = 'Şef' WHERE BKOD = 'B04'")));
    // The 31 March exit of 100 × 1 and the 1 April exit of 1000 × 1 sit on either side of the
    // first quarter's end.
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B04"), Line{kEdge, 100, 1}, QDate(2026, 3, 31));
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B04"), Line{kEdge, 1000, 1}, QDate(2026, 4, 1));
    // An entry of 5000 that no exit figure may include, since the plan join counts only 'Ç' slips.
    m_fx->move(QStringLiteral("G"), QStringLiteral("B04"), Line{kEdge, 5000, 1}, QDate(2026, 2, 1));
    // Exits of other code families and of a code above the second level count as the plan says.
    Line chair{QStringLiteral("255.01.01.01.01"), 1, 450};
    // Chosen outside rich's range of 1001 to 1090.
    chair.registry = 9001;
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B02"), chair, QDate(2026, 7, 7));
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("B02"), Line{QStringLiteral("150.01"), 3, 2}, QDate(2026, 7, 7));
    // Recomputes VAT on every line, the random ones included; B04's 1 April exit gets 1000 × 1 ×
    // 18 / 100 = 180,00.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE TASHAR SET KDV = ROUND(MIKTAR * BFIYAT * KDVOR / 100, 2)")));
    // move ignores exec's result, so failures only show up here.
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));
}

void TestConsumablesExitReportLogic::cleanup()
{
    m_fx.reset();
    m_ws.reset();
    m_db.reset();
}

void TestConsumablesExitReportLogic::groupedStatementEqualsPlanJoin_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("quarter");
    // Quarter -1 means none was chosen and 0 means TÜMÜ; neither adds a date filter below.
    QTest::newRow("whole year, every unit") << QString() << -1;
    QTest::newRow("TÜMÜ") << QString() << 0;
    QTest::newRow("one unit") << QStringLiteral("BİRİM 2") << -1;
    for (int q = 1; q <= 4; ++q)
        QTest::newRow(qPrintable(QStringLiteral("quarter %1 of one unit").arg(q))) << QStringLiteral("BİRİM 1") << q;
    QTest::newRow("quarter 3, every unit") << QString() << 3;
}

void TestConsumablesExitReportLogic::groupedStatementEqualsPlanJoin()
{
    QFETCH(QString, unit);
    QFETCH(int, quarter);
    ConsumablesExitReportLogic logic(m_ws->session);
    QVERIFY(!logic.open());
    if (!unit.isEmpty())
        QVERIFY(!logic.chooseUnit(unit));
    logic.chooseQuarter(quarter);
    QVERIFY(!logic.refresh());

    QString conditions;
    QVariantList values;
    if (!unit.isEmpty()) {
        conditions += QStringLiteral(" AND T.BKOD = ?");
        // The code is taken from the logic's own selectors, so the reference query filters on the
        // code the unit name resolved to.
        values << logic.selectors().unitCode();
    }
    if (quarter >= 1) {
        const auto [from, to] = ConsumablesExitReportLogic::quarterBounds(quarter, 2026);
        conditions += QStringLiteral(" AND T.TARIH BETWEEN ? AND ?");
        values << from << to;
    }
    Query q(m_ws->db());
    // %1 takes the extra conditions, and the values bind in the same order: unit first, then the
    // two dates.
    QVERIFY2(q.exec(QString::fromUtf8(kPlanJoin).arg(conditions), values), qPrintable(q.error().text()));
    QStringList expected;
    while (q.next())
        expected << q.text(0) + QLatin1Char('|') + q.text(1) + QLatin1Char('|') +
                        QString::number((Currency::fromVariant(q.value(2)) + Currency::fromVariant(q.value(3))).raw());
    QStringList actual;
    for (const ExitReportRow& r : logic.rows())
        actual << r.code + QLatin1Char('|') + r.name + QLatin1Char('|') + QString::number(r.total.raw());
    // Keeps the comparison from passing on two empty lists.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(actual, expected);
}

void TestConsumablesExitReportLogic::quarterCountsOnlyExitsDatedInIt_data()
{
    QTest::addColumn<int>("quarter");
    QTest::addColumn<double>("amount");
    // B04's only exits are 100 on 31 March and 1000 on 1 April, so the whole year is 1100.
    QTest::newRow("none chosen: no date filter") << -1 << 1100.0;
    QTest::newRow("TÜMÜ") << 0 << 1100.0;
    QTest::newRow("I: up to 31 March") << 1 << 100.0;
    QTest::newRow("II: from 1 April") << 2 << 1000.0;
    QTest::newRow("IV: none") << 4 << 0.0;
}

void TestConsumablesExitReportLogic::quarterCountsOnlyExitsDatedInIt()
{
    QFETCH(int, quarter);
    QFETCH(double, amount);
    ConsumablesExitReportLogic logic(m_ws->session);
    QVERIFY(!logic.open());
    QCOMPARE(logic.quarter(), -1);
    QVERIFY(!logic.chooseUnit(QStringLiteral("KENAR BİRİM")));
    logic.chooseQuarter(quarter);
    QVERIFY(!logic.refresh());
    Currency amounts;
    for (const ExitReportRow& r : logic.rows()) {
        // B04 has lines only under kEdge, so each row has to be its second-level code.
        QCOMPARE(r.code, QStringLiteral("150.01.02"));
        // amount leaves out VAT; the 5000 entry never appears.
        amounts += r.amount;
    }
    QCOMPARE(amounts, Currency::fromDouble(amount));
}

void TestConsumablesExitReportLogic::unitsWithExitsAndSignatories()
{
    const QList<std::pair<int, std::pair<QDate, QDate>>> bounds{
        {1, {{2026, 1, 1}, {2026, 3, 31}}},
        {2, {{2026, 4, 1}, {2026, 6, 30}}},
        {3, {{2026, 7, 1}, {2026, 9, 30}}},
        {4, {{2026, 10, 1}, {2026, 12, 31}}},
    };
    for (const auto& [quarter, expected] : bounds)
        QCOMPARE(ConsumablesExitReportLogic::quarterBounds(quarter, 2026), expected);

    ConsumablesExitReportLogic logic(m_ws->session);
    QVERIFY(!logic.open());
    // B09 has no exits and is not offered, while B04 is.
    QCOMPARE(logic.selectors().unitChoices(),
             (QStringList{QStringLiteral("TÜMÜ"), QStringLiteral("BİRİM 1"), QStringLiteral("BİRİM 2"),
                          QStringLiteral("BİRİM 3"), QStringLiteral("KENAR BİRİM")}));
    QVERIFY(!logic.chooseUnit(QStringLiteral("KENAR BİRİM")));
    // The record-control signatory comes from KKYET/KKGOR and the spending one from HADSOY/HGOR of
    // the chosen unit.
    QCOMPARE(logic.recordControl().name, QStringLiteral("Can Ak"));
    QCOMPARE(logic.recordControl().title, QStringLiteral("Şef"));
    QCOMPARE(logic.spending().name, QStringLiteral("Veli Demir"));
    QCOMPARE(logic.spending().title, QStringLiteral("Müdür"));
    logic.spending().name = QStringLiteral("Elif Er"); // editable
    QVERIFY(!logic.chooseUnit(QStringLiteral("TÜMÜ")));
    // Going back to TÜMÜ keeps the edited name.
    QCOMPARE(logic.spending().name, QStringLiteral("Elif Er"));
    // No quarter has been chosen yet.
    QCOMPARE(logic.periodText(), QStringLiteral("TÜMÜ"));
    logic.chooseQuarter(3);
    QCOMPARE(logic.periodText(), QStringLiteral("III.Dönem (Temmuz-Eylül)"));
}

void TestConsumablesExitReportLogic::boundUserSeesOnlyTheOwnUnitsExits()
{
    m_ws->bindUserTo(QStringLiteral("B04"));
    ConsumablesExitReportLogic logic(m_ws->session);
    QVERIFY(!logic.open());
    // Bound to B04, the unit choice is locked and filled in on open.
    QVERIFY(logic.selectors().unitLocked());
    QCOMPARE(logic.selectors().unitText(), QStringLiteral("KENAR BİRİM"));
    QCOMPARE(logic.spending().name, QStringLiteral("Veli Demir"));
    QVERIFY(!logic.chooseUnit(QStringLiteral("TÜMÜ")));
    // Asking for TÜMÜ does not change the unit code.
    QCOMPARE(logic.selectors().unitCode(), QStringLiteral("B04"));
    QVERIFY(!logic.refresh());
    QCOMPARE(logic.rows().size(), 1);
    // One row for the whole year: 100 + 1000 = 1100.
    QCOMPARE(logic.rows().first().amount, Currency::fromDouble(1100));
}

void TestConsumablesExitReportLogic::printerSetUpFirstAndEveryTextFits()
{
    ConsumablesExitReportLogic logic(m_ws->session);
    QVERIFY(!logic.open());
    QVERIFY(!logic.chooseUnit(QStringLiteral("KENAR BİRİM")));
    logic.chooseQuarter(2);
    QVERIFY(!logic.refresh());

    ScriptedReportOutput output;
    output.answers = {0};
    // Answer 0 cancels before anything is previewed.
    QCOMPARE(logic.print(output), ReportOutput::Result::Cancelled);
    QVERIFY(output.previewed.isEmpty());
    QVERIFY(!m_ws->session.reportShown);

    output.answers = {1};
    QCOMPARE(logic.print(output), ReportOutput::Result::Previewed);
    QVERIFY(m_ws->session.reportShown);
    // Counts the questions over both print calls.
    QCOMPARE(output.asked, 2);
    const PageModel& model = output.previewed.first();
    QStringList texts;
    for (int p = 0; p < model.pageCount(); ++p)
        texts << model.texts(p);
    // 1.180,00 is the second quarter's 1000 exit plus its 180 VAT; the date is the workstation
    // clock's date.
    for (const QString& t :
         {QStringLiteral("TÜKETİM MALZEMELERİ ÇIKIŞ RAPORLARI"), QStringLiteral("II. Dönem (Nisan-Haziran)"),
          QStringLiteral("KENAR BİRİM"), QStringLiteral("B04"), QStringLiteral("150.01.02"), QStringLiteral("1.180,00"),
          QStringLiteral("TOPLAM"), QStringLiteral("Adı Soyadı .....: Veli Demir"),
          QStringLiteral("Tarih : 15.06.2026")})
        QVERIFY2(texts.contains(t), qPrintable(t));
    QStringList faults = PageFit::faults(model);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // The whole year of every unit, with long names and signatories, still fits.
    QVERIFY(!logic.chooseUnit(QStringLiteral("TÜMÜ")));
    logic.chooseQuarter(-1);
    // A long name and title, to check that the signature block still fits.
    logic.recordControl() = {QStringLiteral("Abdurrahman Gülşen Karamanoğlu"),
                             QStringLiteral("Taşınır Kayıt Yetkilisi")};
    QVERIFY(!logic.refresh());
    faults = PageFit::faults(logic.render());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestConsumablesExitReportLogic)
#include "tst_consumablesexitreportlogic.moc"
