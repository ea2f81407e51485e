// Figures of the account statements and the final account summary: rows per code and measure,
// carried over, entered and exited, the inflation and transfer switches, the VAT-inclusive
// amount, the previous year's carried-over figures, and the grouped statement against the plain
// per-row definition.
#include "data/datasetgenerator.h"
#include "platform/report/turkishformat.h"
#include "reports/statementfigures.h"
#include "statementfixture.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

using Level = StatementQuery::Level;
using Form = StatementQuery::Form;

Q_DECLARE_METATYPE(StatementQuery)

namespace {

// The figures are printed with a decimal comma and without trailing zeros, as in "29,5", "14,16"
// and "0".
QString n(Currency v)
{
    return TurkishFormat::general(v);
}

// code|measure|carried|entered|exited|total|next|carried with VAT, next with VAT; each figure
// "quantity amount" as printed (DEVMIK DEVTOP, MIKTAR YILTOP, CIKMIK CIKTOP, TOPMIK GENTOP,
// DEV1MIK DEV1TOP, DEVTUTKDV TOPLAM).
QStringList describe(const QList<StatementRow>& rows)
{
    QStringList out;
    for (const StatementRow& r : rows)
        out << QStringLiteral("%1|%2|%3 %4|%5 %6|%7 %8|%9 %10|%11 %12|%13 %14")
                   .arg(r.code, r.measure, n(r.carriedQuantity), n(r.carriedTotal), n(r.enteredQuantity),
                        n(r.enteredTotal), n(r.exitedQuantity), n(r.exitedTotal), n(r.totalQuantity))
                   .arg(n(r.grandTotal), n(r.nextQuantity), n(r.nextTotal), n(r.carriedWithVat), n(r.nextWithVat));
    return out;
}

// Every figure, the ones not printed included, for comparing whole lists.
QStringList everything(const QList<StatementRow>& rows)
{
    QStringList out;
    for (const StatementRow& r : rows) {
        // "null" tells a row with no measure apart from one whose measure text is merely empty.
        QStringList f{r.code, r.name, r.measure, r.noMeasure ? QStringLiteral("null") : QString()};
        for (Currency c : {r.totalQuantity,   r.totalAmount,    r.increase,        r.carriedQuantity, r.carriedAmount,
                           r.carriedIncrease, r.carriedVat,     r.enteredQuantity, r.enteredAmount,   r.enteredIncrease,
                           r.enteredVat,      r.exitedQuantity, r.exitedAmount,    r.exitedIncrease,  r.exitedVat,
                           r.nextQuantity,    r.nextAmount,     r.carriedTotal,    r.enteredTotal,    r.exitedTotal,
                           r.nextTotal,       r.grandTotal,     r.carriedWithVat,  r.nextWithVat})
            f << c.toString();
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

// A default-constructed query is used as the plain account statements query.
StatementQuery statements()
{
    return StatementQuery{};
}

// Without an argument the summary is at Level1, which groups codes such as 150.01.01 under 150.01.
StatementQuery summary(Level level = Level::Level1)
{
    StatementQuery q;
    q.form = Form::Summary;
    q.level = level;
    return q;
}

} // namespace

class TestStatementFigures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();

    void rows_data();
    void rows();
    void levelAllCountsALineUnderEveryAncestor();
    void previousYearCarriesWhatItLeft();
    void groupedFiguresEqualPerRowDefinition_data();
    void groupedFiguresEqualPerRowDefinition();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<StatementFixture> m_fx;
};

void TestStatementFigures::init()
{
    // The old fixture is dropped before the database it was built on is replaced.
    m_fx.reset();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_fx = std::make_unique<StatementFixture>(m_db->db());
    // year() seeds the year's slips used by every test here and puts any failure text in error.
    QVERIFY2(m_fx->year(), qPrintable(m_fx->error));
}

void TestStatementFigures::rows_data()
{
    QTest::addColumn<StatementQuery>("query");
    QTest::addColumn<QStringList>("expected");

    // Two measures of one code give two rows; the opening entry slip (number 1) is carried over;
    // "K" and "B" are exits; 150.02.01 has exits only and no row; next year's amount with VAT is
    // 0 when next year's amount is 0, whatever the VAT.
    QTest::newRow("statements") << statements()
                                << QStringList{
                                       QStringLiteral("150.01.01|ADET|10 25|22 65|8 29|32 90|24 61|29,5 73,6"),
                                       QStringLiteral("150.01.01|KG|0 0|3 12|0 0|3 12|3 12|0 14,16"),
                                       QStringLiteral("150.01.02|KG|0 0|4 20|4 20|4 20|0 0|0 0"),
                                       QStringLiteral("255.01.01|ADET|2 200|1 300|1 100|3 500|2 400|236 472"),
                                   };
    // Each amount with the increases of its own lines; next year = carried + entered − exited.
    StatementQuery inflation = statements();
    inflation.inflation = true;
    // Only 255.01.01 changes: carried 200 → 220, entered 300 → 305, exited 100 → 110, so total 220
    // + 305 = 525 and next 525 − 110 = 415.
    QTest::newRow("statements, inflation")
        << inflation
        << QStringList{
               QStringLiteral("150.01.01|ADET|10 25|22 65|8 29|32 90|24 61|29,5 73,6"),
               QStringLiteral("150.01.01|KG|0 0|3 12|0 0|3 12|3 12|0 14,16"),
               QStringLiteral("150.01.02|KG|0 0|4 20|4 20|4 20|0 0|0 0"),
               QStringLiteral("255.01.01|ADET|2 220|1 305|1 110|3 525|2 415|256 487"),
           };
    StatementQuery unit = statements();
    unit.unitCode = QStringLiteral("B02");
    // Only a 2-quantity, 5-amount entry belongs to unit B02; warehouse 02 gives the same single
    // row.
    QTest::newRow("statements, unit B02")
        << unit << QStringList{QStringLiteral("150.01.01|ADET|0 0|2 5|0 0|2 5|2 5|0 5,9")};
    StatementQuery warehouse = statements();
    warehouse.warehouseCode = QStringLiteral("02");
    QTest::newRow("statements, warehouse 02")
        << warehouse << QStringList{QStringLiteral("150.01.01|ADET|0 0|2 5|0 0|2 5|2 5|0 5,9")};
    // The chosen item narrows every figure, the exit of 150.01.01.02 is not the pen's.
    StatementQuery item = statements();
    item.codePrefix = QStringLiteral("150.01.01.01");
    // Only the exit changes, from 8 29 to 7 20, so next becomes 32 − 7 = 25 and 90 − 20 = 70.
    QTest::newRow("statements, one item")
        << item
        << QStringList{
               QStringLiteral("150.01.01|ADET|10 25|22 65|7 20|32 90|25 70|29,5 82,6"),
               QStringLiteral("150.01.01|KG|0 0|3 12|0 0|3 12|3 12|0 14,16"),
           };

    QTest::newRow("summary, level I") << summary()
                                      << QStringList{
                                             QStringLiteral("150.01|ADET|10 25|22 65|8 29|32 90|24 61|29,5 73,6"),
                                             QStringLiteral("150.01|KG|0 0|7 32|4 20|7 32|3 12|0 17,76"),
                                             QStringLiteral("255.01|ADET|2 200|1 300|1 100|3 500|2 400|236 472"),
                                         };
    StatementQuery summaryInflation = summary();
    summaryInflation.inflation = true;
    QTest::newRow("summary, inflation") << summaryInflation
                                        << QStringList{
                                               QStringLiteral("150.01|ADET|10 25|22 65|8 29|32 90|24 61|29,5 73,6"),
                                               QStringLiteral("150.01|KG|0 0|7 32|4 20|7 32|3 12|0 17,76"),
                                               QStringLiteral("255.01|ADET|2 220|1 305|1 110|3 525|2 415|256 487"),
                                           };
    // Kinds 8 and 12 leave the totals, kind 8 the year's entries and "B" the exits.
    StatementQuery transfers = summary();
    transfers.withoutTransfers = true;
    // ADET loses 2 5 from entries (22 65 → 20 60) and 2 5 from exits (8 29 → 6 24), so next stays
    // 24 61 while the total drops to 30 85.
    QTest::newRow("summary, without transfers")
        << transfers
        << QStringList{
               QStringLiteral("150.01|ADET|10 25|20 60|6 24|30 85|24 61|29,5 73,6"),
               QStringLiteral("150.01|KG|0 0|7 32|4 20|7 32|3 12|0 17,76"),
               QStringLiteral("255.01|ADET|2 200|1 300|1 100|3 500|2 400|236 472"),
           };
    // Level II with the 255 prefix shows only that group, cut to three segments.
    StatementQuery group = summary(Level::Level2);
    group.codePrefix = QStringLiteral("255");
    QTest::newRow("summary, level II, group 255")
        << group << QStringList{QStringLiteral("255.01.01|ADET|2 200|1 300|1 100|3 500|2 400|236 472")};
}

void TestStatementFigures::rows()
{
    QFETCH(StatementQuery, query);
    QFETCH(QStringList, expected);
    QList<StatementRow> rows;
    // rows fills the list and returns an error value that is false on success.
    const DbError e = StatementFigures(m_db->db()).rows(query, &rows);
    QVERIFY2(!e, qPrintable(e.text()));
    QCOMPARE(describe(rows), expected);
}

void TestStatementFigures::levelAllCountsALineUnderEveryAncestor()
{
    QList<StatementRow> rows;
    // Level All repeats each line under every prefix of its code. For example, 150.01.01 KG (3)
    // and 150.01.02 KG (4) both count toward 150.01 KG and 150 KG, giving 7. Rows come ordered by
    // code, then measure.
    QVERIFY(!StatementFigures(m_db->db()).rows(summary(Level::All), &rows));
    QStringList totals;
    for (const StatementRow& r : rows)
        totals << r.code + QLatin1Char('|') + r.measure + QLatin1Char('|') + n(r.totalQuantity);
    QCOMPARE(totals, (QStringList{
                         QStringLiteral("150|ADET|32"),
                         QStringLiteral("150|KG|7"),
                         QStringLiteral("150.01|ADET|32"),
                         QStringLiteral("150.01|KG|7"),
                         QStringLiteral("150.01.01|ADET|32"),
                         QStringLiteral("150.01.01|KG|3"),
                         QStringLiteral("150.01.01.01|ADET|32"),
                         QStringLiteral("150.01.01.01|KG|3"),
                         QStringLiteral("150.01.02|KG|4"),
                         QStringLiteral("150.01.02.01|KG|4"),
                         QStringLiteral("255|ADET|3"),
                         QStringLiteral("255.01|ADET|3"),
                         QStringLiteral("255.01.01|ADET|3"),
                         QStringLiteral("255.01.01.01|ADET|3"),
                         QStringLiteral("255.01.01.01.01|ADET|3"),
                     }));
}

// The previous year's database: carried over + entered − exited, its write-off included; a code
// it held but this year never entered gives no row.
void TestStatementFigures::previousYearCarriesWhatItLeft()
{
    // A second database for 2025, separate from this year's m_db.
    TestDatabase previous(QStringLiteral("2025"));
    QVERIFY2(previous.isValid(), qPrintable(previous.error()));
    StatementFixture last(previous.db());
    const QString pen = QStringLiteral("150.01.01.01");
    const QString adet = QStringLiteral("ADET");
    // Pen ADET movements in 2025: entries of 4 and 12, an exit of 3 and a write-off of 1 leave 4 +
    // 12 − 3 − 1 = 12, at 2.5 each 30, which becomes the carried figure below.
    last.statementLine(last.header(QStringLiteral("G"), 1, 2), pen, adet, 4, 2.5, 1.8);
    last.statementLine(last.header(QStringLiteral("G"), 5, 1), pen, adet, 12, 2.5, 5.4);
    last.statementLine(last.header(QStringLiteral("Ç"), 6, 10), pen, adet, 3, 2.5, 1.35);
    last.statementLine(last.header(QStringLiteral("K"), 7, 13), pen, adet, 1, 2.5, 0.45);
    // A code held only last year; it must not create a row this year.
    last.statementLine(last.header(QStringLiteral("G"), 8, 1), QStringLiteral("150.02.01"), adet, 5, 1);
    QVERIFY2(last.error.isEmpty(), qPrintable(last.error));

    QList<StatementRow> rows, perRow;
    QVERIFY(!StatementFigures(m_db->db()).rows(summary(), &rows));
    // Copied before either carry call so both methods start from the same rows.
    perRow = rows;
    const StatementFigures lastYear(previous.db());
    // The carried figures are replaced, not added. 255.01 has no 2025 lines, so its own carried 2
    // 200 becomes 0 0.
    QVERIFY(!lastYear.carryFromPreviousYear(summary(), &rows));
    QVERIFY(!lastYear.carryFromPreviousYearPerRow(summary(), &perRow));
    QCOMPARE(describe(rows), (QStringList{
                                 QStringLiteral("150.01|ADET|12 30|22 65|8 29|32 90|24 66|35,4 79,5"),
                                 QStringLiteral("150.01|KG|0 0|7 32|4 20|7 32|3 12|0 17,76"),
                                 QStringLiteral("255.01|ADET|0 0|1 300|1 100|3 500|2 200|0 236"),
                             }));
    // The grouped and per-row carry must agree on every field, including the ones not printed.
    QCOMPARE(everything(perRow), everything(rows));
}

void TestStatementFigures::groupedFiguresEqualPerRowDefinition_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("fixture") << false;
    QTest::newRow("demo dataset") << true;
}

void TestStatementFigures::groupedFiguresEqualPerRowDefinition()
{
    QFETCH(bool, demo);
    QString unitCode = QStringLiteral("B01");
    QString warehouse = QStringLiteral("01");
    if (demo) {
        // As in init, the fixture goes before the database it used; the demo dataset replaces it
        // entirely.
        m_fx.reset();
        m_db = std::make_unique<TestDatabase>();
        DatasetGenerator::Options o;
        o.size = DatasetGenerator::Size::Demo;
        const DbError e = DatasetGenerator::generate(m_db->db(), o);
        QVERIFY2(!e, qPrintable(e.text()));
        // The unit is taken from the first "B" slip and the warehouse from the first "K" slip, so
        // the unit and warehouse filters select rows that exist in the generated data.
        unitCode = scalar(m_db->db(), QStringLiteral("SELECT FIRST 1 BKOD FROM TISLEM WHERE TUR = 'B' ORDER BY KAYNO"))
                       .toString();
        warehouse = scalar(m_db->db(), QStringLiteral("SELECT FIRST 1 AKOD FROM TISLEM WHERE TUR = 'K' ORDER BY KAYNO"))
                        .toString();
        // The demo year carries what the figures tell apart.
        for (const char* type : {"D", "B", "K"})
            QVERIFY2(scalar(m_db->db(), QStringLiteral("SELECT COUNT(*) FROM TISLEM WHERE TUR = ?"),
                            {QString::fromUtf8(type)})
                             .toInt() > 0,
                     type);
        // Value increases on carried-over, entered and exited lines alike.
        for (const char* type : {"D", "G", "K"})
            QVERIFY2(scalar(m_db->db(),
                            QStringLiteral("SELECT COUNT(*) FROM TASHAR TH JOIN TISLEM T ON T.KAYNO = TH.KAYNO "
                                           "WHERE TH.ARTIS > 0 AND T.TUR = ?"),
                            {QString::fromUtf8(type)})
                             .toInt() > 0,
                     type);
    }
    const StatementFigures figures(m_db->db());
    int compared = 0;
    int rowCount = 0;
    // Statements are checked at Level2 only; the summary at four levels, including All.
    for (Form form : {Form::Statements, Form::Summary}) {
        const QList<Level> levels = form == Form::Statements
                                        ? QList<Level>{Level::Level2}
                                        : QList<Level>{Level::All, Level::Level1, Level::Level3, Level::Level5};
        for (Level level : levels) {
            // Variants: 0 is plain; 1 adds inflation; 2 adds the unit; 3 adds inflation and the
            // warehouse; 4 adds the code prefix. From 2 on, the summary also runs without
            // transfers.
            for (int variant = 0; variant < 5; ++variant) {
                StatementQuery q;
                q.form = form;
                q.level = level;
                q.inflation = variant % 2 == 1;
                q.withoutTransfers = form == Form::Summary && variant >= 2;
                if (variant == 2)
                    q.unitCode = unitCode;
                if (variant == 3)
                    q.warehouseCode = warehouse;
                if (variant == 4)
                    q.codePrefix = form == Form::Summary ? QStringLiteral("150") : QStringLiteral("255.01");
                QList<StatementRow> grouped, perRow;
                DbError e = figures.rows(q, &grouped);
                QVERIFY2(!e, qPrintable(e.text()));
                e = figures.rowsPerRow(q, &perRow);
                QVERIFY2(!e, qPrintable(e.text()));
                // Every field of every row must be equal, in the same order.
                QCOMPARE(everything(grouped), everything(perRow));
                rowCount += int(grouped.size());
                ++compared;
            }
        }
    }
    // More rows than queries in total, so the equal comparisons were not made mostly over empty
    // lists.
    QVERIFY(rowCount > compared);
}

QTEST_GUILESS_MAIN(TestStatementFigures)
#include "tst_statementfigures.moc"
