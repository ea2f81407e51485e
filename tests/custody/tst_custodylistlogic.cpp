// The custody list: its filters and orders, the calculated columns (proven against their per-row
// definition), deletion and the rows of the custody list printout.
#include "custody/custodylistlogic.h"
#include "custody/custodylistprintout.h"
#include "custody/custodyrelease.h"
#include "custodyfixture.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportrenderer.h"

class TestCustodyListLogic : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { f.close(); }

    void filters_data();
    void filters();
    void calculatedColumnsMatchTheirPerRowDefinition();
    void boundUserSeesOnlyTheOwnUnit();
    void deleteWritesItsAuditTextAndFreesTheItems();
    void printRowsGroupByReceiverOrDocument();

private:
    // Documents: #1 D unit 01 ARŞİV "ALİ" March; #2 T unit 01 plate 06 AB 1 "VELİ" May;
    // #3 D unit 02 "AYŞE" May, released; #4 D unit 01 without lines "ZEKİ" in 2025.
    void seed();
    // Refreshes and returns the fisno values in list order. A refresh error is only warned about,
    // so it shows up as a list that does not match.
    QList<int> fisnos(CustodyListLogic& logic)
    {
        if (DbError e = logic.refresh())
            qWarning("%s", qPrintable(e.text()));
        QList<int> list;
        for (const CustodyListRow& r : logic.rows())
            list << r.fisno;
        return list;
    }
    CustodyFixture f;
    QList<CustodyDocument> docs;
};

void TestCustodyListLogic::init()
{
    f.open();
    // Seeding is skipped when opening already failed the test, so a broken fixture reports one
    // failure instead of a cascade from seed.
    if (!QTest::currentTestFailed())
        seed();
}

void TestCustodyListLogic::seed()
{
    docs.clear();
    // Five carpets enter under 1, one car under 2, and one rug under 3 for unit 02. Document 0
    // takes 2 carpets, leaving 3 for custody.
    f.move(QStringLiteral("G"), kCarpet, 1, 5);
    f.move(QStringLiteral("G"), kCar, 2, 1);
    f.move(QStringLiteral("G"), kRug, 3, 1, QStringLiteral("02"));
    // Prepares a new document of the given kind and overrides its unit, sub-unit, receiver, date
    // and description. It then saves the document and appends it to docs, so docs indexes follow
    // the order of the calls below.
    const auto make = [&](const QString& tur, const QString& unit, int bdkod, const QString& who, const QDate& date,
                          const QList<CustodyLine>& lines) {
        CustodyStore store(f.session());
        CustodyDocument d;
        store.prepareNew(tur, &d);
        d.header.bkod = unit;
        d.header.bdkod = bdkod;
        d.header.vadsoy = who;
        d.header.tarih = date;
        d.header.acik = QStringLiteral("Açıklama");
        d.lines = lines;
        const CustodyStore::Outcome o = store.save(d, true, true, true);
        // QVERIFY2 returns from the lambda only. A failed save skips the append, but seed goes on.
        QVERIFY2(o.done, qPrintable(o.refusal + o.error.text()));
        docs << d;
    };
    make(QStringLiteral("D"), QStringLiteral("01"), 1, QStringLiteral("ALİ"), QDate(2026, 3, 4),
         {f.line(kCarpet, 1, 2)});
    CustodyLine car = f.line(kCar, 2, 1);
    car.marka = QStringLiteral("FORT");
    car.model = QStringLiteral("2020");
    car.plaka = QStringLiteral("06 AB 1");
    make(QStringLiteral("T"), QStringLiteral("01"), 0, QStringLiteral("VELİ"), QDate(2026, 5, 6), {car});
    make(QStringLiteral("D"), QStringLiteral("02"), 3, QStringLiteral("AYŞE"), QDate(2026, 5, 1), {f.line(kRug, 3, 1)});
    // This document has no lines: it prints as a lone header row and shows as having no detail.
    make(QStringLiteral("D"), QStringLiteral("01"), 0, QStringLiteral("ZEKİ"), QDate(2025, 11, 1), {});
    // Document 2 is released with date 2026-06-01. rows fills the release rows from its header and
    // returns falsy on success, and releaseDurables stores the release.
    CustodyHeader h = docs.at(2).header;
    h.zdadsoy = QStringLiteral("DÜŞEN");
    h.zdtar = QDate(2026, 6, 1);
    QList<CustodyRelease::Row> rows;
    CustodyRelease release(f.session());
    QVERIFY(!release.rows(h, &rows));
    QVERIFY(release.releaseDurables(h, rows, false).done);
}

void TestCustodyListLogic::filters_data()
{
    QTest::addColumn<QString>("setting");     // filter=value pairs
    QTest::addColumn<QList<int>>("expected"); // document indexes in list order
    // After load alone, the list shows only documents 0 and 1: document 2 is released and document
    // 3 is dated 2025. "EL" occurs only in document 1's receiver. Date order puts 3 (2025-11-01)
    // before 0 (March) and 1 (May).
    QTest::newRow("assignments of the working year") << "" << QList<int>{0, 1};
    QTest::newRow("releases") << "process=1" << QList<int>{2};
    QTest::newRow("every year") << "year=0" << QList<int>{0, 1, 3};
    QTest::newRow("vehicles") << "kind=2" << QList<int>{1};
    QTest::newRow("durables") << "kind=1,year=0" << QList<int>{0, 3};
    QTest::newRow("unit 01, sub-unit ARŞİV") << "unit=01,sub=1" << QList<int>{0};
    QTest::newRow("May") << "month=5" << QList<int>{1};
    QTest::newRow("receiver part") << "receiver=EL" << QList<int>{1};
    QTest::newRow("plate part") << "plate=AB" << QList<int>{1};
    QTest::newRow("sorted by receiver, every year") << "order=2,year=0" << QList<int>{0, 1, 3};
    QTest::newRow("sorted by date") << "order=1,year=0" << QList<int>{3, 0, 1};
}

void TestCustodyListLogic::filters()
{
    QFETCH(QString, setting);
    QFETCH(QList<int>, expected);
    CustodyListLogic logic(f.session());
    QVERIFY(!logic.load());
    // load sets the year filter to the working year, 2026 here.
    QCOMPARE(logic.filter().year, 2026);
    // Each pair sets one filter field. The unit goes through chooseUnit, which returns an error
    // that is falsy on success.
    for (const QString& pair : setting.split(u',', Qt::SkipEmptyParts)) {
        const QString key = pair.section(u'=', 0, 0);
        const QString value = pair.section(u'=', 1);
        CustodyListFilter& fl = logic.filter();
        if (key == QLatin1String("process"))
            fl.process = CustodyListFilter::Process(value.toInt());
        else if (key == QLatin1String("year"))
            fl.year = value.toInt();
        else if (key == QLatin1String("kind"))
            fl.kind = value.toInt();
        else if (key == QLatin1String("unit"))
            QVERIFY(!logic.chooseUnit(value));
        else if (key == QLatin1String("sub"))
            fl.subUnit = value.toInt();
        else if (key == QLatin1String("month"))
            fl.month = value.toInt();
        else if (key == QLatin1String("receiver"))
            fl.receiver = value;
        else if (key == QLatin1String("plate"))
            fl.plate = value;
        else if (key == QLatin1String("order"))
            fl.order = CustodyListFilter::Order(value.toInt());
    }
    // Expected indexes are turned into the fisno of the seeded documents and compared in list
    // order.
    QList<int> wanted;
    for (int i : expected)
        wanted << docs.at(i).header.fisno;
    QCOMPARE(fisnos(logic), wanted);
}

void TestCustodyListLogic::calculatedColumnsMatchTheirPerRowDefinition()
{
    CustodyListLogic logic(f.session());
    QVERIFY(!logic.load());
    logic.filter().year = 0;
    // For both processes and every year, the list's lineCount and description must equal those
    // that rowsPerRow builds row by row.
    for (auto process : {CustodyListFilter::Process::Assignment, CustodyListFilter::Process::Release}) {
        logic.filter().process = process;
        QVERIFY(!logic.refresh());
        QList<CustodyListRow> plain;
        QVERIFY(!logic.rowsPerRow(&plain));
        QCOMPARE(plain.size(), logic.rows().size());
        for (int i = 0; i < plain.size(); ++i) {
            QCOMPARE(logic.rows().at(i).lineCount, plain.at(i).lineCount);
            QCOMPARE(logic.rows().at(i).description(), plain.at(i).description());
        }
    }
    logic.filter().process = CustodyListFilter::Process::Assignment;
    QVERIFY(!logic.refresh());
    const QList<CustodyListRow>& rows = logic.rows();
    // Across every year the assignments list documents 0, 1 and 3, so row 2 is the document
    // without lines. The description joins the header text and sub-unit name for a durable, and
    // brand, model and plate for the vehicle.
    QCOMPARE(rows.at(0).description(), QStringLiteral("Açıklama ARŞİV"));
    QCOMPARE(rows.at(0).kindText(), QStringLiteral("Demirbaş,Makine"));
    QCOMPARE(rows.at(1).description(), QStringLiteral("FORT 2020 06 AB 1"));
    // kindText is compared exactly as the list writes it.
    QCOMPARE(rows.at(1).kindText(), QStringLiteral("Taşıt, İş Makşnası"));
    QCOMPARE(rows.at(2).detailText(), QStringLiteral("Detayı Yok"));
    QCOMPARE(rows.at(0).detailText(), QString());
    // A release lists under its release date.
    logic.filter().process = CustodyListFilter::Process::Release;
    QVERIFY(!logic.refresh());
    // Document 2 was dated 2026-05-01 but lists under its release date, 2026-06-01.
    QCOMPARE(logic.rows().at(0).shownDate(), QDate(2026, 6, 1));
    QCOMPARE(logic.title(), QStringLiteral("TAŞINIR MAL ZİMMET DÜŞÜM LİSTESİ"));
}

void TestCustodyListLogic::boundUserSeesOnlyTheOwnUnit()
{
    // For a user bound to unit 02, chooseUnit with an empty code succeeds but leaves the unit at
    // 02. The release list then holds only document 2, the one unit 02 document.
    f.ws->session.user.label = QStringLiteral("AYSE");
    f.ws->session.user.unitRestriction = QStringLiteral("02");
    CustodyListLogic logic(f.session());
    QVERIFY(!logic.load());
    QVERIFY(logic.unitLocked());
    QVERIFY(!logic.chooseUnit(QString()));
    QCOMPARE(logic.filter().unitCode, QStringLiteral("02"));
    logic.filter().process = CustodyListFilter::Process::Release;
    QCOMPARE(fisnos(logic), QList<int>{docs.at(2).header.fisno});
}

void TestCustodyListLogic::deleteWritesItsAuditTextAndFreesTheItems()
{
    CustodyListLogic logic(f.session());
    QVERIFY(!logic.load());
    // "AL" matches only document 0's receiver among this year's assignments. Its 2 carpets leave 5
    // − 2 = 3, and remove brings the amount back to 5.
    logic.filter().receiver = QStringLiteral("AL");
    QVERIFY(!logic.refresh());
    QCOMPARE(logic.rows().size(), 1);
    QCOMPARE(f.available(kCarpet, 1), Currency::fromInt(3));
    QVERIFY(!logic.remove(0));
    QCOMPARE(logic.rows().size(), 0);
    QCOMPARE(f.available(kCarpet, 1), Currency::fromInt(5));
    // The audit text carries the filter value "AL" as typed, not the full receiver name, along
    // with the document's date.
    QCOMPARE(f.value(QStringLiteral("SELECT ACIK FROM IZLEM WHERE BOLUM = 'ZIMMET'")).toString(),
             QStringLiteral("Fiş No:%1 Tar:04.03.2026 Kime Ver.:AL İslem:ZimmetZim.Türü:Tümü Plaka:")
                 .arg(docs.at(0).header.fisno));
}

void TestCustodyListLogic::printRowsGroupByReceiverOrDocument()
{
    CustodyListLogic logic(f.session());
    QVERIFY(!logic.load());
    logic.filter().year = 0;
    MemoryRowSource rows;
    // printRows returns falsy on success. Documents 0, 1 and 3 give one row each, with 0 and 1
    // filled from their single line.
    QVERIFY(!logic.printRows(true, &rows));
    QCOMPARE(rows.count(), 3); // the document without lines prints its header row once
    QCOMPARE(rows.value(0, QStringLiteral("VADSOY")).toString(), QStringLiteral("ALİ"));
    QCOMPARE(rows.value(0, QStringLiteral("SICIL")).toInt(), 1);
    const PageModel page = ReportRenderer(CustodyListPrintout::definition(true)).render(rows);
    QVERIFY2(PageFit::faults(page).isEmpty(), qPrintable(PageFit::faults(page).join(u'\n')));
    const QStringList texts = page.texts(0);
    QVERIFY(texts.contains(QStringLiteral("Z İ M M E T   L İ S T E S İ")));
    // The heading appears once per group, three times for these three rows.
    QCOMPARE(texts.count(QStringLiteral("ADI SOYADI")), 3);
    QVERIFY(texts.contains(QStringLiteral("255.01.01.01.01 İpek Halılar")));
}

QTEST_MAIN(TestCustodyListLogic)
#include "tst_custodylistlogic.moc"
