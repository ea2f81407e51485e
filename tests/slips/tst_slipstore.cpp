// The slip store shared by the slip windows: arithmetic, totals read back, numbering of every
// kind, registry numbers on save, the save/print/cancel flows, two workstations saving at once,
// and deleting a slip.
#include "slipfixture.h"
#include "slips/slipstore.h"
#include "support/testenvironment.h"

namespace {

// The codes split into consumables and durables: in registryNumbersOnSave only the durable lines
// (desk, tractor) get registry numbers from GEN_SICIL, and the consumable lines (pen, paper) get
// 0.
const QString kPen = QStringLiteral("150.01.01.04");        // consumable
const QString kPaper = QStringLiteral("150.01.03.01.01");   // consumable
const QString kDesk = QStringLiteral("255.01.01.01.01");    // durable
const QString kTractor = QStringLiteral("253.02.01.01.01"); // durable

// Fills one new line in memory and marks it dirty, so that the store's later calls write it. The
// totals test shows this: recomputeTotals leaves 11 TASHAR rows. Nothing is written here.
int addLine(SlipStore& store, const QString& code, double qty, double price, double rate = 0, double discount = 0)
{
    const int row = store.appendLine();
    SlipLine& l = store.lines[row];
    l.heskod = code;
    l.olcu = QStringLiteral("ADET");
    l.miktar = Currency::fromDouble(qty);
    l.bfiyat = Currency::fromDouble(price);
    l.iskonto = Currency::fromDouble(discount);
    l.kdvor = Currency::fromDouble(rate);
    // lineVat gives no value when the rate is 0 (see lineVat_data). In that case kdv keeps
    // whatever appendLine set.
    if (const auto vat = SlipArithmetic::lineVat(l.miktar, l.bfiyat, l.iskonto, l.kdvor))
        l.kdv = *vat;
    l.dirty = true;
    return row;
}

// k starts as Entry so it has a set value before fromLetter is called. The letters used by the
// tests are G, Ç, K, B and D.
SlipKind kindOf(const QString& letter)
{
    SlipKind k = SlipKind::Entry;
    SlipKinds::fromLetter(letter, &k);
    return k;
}

} // namespace

// Each test gets a new database and workstation from init, and cleanup drops them. The numbering
// expectations therefore start from 1, and row counts start from 0, in every test.
class TestSlipStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    // The workstation is reset before the database it is connected to.
    void cleanup();

    void lineVat_data();
    void lineVat();
    void totalsAreReadBackToTheTenThousandth();
    void saveChecks_data();
    void saveChecks();
    void numbering_data();
    void numbering();
    void cancelledSlipsLeaveRecordNumberGapsButNoSlipNumberGap();
    void registryNumbersOnSave();
    void printThenCancelLeavesNothing();
    void databaseErrorInSaveStoresNothingOfIt();
    void twoWorkstationsSavingGetDistinctNumbers();
    void transactionBegunEarlierNumbersAfterCommittedSlips();
    void deleteEntryInCustodyIsRefused();
    void deleteGivesRegistryNumbersBack_data();
    void deleteGivesRegistryNumbersBack();

private:
    // A transfer takes the receiving unit.
    SlipStore::Outcome save(SlipKind kind, const QString& unit, const QString& code = kPen,
                            const QString& receivingUnit = {});

    // Besides the workstation's connection, openExtra("check") opens another connection on this
    // database. The tests use it to read from outside the workstation's open transaction.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestSlipStore::init()
{
    openSlipWorkstation(m_db, m_ws);
}

void TestSlipStore::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

// Saves a slip with one line of 2 × 5 of the given code, dated 2026-03-02. Its number can be read
// back as the newest TISLEM row.
SlipStore::Outcome TestSlipStore::save(SlipKind kind, const QString& unit, const QString& code,
                                       const QString& receivingUnit)
{
    SlipStore store(m_ws->session, kind);
    // If openNew fails, only the error is returned and the store is not touched further.
    if (DbError e = store.openNew()) {
        SlipStore::Outcome o;
        o.error = e;
        return o;
    }
    store.header.set(QStringLiteral("BKOD"), unit);
    store.header.set(QStringLiteral("TARIH"), QDate(2026, 3, 2));
    // Only a transfer is given GBKOD. Numbering then also claims the slip's number in that
    // receiving unit.
    if (!receivingUnit.isEmpty())
        store.header.set(QStringLiteral("GBKOD"), receivingUnit);
    addLine(store, code, 2, 5);
    // The empty argument sits where the other tests pass a quantity check.
    return store.save({});
}

void TestSlipStore::lineVat_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("vat"); // empty: the line keeps its VAT
    // 3 × 10.555 = 31.665, less the discount of 1, is 30.665. At 18% that is 5.5197, which goes to
    // 5.52.
    QTest::newRow("discount then rate, rounded up") << 3.0 << 10.555 << 1.0 << 18.0 << "5.5200";
    QTest::newRow("rate 0 keeps the VAT") << 3.0 << 10.555 << 1.0 << 0.0 << "";
    // 1 × 0.125 at 100% is 0.125, and that half kuruş rounds up to 0.13.
    QTest::newRow("half a kuruş goes up") << 1.0 << 0.125 << 0.0 << 100.0 << "0.1300";
    // 0.4997 at 1% is 0.004997. Rounded first to four decimals it is 0.0050, which then rounds to
    // 0.01. Rounding straight to two decimals would give 0.00.
    QTest::newRow("four decimals before two") << 1.0 << 0.4997 << 0.0 << 1.0 << "0.0100";
    // 7 × 1234.5678 = 8641.9746, and 20% of that is 1728.39492, which goes to 1728.39.
    QTest::newRow("rate 20") << 7.0 << 1234.5678 << 0.0 << 20.0 << "1728.3900";
}

void TestSlipStore::lineVat()
{
    QFETCH(double, qty);
    QFETCH(double, price);
    QFETCH(double, discount);
    QFETCH(double, rate);
    QFETCH(QString, vat);
    const auto result = SlipArithmetic::lineVat(Currency::fromDouble(qty), Currency::fromDouble(price),
                                                Currency::fromDouble(discount), Currency::fromDouble(rate));
    // toString gives four decimals. A missing result is compared as the empty string, which the
    // data uses to mean "keeps its VAT".
    QCOMPARE(result ? result->toString() : QString(), vat);
}

void TestSlipStore::totalsAreReadBackToTheTenThousandth()
{
    SlipStore store(m_ws->session, SlipKind::Entry);
    QVERIFY(!store.openNew());
    // Ten lines of 0.1 × 0.1 add up to exactly 0.1, and 3 × 10.555 to 31.665.
    for (int i = 0; i < 10; ++i)
        addLine(store, kPen, 0.1, 0.1);
    addLine(store, kPaper, 3, 10.555, 18, 1);
    QVERIFY(!store.recomputeTotals());
    // Goods are quantity × price summed: 0.1 from the ten pen lines plus 31.665 from the paper
    // line.
    QCOMPARE(store.totals.goods.toString(), QStringLiteral("31.7650"));
    QCOMPARE(store.totals.vat.toString(), QStringLiteral("5.5200"));
    // Subtotal is goods plus VAT, 31.765 + 5.52. The line discount is subtracted only after this,
    // for the general total: 37.285 − 1 = 36.285.
    QCOMPARE(store.totals.subtotal.toString(), QStringLiteral("37.2850"));
    QCOMPARE(store.totals.discount.toString(), QStringLiteral("1.0000"));
    QCOMPARE(store.totals.general.toString(), QStringLiteral("36.2850"));
    QCOMPARE(store.totals.lineCount, 11);
    // 10 × 0.1 + 3 = 4.
    QCOMPARE(store.totals.quantity.toString(), QStringLiteral("4.0000"));
    // recomputeTotals also copies the general total into the header's TUTAR.
    QCOMPARE(store.header.value("TUTAR").toDouble(), 36.285);
    // The lines are in the open transaction; the header is not there yet.
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT COUNT(*) FROM TASHAR WHERE KAYNO = ?", {store.header.kayno()})
                 .toInt(),
             11);
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT COUNT(*) FROM TISLEM").toInt(), 0);

    // A line whose code is removed is not stored: it goes back to what it was.
    store.lines[10].heskod.clear();
    store.lines[10].dirty = true;
    SlipStore::PostResult r;
    QVERIFY(!store.postLine(10, &r));
    QCOMPARE(r, SlipStore::PostResult::Cancelled);
    // The code comes back as the stored kPaper, not as the cleared value.
    QCOMPARE(store.lines[10].heskod, kPaper);
}

// The rules shown by the rows are as follows. A date outside working year 2026 is refused. A line
// priced 0 makes the slip count as empty. The user labelled ZEMU gets past the empty-slip message,
// but not when printing and not on exit slips. The quantity callback's text becomes a message.
// When the year fails, the year message is the only one shown.
void TestSlipStore::saveChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("quantityRefusal");
    QTest::addColumn<bool>("forPrint");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("passes");
    const QString year = QStringLiteral("Fiş tarihi Çalışma Yılından farklı olamaz");
    const QString empty = QStringLiteral("Fiş Hareketi Girmelisiniz.");
    const QString qty = QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Az Olamaz...");
    // An empty quantity refusal means the callback refuses nothing.
    QTest::newRow("valid") << "G" << QDate(2026, 1, 1) << 5.0 << "ALI"
                           << "" << false << QStringList{} << true;
    QTest::newRow("date of another year") << "G" << QDate(2025, 12, 31) << 5.0 << "ALI"
                                          << "" << false << QStringList{year} << false;
    QTest::newRow("empty slip") << "G" << QDate(2026, 1, 1) << 0.0 << "ALI"
                                << "" << false << QStringList{empty} << false;
    QTest::newRow("service user goes on") << "G" << QDate(2026, 1, 1) << 0.0 << "ZEMU"
                                          << "" << false << QStringList{empty} << true;
    QTest::newRow("not when printing") << "G" << QDate(2026, 1, 1) << 0.0 << "ZEMU"
                                       << "" << true << QStringList{empty} << false;
    QTest::newRow("not on exit slips") << "Ç" << QDate(2026, 1, 1) << 0.0 << "ZEMU"
                                       << "" << false << QStringList{empty} << false;
    QTest::newRow("quantity check") << "G" << QDate(2026, 1, 1) << 5.0 << "ALI" << qty << false << QStringList{qty}
                                    << false;
    // Price 0 and a quantity refusal are both set here, yet only the year message comes back.
    QTest::newRow("year comes first") << "G" << QDate(2027, 1, 1) << 0.0 << "ALI" << qty << false << QStringList{year}
                                      << false;
}

void TestSlipStore::saveChecks()
{
    QFETCH(QString, kind);
    QFETCH(QDate, date);
    QFETCH(double, price);
    QFETCH(QString, user);
    QFETCH(QString, quantityRefusal);
    QFETCH(bool, forPrint);
    QFETCH(QStringList, messages);
    QFETCH(bool, passes);
    // The user label is set before the store is built, since the store is built from this session.
    m_ws->session.user.label = user;
    SlipStore store(m_ws->session, kindOf(kind));
    QVERIFY(!store.openNew());
    store.header.set("TARIH", date);
    addLine(store, kPen, 1, price);
    QVERIFY(!store.recomputeTotals());
    // checks collects its messages into the outcome and calls the lambda for the quantity refusal.
    const SlipStore::Outcome o = store.checks(forPrint, [&] { return quantityRefusal; });
    QCOMPARE(o.messages, messages);
    QCOMPARE(o.done, passes);
}

// Each number is one above the highest already claimed in every scope the slip enters. The empty
// scope and "B" number entries per unit, and "H" numbers all of the year's entries in one
// sequence.
void TestSlipStore::numbering_data()
{
    QTest::addColumn<QString>("scope");     // TANIM.BFISNODUR
    QTest::addColumn<QStringList>("saves"); // kind letter + unit, a transfer's receiving unit after ">"
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("entries per unit (empty scope)")
        << "" << QStringList{"G01", "G02", "G01", "G02", "G01"} << QList<int>{1, 1, 2, 2, 3};
    QTest::newRow("entries per unit (B)") << "B" << QStringList{"G01", "G02", "G02"} << QList<int>{1, 1, 2};
    QTest::newRow("entries share one sequence (H)") << "H" << QStringList{"G01", "G02", "G01"} << QList<int>{1, 2, 3};
    // Ç01 follows G01's 1 with 2, G01 then gets 3, and Ç02 starts unit 02 at 1.
    QTest::newRow("exit continues its unit") << "" << QStringList{"G01", "Ç01", "G01", "Ç02"} << QList<int>{1, 2, 3, 1};
    QTest::newRow("exit per unit under H") << "H" << QStringList{"G01", "G02", "Ç01"} << QList<int>{1, 2, 2};
    // GEN_TFISNO is set to 40 first: no kind draws from it. A transfer's number is free in the
    // receiving unit too, where its mirror entry carries it.
    QTest::newRow("write-off and transfer continue their unit")
        << "" << QStringList{"G01", "K01", "B01>02", "G01", "G02"} << QList<int>{1, 2, 3, 4, 4};
    // K02 starts unit 02 at 1. B01>02 gets 2, free both in unit 01 and among the year's entries.
    // G02 is the year's third entry, and K02 passes unit 02's 1, 2 and 3 to take 4.
    QTest::newRow("transfer under H: its mirror is one of the year's entries")
        << "H" << QStringList{"G01", "K02", "B01>02", "G02", "K02"} << QList<int>{1, 1, 2, 3, 4};
    // D numbers across units (1, 2). Each G then continues its unit above that unit's D number: 01
    // → 2, 02 → 3.
    QTest::newRow("opening inventory over all units")
        << "" << QStringList{"D01", "D02", "G01", "G02"} << QList<int>{1, 2, 2, 3};
}

void TestSlipStore::numbering()
{
    QFETCH(QString, scope);
    QFETCH(QStringList, saves);
    QFETCH(QList<int>, numbers);
    // The scope is set on the session's copy of TANIM, not in the table.
    m_ws->session.tanim.bfisnodur = scope;
    QVERIFY(!Query::run(m_ws->dm.mainConnection(), "SET GENERATOR GEN_TFISNO TO 40"));
    QList<int> got;
    for (const QString& s : saves) {
        // For example, "B01>02" gives letter B, unit 01 and receiving unit 02. Without ">" the
        // section is empty, so no GBKOD is set.
        const SlipStore::Outcome o = save(kindOf(s.left(1)), s.mid(1, 2), kPen, s.section('>', 1));
        QVERIFY2(o.done, qPrintable(o.messages.join('|') + o.error.text()));
        // The highest KAYNO is the slip just saved, since each save draws a new one.
        got << scalar(m_ws->dm.mainConnection(), "SELECT FISNO FROM TISLEM ORDER BY KAYNO DESC ROWS 1").toInt();
    }
    QCOMPARE(got, numbers);
    // Every slip keeps its number's claim once committed, a transfer in the receiving unit too.
    QSqlDatabase check = m_db->openExtra("check");
    QCOMPARE(scalar(check, "SELECT COUNT(*) FROM TISLEM T WHERE NOT EXISTS "
                           "(SELECT 1 FROM FISNOREZ R WHERE R.KAYNO = T.KAYNO AND R.FISNO = T.FISNO)")
                 .toInt(),
             0);
    // A transfer must also have a claim scoped to its receiving unit, where KAPSAM equals GBKOD.
    QCOMPARE(scalar(check, "SELECT COUNT(*) FROM TISLEM T WHERE T.TUR = 'B' AND NOT EXISTS "
                           "(SELECT 1 FROM FISNOREZ R WHERE R.KAYNO = T.KAYNO AND R.FISNO = T.FISNO "
                           "AND R.KAPSAM = T.GBKOD)")
                 .toInt(),
             0);
    // The generator is still at 40, so none of the saves above drew from it.
    QCOMPARE(scalar(check, "SELECT GEN_ID(GEN_TFISNO, 0) FROM RDB$DATABASE").toInt(), 40);
}

void TestSlipStore::cancelledSlipsLeaveRecordNumberGapsButNoSlipNumberGap()
{
    QVERIFY(save(SlipKind::Entry, "01").done);
    // The three cancelled slips below each take a KAYNO once their lines are stored by
    // recomputeTotals, but no slip number.
    const int first = scalar(m_ws->dm.mainConnection(), "SELECT MAX(KAYNO) FROM TISLEM").toInt();
    for (int i = 0; i < 3; ++i) {
        SlipStore store(m_ws->session, SlipKind::Entry);
        QVERIFY(!store.openNew());
        addLine(store, kPen, 1, 1);
        QVERIFY(!store.recomputeTotals());
        QVERIFY(!store.cancel());
    }
    QVERIFY(save(SlipKind::Entry, "01").done);
    QSqlQuery q = QSqlQuery(m_ws->dm.mainConnection());
    QVERIFY_SQL(q, q.exec("SELECT KAYNO, FISNO FROM TISLEM ORDER BY KAYNO DESC ROWS 1") && q.next());
    // first + 4 counts the three cancelled KAYNOs and this save. FISNO 2 shows that no number was
    // lost.
    QCOMPARE(q.value(0).toInt(), first + 4);
    QCOMPARE(q.value(1).toInt(), 2);
    // Only the two saved slips' lines remain. The cancelled lines went with their slips.
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT COUNT(*) FROM TASHAR").toInt(), 2);
}

void TestSlipStore::registryNumbersOnSave()
{
    QSqlDatabase db = m_ws->dm.mainConnection();
    // Registry numbers are drawn from GEN_SICIL, so the durable lines get 101, 102 and 103 in line
    // order.
    QVERIFY(!Query::run(db, "SET GENERATOR GEN_SICIL TO 100"));
    SlipStore store(m_ws->session, SlipKind::Entry);
    QVERIFY(!store.openNew());
    store.header.set("TARIH", QDate(2026, 5, 5));
    addLine(store, kDesk, 1, 100);
    addLine(store, kPen, 10, 2);
    addLine(store, kTractor, 1, 5000);
    const int typed = addLine(store, kDesk, 2, 50);
    // A registry number typed on the line is kept, and no number is drawn for it.
    store.lines[typed].sicil = 7;
    addLine(store, kDesk, 1, 75);
    QVERIFY(!store.recomputeTotals());
    QVERIFY(store.save({}).done);
    // The lines are listed in HARNO order. A null SICIL would show as -1.
    const QString numbers = "SELECT LIST(COALESCE(SICIL, -1), ',') FROM (SELECT SICIL FROM TASHAR ORDER BY HARNO)";
    QCOMPARE(scalar(db, numbers).toString(), QStringLiteral("101,0,102,7,103"));

    // Saving again issues none; a durable line added later gets the next number.
    SlipStore again(m_ws->session, SlipKind::Entry);
    QVERIFY(!again.openExisting(store.header.kayno()));
    // Mode 1 is the slip open as saved, as after storeSlip in printThenCancelLeavesNothing.
    QCOMPARE(again.mode(), 1);
    QVERIFY(again.save({}).done);
    QCOMPARE(scalar(db, numbers).toString(), QStringLiteral("101,0,102,7,103"));
    addLine(again, kTractor, 1, 10);
    addLine(again, kPaper, 1, 10);
    QVERIFY(again.save({}).done);
    QCOMPARE(scalar(db, numbers).toString(), QStringLiteral("101,0,102,7,103,104,0"));
    // Saving again does not renumber the slip.
    QCOMPARE(scalar(db, "SELECT FISNO FROM TISLEM").toInt(), 1);
}

void TestSlipStore::printThenCancelLeavesNothing()
{
    QVERIFY(save(SlipKind::Entry, "01").done);
    SlipStore store(m_ws->session, SlipKind::Entry);
    QVERIFY(!store.openNew());
    store.header.set("TARIH", QDate(2026, 4, 1));
    addLine(store, kDesk, 1, 10);
    // Printing runs the checks and then storeSlip, which numbers the slip and writes it inside the
    // still-open transaction.
    QVERIFY(store.printChecks({}).done);
    QVERIFY(!store.storeSlip());
    QCOMPARE(store.mode(), 1);
    const int kayno = store.header.kayno();
    QCOMPARE(store.header.fisno(), 2);
    QSqlDatabase db = m_ws->dm.mainConnection();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM WHERE KAYNO = ?", {kayno}).toInt(), 1);
    QVERIFY(!store.cancel());
    QCOMPARE(store.mode(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM WHERE KAYNO = ?", {kayno}).toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TASHAR WHERE KAYNO = ?", {kayno}).toInt(), 0);
    // The claim on number 2 is gone too, as seen from the other connection.
    QCOMPARE(scalar(m_db->openExtra("check"), "SELECT COUNT(*) FROM FISNOREZ WHERE KAYNO = ?", {kayno}).toInt(), 0);
    // The number is free again.
    QVERIFY(save(SlipKind::Entry, "01").done);
    QCOMPARE(scalar(db, "SELECT MAX(FISNO) FROM TISLEM").toInt(), 2);
}

void TestSlipStore::databaseErrorInSaveStoresNothingOfIt()
{
    QSqlDatabase db = m_ws->dm.mainConnection();
    SlipStore store(m_ws->session, SlipKind::Entry);
    QVERIFY(!store.openNew());
    store.header.set("TARIH", QDate(2026, 4, 1));
    addLine(store, kDesk, 1, 10);
    QVERIFY(!store.recomputeTotals());
    // The 40 characters make the database refuse the header, after numbering has begun.
    store.header.set("BELSAY", QString(40, QLatin1Char('X'))); // wider than the column
    SlipStore::Outcome o = store.save({});
    QVERIFY(!o.done);
    QVERIFY(o.error.isError());
    // After the refusal the store is back to unsaved: mode 0, no slip number, and no registry
    // number on the line.
    QCOMPARE(store.mode(), 0);
    QCOMPARE(store.header.fisno(), 0);
    QCOMPARE(store.lines[0].sicil, 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT SICIL FROM TASHAR").toInt(), 0);
    // Corrected, the same slip saves.
    store.header.set("BELSAY", QStringLiteral("A-1"));
    o = store.save({});
    QVERIFY2(o.done, qPrintable(o.error.text()));
    // The refused save used up no slip number.
    QCOMPARE(scalar(db, "SELECT FISNO FROM TISLEM").toInt(), 1);
    QVERIFY(scalar(db, "SELECT SICIL FROM TASHAR").toInt() > 0);
}

void TestSlipStore::twoWorkstationsSavingGetDistinctNumbers()
{
    Workstation other;
    QVERIFY(other.connect(*m_db));
    // A prints a new slip of unit 01: numbered and stored, not committed.
    SlipStore a(m_ws->session, SlipKind::Entry);
    QVERIFY(!a.openNew());
    a.header.set("TARIH", QDate(2026, 6, 1));
    addLine(a, kPen, 1, 10);
    QVERIFY(a.printChecks({}).done);
    QVERIFY(!a.storeSlip());
    // A's number is 1 while its transaction is still open.
    QCOMPARE(a.header.fisno(), 1);
    // B saves a slip of the same unit meanwhile; it cannot see A's header, but not its number.
    SlipStore b(other.session, SlipKind::Entry);
    QVERIFY(!b.openNew());
    b.header.set("TARIH", QDate(2026, 6, 1));
    addLine(b, kPen, 1, 20);
    const SlipStore::Outcome ob = b.save({});
    QVERIFY2(ob.done, qPrintable(ob.error.text()));
    QCOMPARE(b.header.fisno(), 2);
    // An exit slip of the unit from B passes over both.
    SlipStore c(other.session, SlipKind::Exit);
    QVERIFY(!c.openNew());
    c.header.set("TARIH", QDate(2026, 6, 1));
    addLine(c, kPen, 1, 10);
    // Exits continue the unit's sequence, so this exit passes over both 1 and 2.
    QVERIFY(c.save({}).done);
    QCOMPARE(c.header.fisno(), 3);
    // A commits with the 1 it took at print time.
    QVERIFY(a.save({}).done);
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT LIST(FISNO, ',') FROM (SELECT FISNO FROM TISLEM ORDER BY FISNO)")
                 .toString(),
             QStringLiteral("1,2,3"));
}

void TestSlipStore::transactionBegunEarlierNumbersAfterCommittedSlips()
{
    Workstation other;
    QVERIFY(other.connect(*m_db));
    // A's main transaction began before B's slips were committed.
    SlipStore a(m_ws->session, SlipKind::Entry);
    QVERIFY(!a.openNew());
    a.header.set("TARIH", QDate(2026, 6, 1));
    addLine(a, kPen, 1, 10);
    // recomputeTotals starts A's work before B's two slips exist.
    QVERIFY(!a.recomputeTotals());
    for (int i = 0; i < 2; ++i) {
        SlipStore b(other.session, SlipKind::Entry);
        QVERIFY(!b.openNew());
        b.header.set("TARIH", QDate(2026, 6, 1));
        addLine(b, kPen, 1, 20);
        QVERIFY(b.save({}).done);
    }
    // A's transaction reads what was committed after it began.
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT COUNT(*) FROM TISLEM").toInt(), 2);
    QVERIFY(a.save({}).done);
    // A is numbered after B's 1 and 2, which it can see once they are committed.
    QCOMPARE(a.header.fisno(), 3);
}

void TestSlipStore::deleteEntryInCustodyIsRefused()
{
    QSqlDatabase db = m_ws->dm.mainConnection();
    QVERIFY(save(SlipKind::Entry, "01", kDesk).done);
    const int kayno = scalar(db, "SELECT KAYNO FROM TISLEM").toInt();
    const int sicil = scalar(db, "SELECT SICIL FROM TASHAR").toInt();
    QVERIFY(sicil > 0);
    // The ZIMHAR row holds the desk's registry number, and that is what makes deletion refused.
    QVERIFY(!Query::run(db, "INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL, MIKTAR) VALUES (1, 1, ?, ?, 1)",
                        {kDesk, sicil}));
    SlipStore::DeleteOutcome o = SlipStore::deleteSlip(m_ws->session, kayno, "ÖRNEK");
    QVERIFY(!o.deleted);
    QCOMPARE(o.message, QStringLiteral("DİKKAT! Bu Taşınır Zimmetli Olduğundan silemezsiniz.."));
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TASHAR").toInt(), 1);

    // Released from custody, it goes, with an audit row.
    QVERIFY(!Query::run(db, "UPDATE ZIMHAR SET ESICIL = SICIL, SICIL = 0"));
    o = SlipStore::deleteSlip(m_ws->session, kayno, "ÖRNEK");
    QVERIFY(o.deleted);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TASHAR").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt(), 0);
    // The audit row gives the slip's number, its date from the save helper, and the text passed to
    // deleteSlip.
    QCOMPARE(scalar(db, "SELECT ACIK FROM IZLEM WHERE TUR = 'S'").toString(),
             QStringLiteral("Fiş No:1 Tar:02.03.2026 Açık:ÖRNEK"));
}

void TestSlipStore::deleteGivesRegistryNumbersBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("old-style write-off (Ç with details)") << "Ç";
    QTest::newRow("write-off") << "K";
    QTest::newRow("transfer") << "B";
}

void TestSlipStore::deleteGivesRegistryNumbersBack()
{
    QFETCH(QString, kind);
    QSqlDatabase db = m_ws->dm.mainConnection();
    // The entry line gave its number 7 to the write-off line.
    QVERIFY(
        !Query::run(db, "INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD) VALUES (1, 1, 'G', '2026-01-05', '01')"));
    QVERIFY(!Query::run(
        db, "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, ESICIL, MIKTAR, BFIYAT) VALUES (1, 1, ?, 0, 7, 1, 10)",
        {kDesk}));
    QVERIFY(!Query::run(db, "INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD) VALUES (2, 5, ?, '2026-02-05', '01')",
                        {kind}));
    QVERIFY(!Query::run(
        db, "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, ESICIL, MIKTAR, BFIYAT) VALUES (2, 2, ?, 0, 7, 1, 10)",
        {kDesk}));
    QVERIFY(!Query::run(db, "INSERT INTO DUSUM (KAYNO, DUSNED) VALUES (2, 'Y')"));
    const SlipStore::DeleteOutcome o = SlipStore::deleteSlip(m_ws->session, 2, QString());
    QVERIFY2(o.deleted, qPrintable(o.error.text()));
    // Deleting slip 2 puts 7 back on the entry line and clears its ESICIL. It also removes slip
    // 2's DUSUM row and its lines.
    QCOMPARE(scalar(db, "SELECT SICIL FROM TASHAR WHERE KAYNO = 1").toInt(), 7);
    QCOMPARE(scalar(db, "SELECT ESICIL FROM TASHAR WHERE KAYNO = 1").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM DUSUM").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TASHAR WHERE KAYNO = 2").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestSlipStore)
#include "tst_slipstore.moc"
