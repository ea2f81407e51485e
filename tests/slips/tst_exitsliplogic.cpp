// The exit slip: what a line may issue (per code and unit price, over all units, entry slips
// only, the slip's other lines counted as taken), the import from an entry slip, and the save.
#include "platform/db/generators.h"
#include "slips/exitsliplogic.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"

#include <QTest>

namespace {

// Seeds one slip header. slip() binds its key to both KAYNO and FISNO, so a seeded slip's number
// equals its key. It always fills AKOD with '01', TUTAR with 0, the date with 1 March 2026 and
// MKSAY with MK-1.
const char* const kHeader = R"(INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD, TUTAR, BELSAY, MKSAY)
VALUES (?, ?, ?, ?, ?, '01', ?, 0, ?, ?))";
// Seeds one slip line in ADET at a VAT rate of 20, with KDV and SICIL at 0. Only the key, line
// number, code, quantity, price and the ACIK note vary between calls.
const char* const kLine = R"(INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, SICIL, ACIK)
VALUES (?, ?, ?, 'ADET', ?, ?, 20, 0, 0, ?))";
const QString kPaper = QStringLiteral("150.01.01.01");

} // namespace

// init() builds a fresh database for each test, so the stock figures each test relies on always
// start from the same three seeded slips.
class TestExitSlipLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void typedQuantity_data();
    void typedQuantity();
    void twoLinesOfOneLotCannotTakeItTwice();
    void savedSlipExcludesItsOwnLines();
    void importWithoutConsumables();
    void importCarriesEntryLines();

private:
    void slip(int kayno, const QString& tur, const QString& bkod, int ceskod = 1, const QString& belsay = {});
    void line(int kayno, int harno, const QString& code, double quantity, double price, const QString& note = {});
    int newLine(ExitSlipLogic& exit, double price, double quantity);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestExitSlipLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    seedSlipReferences(m_db->db());
    // 10 entered at 5 in unit 02, 4 of them issued on another exit slip; 100 carried over at 5.
    slip(1, "G", "02");
    line(1, 1, kPaper, 10, 5, "mavi kalem");
    slip(2, "Ç", "01", 10);
    line(2, 2, kPaper, 4, 5);
    slip(3, "D", "01", 2);
    line(3, 3, kPaper, 100, 5);
    // Both generators are set well above the seeded keys (1, 2, 3 and 10), so slips and lines
    // created by the logic under test cannot collide with them.
    QVERIFY(Generators::set(m_db->db(), "GEN_TKAYNO", 100));
    QVERIFY(Generators::set(m_db->db(), "GEN_THARNO", 100));
    // The seeding connection is closed first; the workstation then connects to the seeded database
    // on its own.
    m_db->close();
    m_ws = std::make_unique<Workstation>();
    QVERIFY(m_ws->connect(*m_db));
}

void TestExitSlipLogic::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

void TestExitSlipLogic::slip(int kayno, const QString& tur, const QString& bkod, int ceskod, const QString& belsay)
{
    const DbError e = Query::run(m_db->db(), QString::fromUtf8(kHeader),
                                 {kayno, kayno, tur, QDate(2026, 3, 1), bkod, ceskod, belsay, QStringLiteral("MK-1")});
    QVERIFY2(!e, qPrintable(e.text()));
}

void TestExitSlipLogic::line(int kayno, int harno, const QString& code, double quantity, double price,
                             const QString& note)
{
    const DbError e = Query::run(m_db->db(), QString::fromUtf8(kLine), {kayno, harno, code, quantity, price, note});
    QVERIFY2(!e, qPrintable(e.text()));
}

// Appends a line and fills it through takeStock, as a pick from the stock list would. It uses
// paper at the given price and quantity, an empty Currency in the fifth place and a VAT rate of
// 20, then returns the new row.
int TestExitSlipLogic::newLine(ExitSlipLogic& exit, double price, double quantity)
{
    const int row = exit.store().appendLine();
    exit.takeStock(row, {kPaper, QStringLiteral("ADET"), Currency::fromDouble(quantity), Currency::fromDouble(price),
                         Currency(), Currency::fromInt(20)});
    return row;
}

// With 6 left, 7 is refused while 6 and 2.5 are taken.
void TestExitSlipLogic::typedQuantity_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("taken");
    QTest::newRow("more than left") << 7.0 << false;
    QTest::newRow("all that is left") << 6.0 << true;
    QTest::newRow("less") << 2.5 << true;
}

void TestExitSlipLogic::typedQuantity()
{
    QFETCH(double, quantity);
    QFETCH(bool, taken);
    ExitSlipLogic exit(m_ws->session);
    QVERIFY(!exit.prepare(0));
    QCOMPARE(exit.header().ceskod(), 10);
    QCOMPARE(exit.header().text(QStringLiteral("GBKOD")), exit.header().bkod());
    const int row = newLine(exit, 5, 1);
    QCOMPARE(exit.available(row), Currency::fromDouble(6)); // unit 02's stock counts; "D" does not
    QCOMPARE(exit.typeQuantity(row, Currency::fromDouble(quantity)), taken);
    // A refused quantity leaves the line at the 1 that newLine gave it.
    QCOMPARE(exit.lines().at(row).miktar, Currency::fromDouble(taken ? quantity : 1.0));
    QCOMPARE(m_ws->messages.shown,
             taken ? QStringList{}
                   : QStringList{QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...")});
}

void TestExitSlipLogic::twoLinesOfOneLotCannotTakeItTwice()
{
    ExitSlipLogic exit(m_ws->session);
    QVERIFY(!exit.prepare(0));
    exit.header().set(QStringLiteral("TARIH"), QDate(2026, 4, 1));
    // Each line asks for all 6 that are left, so together they ask for 12 and save refuses. The
    // count of 1 is the seeded Ç slip alone, so nothing was written.
    const int first = newLine(exit, 5, 6);
    exit.leaveLine(first);
    const int second = newLine(exit, 5, 6);
    exit.leaveLine(second);
    QVERIFY(!exit.save());
    QVERIFY(m_ws->messages.shown.contains(QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...")));
    QCOMPARE(
        Query::scalar(m_ws->dm.mainConnection(), QStringLiteral("SELECT COUNT(*) FROM TISLEM WHERE TUR = 'Ç'")).toInt(),
        1);

    // Typing sees what the other line takes; lowering a quantity is always possible.
    m_ws->messages.clear();
    // Trace: second goes from 6 to 2, which is a lowering. Then 3 on second would need 6 + 3 = 9 >
    // 6. First goes from 6 to 4, and then 5 would need 5 + 2 = 7 > 6. Each refusal adds one
    // message, hence two, and the lines end at 4 + 2 = 6, which save accepts.
    QVERIFY(exit.typeQuantity(second, Currency::fromInt(2)));
    QVERIFY(!exit.typeQuantity(second, Currency::fromInt(3)));
    QVERIFY(exit.typeQuantity(first, Currency::fromInt(4)));
    QVERIFY(!exit.typeQuantity(first, Currency::fromInt(5)));
    QCOMPARE(m_ws->messages.shown,
             (QStringList{QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz..."),
                          QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...")}));
    QVERIFY(exit.save());
}

void TestExitSlipLogic::savedSlipExcludesItsOwnLines()
{
    // kayno is held outside the block so the saved slip can be reopened after its first logic
    // object is destroyed.
    int kayno = 0;
    {
        ExitSlipLogic exit(m_ws->session);
        QVERIFY(!exit.prepare(0));
        exit.header().set(QStringLiteral("TARIH"), QDate(2026, 4, 1));
        exit.leaveLine(newLine(exit, 5, 6));
        QVERIFY2(exit.save(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        kayno = exit.header().kayno();
        // Numbered by the exit rule: after the unit's highest slip number.
        QVERIFY(exit.header().fisno() > 0);
    }
    ExitSlipLogic again(m_ws->session);
    // A second logic object loads the saved slip by its key. Its line must not be subtracted from
    // its own availability.
    QVERIFY(!again.prepare(1, kayno));
    QCOMPARE(again.lines().size(), 1);
    QCOMPARE(again.available(0), Currency::fromDouble(6)); // its own 6 are not counted as issued
    // An empty quantityCheck means the reopened slip passes the stock check, so saving it again
    // succeeds.
    QCOMPARE(again.quantityCheck(), QString());
    QVERIFY(again.save());
}

void TestExitSlipLogic::importWithoutConsumables()
{
    // Adds a new entry slip in unit 01 that carries a document number. Its only line,
    // 253.02.01.01.01 at 1000, has a code the import does not carry.
    slip(10, "G", "01", 1, QStringLiteral("FATURA-9"));
    line(10, 10, QStringLiteral("253.02.01.01.01"), 1, 1000);
    m_ws->dm.commit(); // the workstation's transaction sees the new slip
    ExitSlipLogic exit(m_ws->session);
    QVERIFY(!exit.prepare(0));
    QString askedUnit;
    // The callback receives the slip's unit and returns the key of the entry slip to import. The
    // import returns false because it carries no line. The header is still linked: ILGNO takes the
    // entry slip's key and BELSAY its document number.
    QVERIFY(!exit.importEntrySlip([&askedUnit](const QString& bkod) {
        askedUnit = bkod;
        return 10;
    }));
    QCOMPARE(askedUnit, QStringLiteral("01"));
    QCOMPARE(m_ws->messages.shown, QStringList{QStringLiteral("Aktarılacak Hesap Bulunamadı")});
    QCOMPARE(exit.header().value(QStringLiteral("ILGNO")).toInt(), 10);
    QCOMPARE(exit.header().text(QStringLiteral("BELSAY")), QStringLiteral("FATURA-9"));
    QVERIFY(exit.lines().isEmpty());
}

void TestExitSlipLogic::importCarriesEntryLines()
{
    ExitSlipLogic exit(m_ws->session);
    QVERIFY(!exit.prepare(0));
    // Importing seeded slip 1 brings over its single line. gharno keeps the entry line's HARNO,
    // entryNote its ACIK, and the goods total is 10 × 5 = 50.
    QVERIFY(exit.importEntrySlip([](const QString&) { return 1; }));
    QCOMPARE(m_ws->messages.shown, QStringList{QStringLiteral("Aktarma işlemi sona erdi")});
    QCOMPARE(exit.lines().size(), 1);
    QCOMPARE(exit.lines().at(0).gharno, 1);
    QCOMPARE(exit.entryNote(0), QStringLiteral("mavi kalem"));
    QCOMPARE(exit.store().totals.goods, Currency::fromDouble(50));
    // Ten came in, four left elsewhere: importing all ten cannot be saved.
    QCOMPARE(exit.quantityCheck(), QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz..."));

    // A slip with a total refuses a second import.
    m_ws->messages.clear();
    QVERIFY(!exit.importEntrySlip([](const QString&) { return 1; }));
    QCOMPARE(m_ws->messages.shown,
             QStringList{QStringLiteral("DİKKAT! Aktarma işleminin yapılabilmesi için fiş içeriği boş olmalıdır.")});
}

QTEST_MAIN(TestExitSlipLogic)
#include "tst_exitsliplogic.moc"
