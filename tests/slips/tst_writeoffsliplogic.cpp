// The write-off slip: numbering from the generator, the details row with its reason codes, lots
// from the stock list, what a line may take (other write-offs count as taken), the refusal of a
// registry number already written off, the proposal record, and deletion with the details.
#include "durablesfixture.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportoutput.h"
#include "slipfixture.h"
#include "slips/slipstore.h"
#include "slips/writeoffsliplogic.h"
#include "support/testenvironment.h"

#include <QTest>

class TestWriteOffSlipLogic : public QObject {
    Q_OBJECT

private slots:
    // Runs TestEnvironment::init once before any test; the database and workstation are rebuilt
    // for each test in init.
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void writeOffContinuesItsUnitsNumbers();
    void reasonCodes_data();
    void reasonCodes();
    void lotKeepsItsRegistryNumber();
    void typedQuantity_data();
    void typedQuantity();
    void secondWriteOffOfOneNumberRefused_data();
    void secondWriteOffOfOneNumberRefused();
    void proposalBeforeSavingListsTheWindowsLines_data();
    void proposalBeforeSavingListsTheWindowsLines();
    void deletingRemovesTheDetails();

private:
    // A write-off of unit 01 with the lots of the given registry numbers taken from the stock list.
    void takeLots(WriteOffSlipLogic& w, const QList<int>& registries);
    // The main connection of the current test's workstation; every SQL check in these tests reads
    // through it, so it is only valid between init and cleanup.
    QSqlDatabase db() { return m_ws->dm.mainConnection(); }

    // Created by openSlipWorkstation in init and released in cleanup, so each test starts from a
    // freshly seeded database.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

// Opens a workstation on a new test database, seeds the durable-goods fixture and commits it;
// commit is expected to return nothing to report.
void TestWriteOffSlipLogic::init()
{
    openSlipWorkstation(m_db, m_ws);
    // If opening failed, the test is already marked failed and seeding would run on a null
    // workstation.
    if (QTest::currentTestFailed())
        return;
    Durables::seed(db());
    QVERIFY(!m_ws->dm.commit());
}

void TestWriteOffSlipLogic::cleanup()
{
    // The workstation is released before the test database it was opened with.
    m_ws.reset();
    m_db.reset();
}

// Each registry number appends one line and fills it through takeStock: 7 gives a flag lot priced
// 250 with no VAT rate, any other number a computer lot priced 1000 at 20. For {5, 7} that is 1000
// + 200 VAT + 250 = 1450.
void TestWriteOffSlipLogic::takeLots(WriteOffSlipLogic& w, const QList<int>& registries)
{
    for (int registry : registries) {
        const bool pc = registry != 7;
        const int row = w.store().appendLine();
        w.takeStock(row, {pc ? Durables::computer : Durables::flag, QStringLiteral("ADET"), registry,
                          Currency::fromInt(1), Currency::fromInt(pc ? 1000 : 250), Currency::fromInt(pc ? 20 : 0)});
    }
}

// Saving needs no reason set: the header already carries type K and code 13 after prepare(0),
// which returns false when it succeeds.
void TestWriteOffSlipLogic::writeOffContinuesItsUnitsNumbers()
{
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    QCOMPARE(w.header().tur(), QStringLiteral("K"));
    QCOMPARE(w.header().ceskod(), 13);
    takeLots(w, {5});
    QVERIFY(w.save());
    // A successful save shows no message.
    QCOMPARE(m_ws->messages.shown, QStringList());
    const int kayno = w.header().kayno();
    // The write-off continues unit 01's numbers after its entry slip 7, as every slip of the unit.
    QCOMPARE(scalar(db(), "SELECT FISNO FROM TISLEM WHERE KAYNO = ?", {kayno}).toInt(), 8);
    // One computer at 1000 with its 20 percent VAT of 200 gives the slip total of 1200.
    QCOMPARE(scalar(db(), "SELECT TUTAR FROM TISLEM WHERE KAYNO = ?", {kayno}).toDouble(), 1200.0);
    // Neither reason was set, so the details row holds the defaults Y and İ.
    QCOMPARE(scalar(db(), "SELECT DUSNED || DUSDUR FROM DUSUM WHERE KAYNO = ?", {kayno}).toString(),
             QStringLiteral("Yİ"));
    // The single IZLEM row logs the write-off with its slip number 8.
    QCOMPARE(scalar(db(), "SELECT BOLUM || '|' || ACIK FROM IZLEM").toString(),
             QStringLiteral("DÜŞÜM| Fiş No:8 Tar:15.06.2026 Açık:"));
}

// Each row names the list that offers the text (first or second reason), the text, and the code it
// is stored as.
void TestWriteOffSlipLogic::reasonCodes_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::newRow("worn out") << true << "Yıpranmış ve Hurdalaşmış"
                              << "Y";
    QTest::newRow("other reason") << true << "Diğer"
                                  << "D";
    QTest::newRow("destroyed") << false << "İmha Edilmek"
                               << "İ";
    // The trailing blank belongs to the text; reasonCode still gives its first letter, and
    // reasonText must give back the text with the blank.
    QTest::newRow("charged, with its blank") << false << "Sorumludan Tahsil Edilme "
                                             << "S";
}

void TestWriteOffSlipLogic::reasonCodes()
{
    QFETCH(bool, first);
    QFETCH(QString, text);
    QFETCH(QString, code);
    // reasonText looks the code up in the same list that offered the text, so a code maps back
    // only within its own list.
    const QStringList reasons = first ? WriteOffSlipLogic::firstReasons() : WriteOffSlipLogic::secondReasons();
    QVERIFY(reasons.contains(text));
    QCOMPARE(WriteOffSlipLogic::reasonCode(text), code);
    QCOMPARE(WriteOffSlipLogic::reasonText(reasons, code), text);

    // Stored as the code, read back as the code.
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    takeLots(w, {7});
    // First-list codes go to DUSNED and second-list codes to DUSDUR.
    w.details.insert(first ? "DUSNED" : "DUSDUR", code);
    QVERIFY(w.save());
    WriteOffSlipLogic again(m_ws->session);
    // prepare with 1 and the saved KAYNO reopens the slip, so the code read back comes from the
    // stored details row.
    QVERIFY(!again.prepare(1, w.header().kayno()));
    QCOMPARE(again.details.value(first ? "DUSNED" : "DUSDUR").toString(), code);
}

void TestWriteOffSlipLogic::lotKeepsItsRegistryNumber()
{
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    takeLots(w, {6});
    const SlipLine& line = w.lines().at(0);
    // A taken lot starts with sicil and esicil both equal to the registry number from the stock
    // list.
    QCOMPARE(line.sicil, 6);
    QCOMPARE(line.esicil, 6);
    // VAT of 200 is 20 percent of the computer's price of 1000.
    QCOMPARE(line.kdv, Currency::fromInt(200));
    // Typing a registry number changes only sicil; esicil keeps the number the lot came with, and
    // registryText is built from esicil.
    QVERIFY(w.typeRegistry(0, 61));
    QCOMPARE(w.lines().at(0).sicil, 61);
    QCOMPARE(w.lines().at(0).esicil, 6);
    // Code, the year of the entry's document, and the number the lot came with.
    QCOMPARE(w.registryText(0), QStringLiteral("255.02.01.01/24/6"));
}

void TestWriteOffSlipLogic::typedQuantity_data()
{
    QTest::addColumn<bool>("otherWriteOff");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("vat");
    // Two computers at 1.000; the slip's line holds one of them.
    QTest::newRow("the other one") << false << 1.0 << true << 200.0;
    // Two computers give VAT 2 x 200 = 400.
    QTest::newRow("both") << false << 2.0 << true << 400.0;
    QTest::newRow("more than there are") << false << 3.0 << false << 200.0;
    // The saved write-off of number 5 counts as taken, leaving only one, so 2 is refused.
    QTest::newRow("another write-off took one") << true << 2.0 << false << 200.0;
}

void TestWriteOffSlipLogic::typedQuantity()
{
    QFETCH(bool, otherWriteOff);
    QFETCH(double, quantity);
    QFETCH(bool, taken);
    QFETCH(double, vat);
    // The earlier write-off takes number 5, one of the two computers, before this slip takes 6.
    if (otherWriteOff) {
        WriteOffSlipLogic first(m_ws->session);
        QVERIFY(!first.prepare(0));
        takeLots(first, {5});
        QVERIFY(first.save());
    }
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    takeLots(w, {6});
    // typeQuantity returns whether the typed quantity was accepted; a refusal leaves the line at
    // 1.
    QCOMPARE(w.typeQuantity(0, Currency::fromDouble(quantity)), taken);
    QCOMPARE(w.lines().at(0).miktar, Currency::fromDouble(taken ? quantity : 1.0));
    QCOMPARE(w.lines().at(0).kdv, Currency::fromDouble(vat));
    // The general total follows the quantity: 2 computers give 2 x 1200 = 2400, a refusal keeps
    // 1200.
    QCOMPARE(w.store().totals.general, Currency::fromDouble(taken ? quantity * 1200 : 1200));
    QCOMPARE(m_ws->messages.shown,
             taken ? QStringList{}
                   : QStringList{QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...")});
}

void TestWriteOffSlipLogic::secondWriteOffOfOneNumberRefused_data()
{
    QTest::addColumn<QList<int>>("earlier"); // registry numbers of a saved write-off
    QTest::addColumn<QList<int>>("lots");    // taken by the new one
    QTest::addColumn<QString>("refusal");
    QTest::newRow("another number") << QList<int>{5} << QList<int>{6} << QString();
    QTest::newRow("the same number again")
        << QList<int>{5} << QList<int>{6, 5}
        << QStringLiteral("DİKKAT! 5 Sicil Numaralı Taşınır Başka Bir Fişle Kayıttan Düşülmüş ya da Devredilmiş.");
    // A number repeated on the unsaved slip itself is refused with the same message as one written
    // off by a saved slip.
    QTest::newRow("one number twice on one slip")
        << QList<int>{} << QList<int>{7, 7}
        << QStringLiteral("DİKKAT! 7 Sicil Numaralı Taşınır Başka Bir Fişle Kayıttan Düşülmüş ya da Devredilmiş.");
}

void TestWriteOffSlipLogic::secondWriteOffOfOneNumberRefused()
{
    QFETCH(QList<int>, earlier);
    QFETCH(QList<int>, lots);
    QFETCH(QString, refusal);
    if (!earlier.isEmpty()) {
        WriteOffSlipLogic first(m_ws->session);
        QVERIFY(!first.prepare(0));
        takeLots(first, earlier);
        QVERIFY(first.save());
    }
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    takeLots(w, lots);
    // save returns false on a refusal, and the only message shown is the refusal text.
    QCOMPARE(w.save(), refusal.isEmpty());
    QCOMPARE(m_ws->messages.shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // A refused save leaves no TISLEM row under the header's KAYNO; an accepted one leaves exactly
    // one.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM WHERE KAYNO = ?", {w.header().kayno()}).toInt(),
             refusal.isEmpty() ? 1 : 0);
}

void TestWriteOffSlipLogic::proposalBeforeSavingListsTheWindowsLines_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("freeLine");
    QTest::addColumn<int>("markedLine"); // of the five reasons
    // With Y the free line prints as a dotted blank and the first box is marked.
    QTest::newRow("worn out") << "Y"
                              << "........................nedeniyle," << 0;
    // With D the text from DUSACK1 is printed and the fifth box is marked.
    QTest::newRow("other: the free text") << "D"
                                          << "SELDE ISLANDIĞINDAN" << 4;
}

void TestWriteOffSlipLogic::proposalBeforeSavingListsTheWindowsLines()
{
    QFETCH(QString, reason);
    QFETCH(QString, freeLine);
    QFETCH(int, markedLine);
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    takeLots(w, {5, 7});
    // The second line's new quantity is still in the window only.
    w.lines()[1].miktar = Currency::fromInt(1);
    w.details.insert("DUSNED", reason);
    // DUSACK1 holds the free text; per the data rows it appears on the page only when the reason
    // is D.
    w.details.insert("DUSACK1", "SELDE ISLANDIĞINDAN");
    w.details.insert("KBAS", "HASAN BAŞKAN");
    ScriptedReportOutput output;
    output.answers << 2;
    // With the session's oniz set to "E" the page is expected in output.previewed, exactly one
    // model of one page.
    m_ws->session.tanim.oniz = QStringLiteral("E");
    QVERIFY(w.printProposal(output));
    QCOMPARE(output.previewed.size(), 1);
    const PageModel& model = output.previewed.first();
    QCOMPARE(model.pageCount(), 1);
    const QStringList texts = model.texts(0);
    // The total 1.450,00 is the computer's 1000 + 200 VAT plus the flag's 250, written with
    // Turkish separators.
    for (const QString& t :
         {"255.02.01.01/24/5", "255.01.02.01/24/7", "Bilgisayarlar ve Ekipmanları", "1.000,00", "250,00",
          "Adı Soyadı : HASAN BAŞKAN", "2 kalem ve 1.450,00 TL. tutardan oluşan taşınırların;"})
        QVERIFY2(texts.contains(t), qPrintable(t + " in " + texts.join('|')));
    QVERIFY2(texts.contains(freeLine), qPrintable(texts.join('|')));
    // The five boxes, in order: only the chosen one is marked.
    QStringList boxes;
    // The boxes are the summary-band items exactly 5 mm wide that have a border.
    for (const PageItem& item : model.items(0, ReportBand::Type::Summary))
        if (qFuzzyCompare(item.rectMm.width(), 5.0) && item.borders != ReportElement::NoBorder)
            boxes << item.text;
    QCOMPARE(boxes.size(), 9); // five reasons, four ways of disposal
    for (int i = 0; i < 5; ++i)
        QCOMPARE(boxes.at(i), i == markedLine ? QStringLiteral("X") : QString());
    // The sixth box is the first way of disposal; it is marked although DUSDUR was never set.
    QCOMPARE(boxes.at(5), QStringLiteral("X")); // "İ" by default
    // PageFit::faults lists the layout problems it finds on the model; an empty list means the
    // page passes.
    const QStringList faults = PageFit::faults(model);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // Nothing was stored.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM WHERE TUR = 'K'").toInt(), 0);
    // Printing the proposal leaves the store in mode 0.
    QCOMPARE(w.store().mode(), 0);
}

void TestWriteOffSlipLogic::deletingRemovesTheDetails()
{
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    takeLots(w, {5});
    QVERIFY(w.save());
    const int kayno = w.header().kayno();
    // Deletion goes through SlipStore with an empty string as its third argument; on failure the
    // message and error text explain why.
    const SlipStore::DeleteOutcome o = SlipStore::deleteSlip(m_ws->session, kayno, QString());
    QVERIFY2(o.deleted, qPrintable(o.message + o.error.text()));
    // Deletion also removes the DUSUM details row and the TASHAR rows of the slip.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM DUSUM WHERE KAYNO = ?", {kayno}).toInt(), 0);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TASHAR WHERE KAYNO = ?", {kayno}).toInt(), 0);
    // The number is free again for the next write-off.
    WriteOffSlipLogic again(m_ws->session);
    QVERIFY(!again.prepare(0));
    // Number 5 would be refused if the deleted write-off still counted as taken.
    takeLots(again, {5});
    QVERIFY(again.save());
}

QTEST_MAIN(TestWriteOffSlipLogic)
#include "tst_writeoffsliplogic.moc"
