// The registry list without its window: filters and their binding, the remaining quantity, the
// custody panel, both printouts and the workbook.
#include "custody/registrydetailprintout.h"
#include "custody/registrylistlogic.h"
#include "custody/registrylistprintout.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportrenderer.h"
#include "registryfixture.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QTemporaryDir>

namespace {
// The three codes span the accounts 255, 254 and 253; codeChoices lists them highest first
// (tractor, car, carpet), so a sort by code puts number 13 before 11 and both before the carpets.
const QString kCarpet = QStringLiteral("255.01.01.01.01"); // "İpek Halılar"
const QString kCar = QStringLiteral("254.01.01.01");       // "Makam Araçları"
const QString kTractor = QStringLiteral("253.02.04.01");   // "Traktörler"

// Reduces rows to their registry numbers in list order; a number with an entry line and a
// write-off line appears twice, as 10 does in the expected lists below.
QList<int> numbers(const QList<RegistryRow>& rows)
{
    QList<int> list;
    for (const RegistryRow& r : rows)
        list << r.sicil;
    return list;
}
} // namespace

// Each test function and each data row starts from the moves written in init and ends with cleanup
// closing the fixture, so the expected numbers below all follow from those moves.
class TestRegistryListLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { m_f.close(); }
    void filters_data();
    void filters();
    void writtenOffQuantityIsSubtractedInTheListNotInTheDetail();
    void remainingAndCustodyAreTheUnits_data();
    void remainingAndCustodyAreTheUnits();
    void unitBoundUserKeepsTheOwnUnit();
    void custodyPanel_data();
    void custodyPanel();
    void custodyOfTheCurrentRow();
    void workbookRowsAndColumns();

private:
    // Fixture opened by init and closed by cleanup around every test function and data row; it
    // gives the session (ws) and the move writers (entry, out, custody).
    RegistryFixture m_f;
};

void TestRegistryListLogic::init()
{
    m_f.open();
    // When open() has already failed the current test, no moves are written.
    if (QTest::currentTestFailed())
        return;
    // Number 10: three carpets entered in unit B01 at 450; with the one written off on the next
    // line, the list shows 3 − 1 = 2 remaining.
    m_f.entry(QStringLiteral("B01"), kCarpet, 10, 3, 450);
    // An exit given no kind; the write-off test expects this line's kind to read "K".
    m_f.out(QStringLiteral("B01"), kCarpet, 10, 1, 450);
    // Number 11, the car, is entered in B02 and put in custody on the next line; it is the only
    // row of the "in use" filter and the one with a vehicle panel.
    m_f.entry(QStringLiteral("B02"), kCar, 11);
    m_f.custody(QStringLiteral("B02"), kCar, 11);
    // Number 12, a carpet in B02, makes B02's list 11 and 12.
    m_f.entry(QStringLiteral("B02"), kCarpet, 12);
    // Number 13, the tractor in B01, is the one row of account 253 and sorts first by code.
    m_f.entry(QStringLiteral("B01"), kTractor, 13, 1, 100, QStringLiteral("D"));
    // A consumable code with number 0; no expected list below contains 0, so it stays out of every
    // filter.
    m_f.entry(QStringLiteral("B01"), QStringLiteral("150.01.01.01"), 0);
    // A custody line without a number must not empty the "Ambarda" list.
    QVERIFY(m_f.fx->exec(QStringLiteral("INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, MIKTAR) VALUES (1, 99, ?, 1)"),
                         {kCarpet}));
    // The fixture records a failed move in fx->error; an empty text means every move above was
    // written.
    QVERIFY2(m_f.fx->error.isEmpty(), qPrintable(m_f.fx->error));
}

void TestRegistryListLogic::filters_data()
{
    // Row names give the meaning of the numbers: kind 1 fixtures and 2 vehicles and machines,
    // usage 1 in use and 2 in the warehouse, order 0 by code, 1 by name and 2 by number; 0 is all
    // or the default.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("expected");
    // The name and code choices begin with three spaces before "Tümü", the unit choice has none,
    // so the unit rows pass the plain text.
    const QString all = QStringLiteral("   Tümü");
    // By code: 253 (13), 254 (11), then the 255 carpets 10, 10 and 12.
    QTest::newRow("all by code") << 0 << "Tümü" << all << all << 0 << 0 << QList<int>{13, 11, 10, 10, 12};
    // By name: İpek Halılar (10, 10, 12), Makam Araçları (11), Traktörler (13).
    QTest::newRow("all by name") << 0 << "Tümü" << all << all << 0 << 1 << QList<int>{10, 10, 12, 11, 13};
    QTest::newRow("all by number") << 0 << "Tümü" << all << all << 0 << 2 << QList<int>{10, 10, 11, 12, 13};
    QTest::newRow("fixtures") << 1 << "Tümü" << all << all << 0 << 0 << QList<int>{10, 10, 12};
    QTest::newRow("vehicles and machines") << 2 << "Tümü" << all << all << 0 << 0 << QList<int>{13, 11};
    // B02 is DESTEK HİZMETLERİ, which holds numbers 11 and 12.
    QTest::newRow("one unit") << 0 << "DESTEK HİZMETLERİ" << all << all << 0 << 0 << QList<int>{11, 12};
    QTest::newRow("by name") << 0 << "Tümü"
                             << "Makam Araçları" << all << 0 << 0 << QList<int>{11};
    QTest::newRow("by code") << 0 << "Tümü" << all << kCarpet << 0 << 0 << QList<int>{10, 10, 12};
    // Name and code filters hold together, so the car's name with the carpet's code matches no
    // row.
    QTest::newRow("name and code both bind") << 0 << "Tümü"
                                             << "Makam Araçları" << kCarpet << 0 << 0 << QList<int>{};
    // Only number 11 has a custody record.
    QTest::newRow("in use") << 0 << "Tümü" << all << all << 1 << 0 << QList<int>{11};
    // Every row but 11, in code order; the numberless custody line written in init leaves this
    // list full.
    QTest::newRow("in the warehouse, a custody line without number")
        << 0 << "Tümü" << all << all << 2 << 0 << QList<int>{13, 10, 10, 12};
    // The typed code is bound as a value and matches no row; had it been joined into the SQL text
    // it would have matched all of them.
    QTest::newRow("typed text is a value, not SQL") << 0 << "Tümü" << all << "' OR 1=1 --" << 0 << 0 << QList<int>{};
}

void TestRegistryListLogic::filters()
{
    QFETCH(int, kind);
    QFETCH(QString, unit);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(int, usage);
    QFETCH(int, order);
    QFETCH(QList<int>, expected);
    RegistryListLogic logic(m_f.ws->session);
    // load() returns an error value that tests false on success, and fills the three choice lists
    // checked next.
    QVERIFY(!logic.load());
    QCOMPARE(logic.codeChoices(), (QStringList{"   Tümü", kTractor, kCar, kCarpet}));
    QCOMPARE(logic.nameChoices(), (QStringList{"   Tümü", "İpek Halılar", "Makam Araçları", "Traktörler"}));
    // Units after "Tümü": MALİ HİZMETLER (B01), then DESTEK HİZMETLERİ (B02).
    QCOMPARE(logic.unitChoices(), (QStringList{"Tümü", "MALİ HİZMETLER", "DESTEK HİZMETLERİ"}));
    // Every filter is set first, then one refresh() reads the rows.
    logic.chooseKind(kind);
    logic.chooseUnit(unit);
    logic.chooseName(name);
    logic.chooseCode(code);
    logic.chooseUsage(usage);
    logic.chooseOrder(order);
    const DbError e = logic.refresh();
    // On failure the error text becomes the test message.
    QVERIFY2(!e, qPrintable(e.text()));
    QCOMPARE(numbers(logic.rows()), expected);
}

void TestRegistryListLogic::writtenOffQuantityIsSubtractedInTheListNotInTheDetail()
{
    RegistryListLogic logic(m_f.ws->session);
    QVERIFY(!logic.load());
    // The carpet code in number order gives number 10's entry line, its write-off line, then
    // number 12.
    logic.chooseCode(kCarpet);
    logic.chooseOrder(2);
    QVERIFY(!logic.refresh());
    // The entry line keeps the entered 3 as quantity while remaining takes off the written-off 1:
    // 3 − 1 = 2.
    QCOMPARE(logic.rows().first().quantity.toString(), QStringLiteral("3.0000"));
    QCOMPARE(logic.rows().first().remaining.toString(), QStringLiteral("2.0000"));
    QCOMPARE(logic.rows().at(1).kind, QStringLiteral("K")); // the write-off line itself: 1 − 1
    QCOMPARE(logic.rows().at(1).remaining.toString(), QStringLiteral("0.0000"));

    // The list printout renders listRows(), so its MİKTARI column carries the remaining 2, not the
    // entered 3.
    const PageModel list = ReportRenderer(RegistryListPrintout::definition()).render(logic.listRows());
    QCOMPARE(list.page.isLandscape(), true);
    QCOMPARE(list.texts(0, ReportBand::Type::PageHeader).first(),
             QStringLiteral("D  A  Y  A  N  I  K  L  I     T  A  Ş  I  N  I  R     S İ C İ L       L İ S T E S İ"));
    QCOMPARE(list.texts(0, ReportBand::Type::ColumnHeader),
             (QStringList{"SİCİL NO", "TAŞINIR KODU", "TAŞINIRIN ADI", "ÖLÇÜ", "MİKTARI", "FİYATI", "GİRİŞ NO",
                          "HARCAMA BİRİMİ", "İLGİLİ AMBAR"}));
    // The quantity prints as "2", the price with a decimal comma as "450,00", and GİRİŞ NO as 1.
    QCOMPARE(
        list.texts(0, ReportBand::Type::Detail).mid(0, 9),
        (QStringList{"10", kCarpet, "İpek Halılar", "ADET", "2", "450,00", "1", "MALİ HİZMETLER", "MERKEZ AMBARI"}));
    // Any fault PageFit reports becomes the failure message, one per line.
    QStringList faults = PageFit::faults(list);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    // The code filter goes back to all, so the detail printout covers the car and its custody as
    // well as the carpets.
    logic.chooseCode(QStringLiteral("   Tümü"));
    QVERIFY(!logic.refresh());
    // readDetail() reads what the detail printout and custodyRows() draw on, after the refresh
    // above.
    QVERIFY(!logic.readDetail());
    const PageModel detail =
        ReportRenderer(RegistryDetailPrintout::definition(logic, QDate(2026, 6, 15))).render(logic.detailRows());
    const QStringList texts = detail.texts(0);
    QVERIFY(texts.contains(QStringLiteral("DAYANIKLI TAŞINIR ZIMMET DURUM LİSTESİ")));
    QVERIFY(texts.contains(QStringLiteral("15.06.2026")));
    QCOMPARE(detail.texts(0, ReportBand::Type::ColumnHeader),
             (QStringList{"Birim Adı", "Taşınır Kodu", "Taşınır Adı", "Giren Miktar", "Sicil No"}));
    // Unlike the list, the detail shows number 10 with the entered 3, not the remaining 2.
    QCOMPARE(detail.texts(0, ReportBand::Type::Detail).mid(0, 5),
             (QStringList{"MALİ HİZMETLER", kCarpet, "İpek Halılar", "3", "10"}));
    // The car in custody: date, person, unit, plate, quantity under its line; nothing under the rest.
    const QStringList custody = detail.texts(0, ReportBand::Type::Child);
    // The person and unit texts end in "/" after their first part.
    QCOMPARE(custody, (QStringList{"01.04.2026", "Ayşe Yılmaz/Memur", "DESTEK HİZMETLERİ/", "06 AB 1", "1"}));
    faults = PageFit::faults(detail);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// Regression: five chairs on one line, one written off and one transferred, showed 4 in the
// sending unit and 0 in the receiving one (every write-off of the number counted, wherever it
// was, and no transfer), while the ledgers said 3 and 1; the chair in the receiving unit showed the
// sending unit's custody.
void TestRegistryListLogic::remainingAndCustodyAreTheUnits_data()
{
    // Each move is "kind unit quantity": G enters, Z puts one in custody, and K or B leaves at
    // price 100.
    QTest::addColumn<QStringList>("moves");     // kind, unit, quantity of number 20; "Z": custody of one
    QTest::addColumn<QStringList>("remaining"); // per entry line in the order entered: unit:quantity
    QTest::addColumn<QStringList>("custody");   // custody records in each entry line's panel
    // B01 enters 5, writes off 1 and sends 1: 5 − 1 − 1 = 3; B02 enters the 1 it received; the
    // custody record is B01's, so B02's line shows none.
    QTest::newRow("written off and transferred") << QStringList{"G B01 5", "K B01 1", "B B01 1", "G B02 1", "Z B01 1"}
                                                 << QStringList{"B01:3", "B02:1"} << QStringList{"B01:1", "B02:0"};
    // B01 enters 3 and sends 1, keeping 2; B02 enters 1 and writes it off, keeping 0; B02's
    // write-off does not reach B01.
    QTest::newRow("written off in the receiving unit")
        << QStringList{"G B01 3", "B B01 1", "G B02 1", "K B02 1", "Z B01 1"} << QStringList{"B01:2", "B02:0"}
        << QStringList{"B01:1", "B02:0"};
    // B01 keeps 5 − 1 = 4 and B02 has 1; the custody record is B02's, so only B02's line shows it.
    QTest::newRow("in custody in the receiving unit") << QStringList{"G B01 5", "B B01 1", "G B02 1", "Z B02 1"}
                                                      << QStringList{"B01:4", "B02:1"} << QStringList{"B01:0", "B02:1"};
    // A number that came back: the unit's exits are taken from its first line first.
    QTest::newRow("transferred and partly sent back")
        << QStringList{"G B01 5", "B B01 2", "G B02 2", "B B02 1", "G B01 1"} << QStringList{"B01:3", "B02:1", "B01:1"}
        << QStringList{"B01:0", "B02:0", "B01:0"};
}

// In the sent-back case, B01's first line gives 5 − 2 = 3, B02's gives 2 − 1 = 1, and the one that
// came back opens a second B01 line that keeps its 1, since all B01's exits were taken from its
// first line.
void TestRegistryListLogic::remainingAndCustodyAreTheUnits()
{
    QFETCH(QStringList, moves);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, custody);
    // One chair code and the number 20 are used for every move.
    const QString chair = QStringLiteral("255.01.02.01.01");
    for (const QString& move : moves) {
        const QStringList m = move.split(' ');
        if (m.at(0) == "Z")
            m_f.custody(m.at(1), chair, 20);
        else if (m.at(0) == "G")
            m_f.entry(m.at(1), chair, 20, m.at(2).toDouble());
        else
            m_f.out(m.at(1), chair, 20, m.at(2).toDouble(), 100, m.at(0));
    }
    // A failed move shows up in fx->error, not at the call.
    QVERIFY2(m_f.fx->error.isEmpty(), qPrintable(m_f.fx->error));
    RegistryListLogic logic(m_f.ws->session);
    QVERIFY(!logic.load());
    logic.chooseCode(chair);
    QVERIFY(!logic.refresh());
    QStringList left, held;
    int outgoing = 0;
    for (int row = 0; row < logic.rows().size(); ++row) {
        const RegistryRow& r = logic.rows().at(row);
        // Exit lines are only counted; remaining and custody are checked for entry lines, in list
        // order.
        if (!r.isEntry()) {
            QCOMPARE(r.remaining, Currency()); // a write-off or transfer line holds nothing
            ++outgoing;
            continue;
        }
        left << r.unitCode + ':' + QString::number(r.remaining.toDouble());
        // readCustody(row) reads the custody records of that row into custody().
        QVERIFY(!logic.readCustody(row));
        held << r.unitCode + ':' + QString::number(logic.custody().size());
    }
    QCOMPARE(left, remaining);
    QCOMPARE(held, custody);
    // At least one exit line was listed, so the branch above was taken.
    QVERIFY(outgoing > 0);

    // The detail printout hangs the same records under each line.
    QVERIFY(!logic.readDetail());
    QStringList printed;
    for (const RegistryRow& r : logic.rows())
        if (r.isEntry())
            printed << r.unitCode + ':' + QString::number(logic.custodyRows(r.unitCode, r.code, r.sicil)->count());
    QCOMPARE(printed, custody);
}

void TestRegistryListLogic::unitBoundUserKeepsTheOwnUnit()
{
    // The user is bound to B02, whose name the unit filter then shows and keeps.
    m_f.ws->bindUserTo(QStringLiteral("B02"));
    RegistryListLogic logic(m_f.ws->session);
    QVERIFY(!logic.load());
    QVERIFY(logic.unitLocked());
    QCOMPARE(logic.unitText(), QStringLiteral("DESTEK HİZMETLERİ"));
    // Choosing all units does not widen the list: it still holds only B02's 11 and 12.
    logic.chooseUnit(QStringLiteral("Tümü"));
    QVERIFY(!logic.refresh());
    QCOMPARE(numbers(logic.rows()), (QList<int>{11, 12}));

    // Binding to "0" leaves the unit free, starting at "Tümü".
    m_f.ws->bindUserTo(QStringLiteral("0"));
    RegistryListLogic free(m_f.ws->session);
    QVERIFY(!free.load());
    QVERIFY(!free.unitLocked());
    QCOMPARE(free.unitText(), QStringLiteral("Tümü"));
}

void TestRegistryListLogic::custodyPanel_data()
{
    // The panel follows the code's family and quantity: 254 and 253 take vehicle panels, 255
    // fixture panels, a quantity of 1 its fields and more than 1 a grid; below 1 or account 257
    // takes none.
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<int>("panel");
    using P = RegistryListLogic::Panel;
    QTest::newRow("car, one") << kCar << 1.0 << int(P::VehicleFields);
    QTest::newRow("tractors, a lot") << kTractor << 2.0 << int(P::VehicleGrid);
    QTest::newRow("carpet, one") << kCarpet << 1.0 << int(P::FixtureFields);
    QTest::newRow("carpets, a lot") << kCarpet << 3.0 << int(P::FixtureGrid);
    QTest::newRow("below one") << kCarpet << 0.5 << int(P::None);
    QTest::newRow("other family") << QStringLiteral("257.01.01") << 1.0 << int(P::None);
}

void TestRegistryListLogic::custodyPanel()
{
    QFETCH(QString, code);
    QFETCH(double, quantity);
    QFETCH(int, panel);
    // panelOf is static and is given a row with just a code and a quantity set.
    RegistryRow row;
    row.code = code;
    row.quantity = Currency::fromDouble(quantity);
    QCOMPARE(int(RegistryListLogic::panelOf(row)), panel);
}

void TestRegistryListLogic::custodyOfTheCurrentRow()
{
    RegistryListLogic logic(m_f.ws->session);
    QVERIFY(!logic.load());
    QVERIFY(!logic.refresh());
    // rowOfNumber gives the list row of a registry number, here the car.
    const int car = logic.rowOfNumber(11);
    QVERIFY(!logic.readCustody(car));
    QCOMPARE(int(logic.panel()), int(RegistryListLogic::Panel::VehicleFields));
    QCOMPARE(logic.custody().size(), 1);
    QCOMPARE(logic.custody().first().personText, QStringLiteral("Ayşe Yılmaz/Memur"));
    QCOMPARE(logic.custody().first().unitText, QStringLiteral("DESTEK HİZMETLERİ/"));
    QCOMPARE(logic.custody().first().plate, QStringLiteral("06 AB 1"));
    // Reading the carpet's custody replaces the car's: the panel switches to fields for one
    // fixture and the record list is empty.
    QVERIFY(!logic.readCustody(logic.rowOfNumber(12)));
    QCOMPARE(int(logic.panel()), int(RegistryListLogic::Panel::FixtureFields));
    QVERIFY(logic.custody().isEmpty());
}

void TestRegistryListLogic::workbookRowsAndColumns()
{
    RegistryListLogic logic(m_f.ws->session);
    QVERIFY(!logic.load());
    // By number, rows go 10, 10, 11, 12, 13.
    logic.chooseOrder(2);
    QVERIFY(!logic.refresh());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sicil.xlsx"));
    QString error;
    QVERIFY2(logic.writeWorkbook(path, &error), qPrintable(error));
    XlsxReader x;
    QVERIFY2(x.load(path), qPrintable(x.error()));
    QStringList headings;
    // Row 1 holds the nine headings, column letters 1 to 9.
    for (int c = 1; c <= 9; ++c)
        headings << x.cell(XlsxReader::columnLetters(c) + QStringLiteral("1")).value;
    QCOMPARE(headings, (QStringList{"Sicil No", "Kodu", "Taşınır Adı", "Ölçü", "Miktarı", "Fiyatı", "G.Fiş No",
                                    "Harcama Birimi", "Ambar"}));
    // The heading row plus the five listed rows gives a last row of 6.
    QCOMPARE(x.lastRow(), 6);
    QCOMPARE(x.cell("A2").number(), 10.0);
    QCOMPARE(x.cell("B2").value, kCarpet);
    QCOMPARE(x.cell("C2").value, QStringLiteral("İpek Halılar"));
    // Column E carries the remaining 2 of number 10, not the entered 3.
    QCOMPARE(x.cell("E2").number(), 2.0);
    QCOMPARE(x.cell("F2").number(), 450.0);
    QCOMPARE(x.cell("G2").number(), 1.0);
    QCOMPARE(x.cell("H2").value, QStringLiteral("MALİ HİZMETLER"));
    QCOMPARE(x.cell("I2").value, QStringLiteral("MERKEZ AMBARI"));
    // The last row is number 13, the highest.
    QCOMPARE(x.cell("A6").number(), 13.0);
}

QTEST_MAIN(TestRegistryListLogic)
#include "tst_registrylistlogic.moc"
