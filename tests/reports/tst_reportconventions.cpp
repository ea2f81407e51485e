// The conventions every report window shares: unit, warehouse and month selectors, the order of
// the filter conditions, the report header block and the export description.
#include "platform/db/query.h"
#include "platform/report/memoryrowsource.h"
#include "platform/report/reportrenderer.h"
#include "reports/reportexport.h"
#include "reports/reportfilter.h"
#include "reports/reportheaderblock.h"
#include "reports/reportselectors.h"
#include "reportworkstation.h"
#include "stockfixture.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

using Line = StockFixture::Line;

// Each test function gets its own database and workstation from init, seeded with units B01 and
// B02 (accounting units M01 and M02) and warehouses 01 under B01 and 02 under B02.
class TestReportConventions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void boundUserSeesOnlyTheOwnUnit();
    void freeUserChoosesUnitsAndWarehouses();
    void filterOrderAndMonth_data();
    void filterOrderAndMonth();
    void headerBlockOnEveryPage();
    void exportKeepsWhatTheWindowDoesNotSet();

private:
    // Declared before m_db, so without cleanup it would be destroyed after the database; cleanup
    // resets it first instead.
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<TestDatabase> m_db;
};

// Runs before every test function and before every data row of filterOrderAndMonth, so movements
// added by one row never reach the next.
void TestReportConventions::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    // The fixture is a short-lived helper on the workstation's connection; each unit, warehouse or
    // move call reports failure through its return value or its error field.
    StockFixture fx(m_ws->db());
    QVERIFY(fx.unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER"), QStringLiteral("M01"),
                    QStringLiteral("MERKEZ MUHASEBE")));
    QVERIFY(fx.unit(QStringLiteral("B02"), QStringLiteral("DESTEK HİZMETLERİ"), QStringLiteral("M02"),
                    QStringLiteral("İL MUHASEBE")));
    QVERIFY(fx.warehouse(QStringLiteral("01"), QStringLiteral("MERKEZ AMBARI"), QStringLiteral("B01")));
    QVERIFY(fx.warehouse(QStringLiteral("02"), QStringLiteral("DESTEK AMBARI"), QStringLiteral("B02")));
}

void TestReportConventions::cleanup()
{
    // The workstation is released before the database it was connected to.
    m_ws.reset();
    m_db.reset();
}

void TestReportConventions::boundUserSeesOnlyTheOwnUnit()
{
    // The binding is set before the selectors are built and loaded, so load already sees a user
    // tied to B02.
    m_ws->bindUserTo(QStringLiteral("B02"));
    ReportSelectors s(m_ws->session);
    // load and the choose methods return an error value that converts to false when nothing
    // failed, hence the negated checks here and below.
    QVERIFY(!s.load());
    // A bound user's unit selector is locked, and the selectors fill the unit name and its
    // accounting code and name from the bound unit alone.
    QVERIFY(s.unitLocked());
    QCOMPARE(s.unitText(), QStringLiteral("DESTEK HİZMETLERİ"));
    QCOMPARE(s.unitCode(), QStringLiteral("B02"));
    QCOMPARE(s.accountingCode(), QStringLiteral("M02"));
    QCOMPARE(s.accountingName(), QStringLiteral("İL MUHASEBE"));
    // Choosing "all" on a locked selector still reports no error, but the unit code stays B02.
    QVERIFY(!s.chooseUnit(ReportSelectors::all()));
    QCOMPARE(s.unitCode(), QStringLiteral("B02"));
    // Choosing another unit by code is also accepted without error and ignored.
    QVERIFY(!s.chooseUnitCode(QStringLiteral("B01")));
    QCOMPARE(s.unitCode(), QStringLiteral("B02"));
}

void TestReportConventions::freeUserChoosesUnitsAndWarehouses()
{
    // No binding here, so the unit selector is free.
    ReportSelectors s(m_ws->session);
    QVERIFY(!s.load());
    QVERIFY(!s.unitLocked());
    // "TÜMÜ" heads both lists, followed by the units and warehouses in the order the fixture added
    // them.
    QCOMPARE(s.unitChoices(), (QStringList{"TÜMÜ", "MALİ HİZMETLER", "DESTEK HİZMETLERİ"}));
    QCOMPARE(s.warehouseChoices(), (QStringList{"TÜMÜ", "MERKEZ AMBARI", "DESTEK AMBARI"}));
    QCOMPARE(s.unitText(), ReportSelectors::all());
    // "All" is the starting unit text and maps to an empty unit code, which later adds no unit
    // condition to the filter.
    QVERIFY(s.unitCode().isEmpty());
    // Choosing a unit by its name sets its code and accounting unit together.
    QVERIFY(!s.chooseUnit(QStringLiteral("MALİ HİZMETLER")));
    QCOMPARE(s.unitCode(), QStringLiteral("B01"));
    QCOMPARE(s.accountingName(), QStringLiteral("MERKEZ MUHASEBE"));
    // "TÜMÜ" clears the unit only; the accounting unit stays.
    QVERIFY(!s.chooseUnit(ReportSelectors::all()));
    QVERIFY(s.unitCode().isEmpty());
    QCOMPARE(s.accountingCode(), QStringLiteral("M01"));
    // Warehouses are chosen by name and stored by code; "all" clears the code the same way it does
    // for units.
    QVERIFY(!s.chooseWarehouse(QStringLiteral("DESTEK AMBARI")));
    QCOMPARE(s.warehouseCode(), QStringLiteral("02"));
    QVERIFY(!s.chooseWarehouse(ReportSelectors::all()));
    QVERIFY(s.warehouseCode().isEmpty());
    // Index 3 holds "Mart", the same month number the filter's month condition uses in the "March"
    // row.
    QCOMPARE(ReportSelectors::monthChoices().value(3), QStringLiteral("Mart"));
}

// Empty unit and warehouse and month 0 add no condition. Conditions always follow the order base,
// unit, warehouse, item, month.
void TestReportConventions::filterOrderAndMonth_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("where");
    QTest::addColumn<double>("quantity");
    // The item condition keeps its own parentheses and is bound to the value "150" in the test.
    const QString item = QStringLiteral("(TH.HESKOD STARTING WITH ?)");
    // All four moves match: 1 + 10 + 100 + 1000 = 1111.
    QTest::newRow("all") << ""
                         << "" << 0 << "(T.TUR = 'G') AND " + item << 1111.0;
    // Only the moves of 1 March (10) and 31 March (100) fall in month 3, giving 110.
    QTest::newRow("March") << ""
                           << "" << 3 << "(T.TUR = 'G') AND " + item + " AND (EXTRACT(MONTH FROM T.TARIH) = ?)"
                           << 110.0;
    // The 100 move is unit B02 and warehouse 02, so of the March moves only the 10 remains.
    QTest::newRow("unit, warehouse, item, month")
        << "B01"
        << "01" << 3
        << "(T.TUR = 'G') AND (T.BKOD = ?) AND (T.AKOD = ?) AND " + item + " AND (EXTRACT(MONTH FROM T.TARIH) = ?)"
        << 10.0;
}

void TestReportConventions::filterOrderAndMonth()
{
    QFETCH(QString, unit);
    QFETCH(QString, warehouse);
    QFETCH(int, month);
    QFETCH(QString, where);
    QFETCH(double, quantity);
    StockFixture fx(m_ws->db());
    // The code starts with 150, so the item prefix condition never drops any of the four moves.
    const QString pen = QStringLiteral("150.01.01.01");
    // The dates sit on both sides of March's edges: 28 February and 1 April fall outside, while 1
    // and 31 March fall inside.
    fx.move(QStringLiteral("G"), QStringLiteral("B01"), Line{pen, 1}, QDate(2026, 2, 28));
    fx.move(QStringLiteral("G"), QStringLiteral("B01"), Line{pen, 10}, QDate(2026, 3, 1));
    // Only this move is given warehouse 02 explicitly.
    fx.move(QStringLiteral("G"), QStringLiteral("B02"), Line{pen, 100}, QDate(2026, 3, 31), QStringLiteral("02"));
    fx.move(QStringLiteral("G"), QStringLiteral("B01"), Line{pen, 1000}, QDate(2026, 4, 1));
    // The fixture collects failures in its error field instead of stopping, so one check after all
    // moves covers them all.
    QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));

    // The constructor's condition is always written first.
    ReportFilter f(QStringLiteral("T.TUR = 'G'"));
    // The three column names are taken in the order unit, warehouse, date, followed by the item
    // condition and its bound values.
    f.addSelections(unit, warehouse, month,
                    {QStringLiteral("T.BKOD"), QStringLiteral("T.AKOD"), QStringLiteral("T.TARIH")},
                    QStringLiteral("TH.HESKOD STARTING WITH ?"), {QStringLiteral("150")});
    // conditions() is the bare AND-joined text. where() is appended straight after the join, and
    // values() gives the bound parameters in the order of the ? marks.
    QCOMPARE(f.conditions(), where);
    DbError e;
    const QVariant sum = Query::scalar(
        m_ws->db(),
        QStringLiteral("SELECT SUM(TH.MIKTAR) FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO") + f.where(),
        f.values(), &e);
    QVERIFY2(!e, qPrintable(e.text()));
    QCOMPARE(sum.toDouble(), quantity);
}

// The header block takes the province and district names and codes from session.tanim and the
// unit, warehouse and accounting unit from the selectors.
void TestReportConventions::headerBlockOnEveryPage()
{
    m_ws->bindUserTo(QStringLiteral("B01"));
    m_ws->session.tanim.ilAdi = QStringLiteral("ANKARA");
    m_ws->session.tanim.ilceAdi = QStringLiteral("ÇANKAYA");
    m_ws->session.tanim.ilkod = QStringLiteral("06");
    m_ws->session.tanim.ilcekd = QStringLiteral("06001");
    ReportSelectors s(m_ws->session);
    QVERIFY(!s.load());
    QVERIFY(!s.chooseWarehouse(QStringLiteral("MERKEZ AMBARI")));
    // The item name, code and measure are not part of the selectors, so they are set on the values
    // afterwards.
    ReportHeaderBlock::Values v = ReportHeaderBlock::values(m_ws->session, s);
    v.itemName = QStringLiteral("Roller Kalemler");
    v.itemCode = QStringLiteral("150.01.01.01");
    v.measure = QStringLiteral("ADET");

    ReportDefinition d;
    // The header band is built 190 wide and set as the page header, which the renderer repeats on
    // each page.
    d.pageHeader = ReportHeaderBlock::band(v, 190);
    // Forty detail rows of height 10 are meant to overflow one page; the next check makes sure
    // they did.
    d.detail = ReportBand(10);
    d.detail.add(ReportElement::field({0, 0, 50, 10}, QStringLiteral("N")));
    MemoryRowSource rows({QStringLiteral("N")});
    for (int i = 0; i < 40; ++i)
        rows.addRow(QVariantList{i});
    const PageModel model = ReportRenderer(d).render(rows);
    // With a single page, the loop below would not show that the header repeats.
    QVERIFY(model.pageCount() >= 2);
    for (int page = 0; page < model.pageCount(); ++page) {
        // Page indexes start at 0, while the printed page number starts at 1.
        const QStringList texts = model.texts(page, ReportBand::Type::PageHeader);
        for (const QString& t :
             {QStringLiteral("İL VE İLÇENİN"), QStringLiteral("ANKARA / ÇANKAYA"), QStringLiteral("06 / 06001"),
              QStringLiteral("HARCAMA BİRİMİNİN"), QStringLiteral("MALİ HİZMETLER"), QStringLiteral("B01"),
              QStringLiteral("AMBARIN"), QStringLiteral("MERKEZ AMBARI"), QStringLiteral("01"),
              QStringLiteral("MUHASEBE BİRİMİNİN"), QStringLiteral("MERKEZ MUHASEBE"), QStringLiteral("M01"),
              QStringLiteral("Roller Kalemler"), QStringLiteral("KODU (5)"), QStringLiteral("150.01.01.01"),
              QStringLiteral("ÖLÇÜ BİRİMİ (6)"), QStringLiteral("ADET"), QStringLiteral("SAYFA NO:"),
              QString::number(page + 1)})
            QVERIFY2(texts.contains(t), qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(t)));
    }
}

// One ReportExport keeps one description across prepare calls, and prepare returns a reference to
// it.
void TestReportConventions::exportKeepsWhatTheWindowDoesNotSet()
{
    ReportExport e;
    // A field that prepare does not set must survive it.
    e.description().title3 = QStringLiteral("önceki başlık");
    // prepare sets the two titles and the column kinds and fills the defaults checked below.
    ExportDescription& d = e.prepare(QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("HHEE"));
    QCOMPARE(d.fileName, QStringLiteral("ZemuExcel.xls"));
    QVERIFY(d.borders);
    QCOMPARE(d.columnKinds, QStringLiteral("HHEE"));
    QCOMPARE(d.title3, QStringLiteral("önceki başlık"));
    // d is a reference to the same description, so the checks after this call see what the second
    // prepare changed.
    e.prepare(QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("E"));
    // The new kinds string "E" overwrites only the first position of "HHEE", leaving "EHEE"; a
    // shorter string does not shorten the stored one.
    QCOMPARE(d.columnKinds, QStringLiteral("EHEE"));
    QCOMPARE(d.title1, QStringLiteral("C1"));
}

QTEST_MAIN(TestReportConventions)
#include "tst_reportconventions.moc"
