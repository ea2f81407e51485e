// The slip list's logic: what it lists and how its counterpart reads, the filters and their
// starting states, the slip-number search, deletion and the printout of what is shown.
#include "platform/db/query.h"
#include "platform/report/pagefit.h"
#include "platform/report/pagemodel.h"
#include "sliplistfixture.h"
#include "slips/sliplistlogic.h"
#include "slips/sliplistprintout.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

class TestSlipListLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void listsTheYearWithCounterparts();
    void filters_data();
    void filters();
    void restrictedUserSeesOwnUnit();
    void monthStartsAndSearch();
    void deletion();
    void printoutOfWhatIsShown();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<Session> m_session;
};

void TestSlipListLogic::init()
{
    openSlipList(m_db, m_dm, m_messages, m_session);
}

void TestSlipListLogic::cleanup()
{
    m_session.reset();
    m_dm.reset();
    m_db.reset();
}

void TestSlipListLogic::listsTheYearWithCounterparts()
{
    SlipListLogic list(*m_session);
    // opening returns something that tests false on success, so every call is wrapped in a negated
    // QVERIFY; refresh, openNew, openExisting, recomputeTotals and cancel follow the same rule in
    // these tests.
    QVERIFY(!list.opening(SlipListLogic::Listing));
    QStringList seen;
    // One "fisno tur kind counterpart" string per row, so that both the order and the contents of
    // rows() are checked in a single comparison.
    for (const auto& r : list.rows())
        seen << QStringLiteral("%1 %2 %3 %4").arg(r.fisno).arg(r.tur, r.kindText(), r.counterpart());
    // Two rows share slip number 1 and the kind G, and only their counterparts tell them apart;
    // the fourth row is of kind B, unit KÜTÜPHANE.
    QCOMPARE(seen, (QStringList{"1 G Giriş Fişi ABC LTD", "1 G Giriş Fişi MALİ HİZMETLER",
                                "2 Ç Çıkış Fişi MALİ HİZMETLER", "12 B Birime Devir KÜTÜPHANE"}));
    // current is an index into rows(), not a record number: with four rows, the last row is 3.
    QCOMPARE(list.current, 3); // the cursor stands on the last row
    // documentText joins the document date and the document number with " - ".
    QCOMPARE(list.rows().first().documentText(), QStringLiteral("09.03.2026 - F-77"));
}

// Each row sets the four filters; SlipListLogic::all() leaves a filter open, and kaynos lists the
// expected record numbers in the order of rows().
void TestSlipListLogic::filters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ceskod");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QList<int>>("kaynos");
    const QString all = SlipListLogic::all();
    QTest::newRow("between units") << "Birimler Arası" << all << all << all << QList<int>{3};
    // Record 4 is the B row of the listing test (unit KÜTÜPHANE), yet the entry-slip filter
    // returns it next to record 1.
    QTest::newRow("entries, with the mirror") << "Giriş Fişi" << all << all << all << QList<int>{1, 4};
    // The kind-of-transaction filter is matched by its text here, although Row::ceskod holds a
    // number.
    QTest::newRow("kind of transaction") << all << "Birimden Devir Alma" << all << all << QList<int>{4};
    QTest::newRow("unit") << all << all << "KÜTÜPHANE" << all << QList<int>{4};
    QTest::newRow("firm") << all << all << all << "ABC LTD" << QList<int>{1};
}

void TestSlipListLogic::filters()
{
    QFETCH(QString, kind);
    QFETCH(QString, ceskod);
    QFETCH(QString, unit);
    QFETCH(QString, firm);
    QFETCH(QList<int>, kaynos);
    SlipListLogic list(*m_session);
    QVERIFY(!list.opening(SlipListLogic::Listing));
    // The filters are plain fields and take effect only on the next refresh, which rebuilds
    // rows().
    list.kind = kind;
    list.ceskod = ceskod;
    list.unit = unit;
    list.firm = firm;
    QVERIFY(!list.refresh());
    QList<int> found;
    for (const auto& r : list.rows())
        found << r.kayno;
    QCOMPARE(found, kaynos);
}

void TestSlipListLogic::restrictedUserSeesOwnUnit()
{
    // B02 is the unit code that the list resolves to the name KÜTÜPHANE.
    m_session->user.unitRestriction = QStringLiteral("B02");
    SlipListLogic list(*m_session);
    QVERIFY(!list.opening(SlipListLogic::Listing));
    // With a restriction set, opening locks the unit filter, shows that unit's name and keeps only
    // record 4.
    QVERIFY(list.unitLocked);
    QCOMPARE(list.unit, QStringLiteral("KÜTÜPHANE"));
    QCOMPARE(list.rows().size(), 1);
    QCOMPARE(list.rows().first().kayno, 4);
}

void TestSlipListLogic::monthStartsAndSearch()
{
    SlipListLogic list(*m_session);
    QVERIFY(!list.opening(SlipListLogic::Editing));
    // The first Editing opening takes the month from the clock, which the test environment sets to
    // June.
    QCOMPARE(list.month, 6); // first opening: this month (the workstation's clock stands in June)
    list.month = 3;
    QVERIFY(!list.opening(SlipListLogic::Editing));
    QCOMPARE(list.month, 3); // kept across openings in editing mode
    QVERIFY(!list.opening(SlipListLogic::Listing));
    // A Listing opening resets the month to 0, the position that covers all months (the window's
    // month filter shows "Tümü" at index 0).
    QCOMPARE(list.month, 0);

    list.month = 3;
    QVERIFY(!list.refresh());
    // Starting from March, the search finds slip 12 in month 5 (record 3), switches the month
    // filter there and puts the cursor on it.
    QVERIFY(list.findSlipNumber(QStringLiteral("12")));
    QCOMPARE(list.month, 5);
    QCOMPARE(list.currentRow()->kayno, 3);

    // Input with a non-digit returns false and shows exactly one message.
    QVERIFY(!list.findSlipNumber(QStringLiteral("12a")));
    QCOMPARE(m_messages->shown, QStringList{"HATALI GİRİŞ"});
    // A number that is nowhere leaves the month alone.
    QVERIFY(!list.findSlipNumber(QStringLiteral("99")));
    QCOMPARE(list.month, 0);
}

void TestSlipListLogic::deletion()
{
    SlipListLogic list(*m_session);
    QVERIFY(!list.opening(SlipListLogic::Listing));
    // moveTo takes a record number (kayno), not a row index, and returns whether that record is
    // among the rows.
    QVERIFY(list.moveTo(1));
    // answers is the scripted reply to the confirmation; No leaves all four rows in place.
    m_messages->answers = {Messages::Answer::No};
    QVERIFY(!list.deleteCurrent());
    QCOMPARE(list.rows().size(), 4);
    QVERIFY(list.moveTo(1));
    m_messages->answers = {Messages::Answer::Yes};
    QVERIFY(list.deleteCurrent());
    QCOMPARE(list.rows().size(), 3);
    QSqlDatabase db = m_dm->mainConnection();
    // The deletion also removes the record's lines from TASHAR and writes exactly one IZLEM row of
    // type S for the section "T.İŞLEM".
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE KAYNO = 1")).toInt(), 0);
    QCOMPARE(
        Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM IZLEM WHERE TUR = 'S' AND BOLUM = 'T.İŞLEM'")).toInt(),
        1);
}

void TestSlipListLogic::printoutOfWhatIsShown()
{
    SlipListLogic list(*m_session);
    QVERIFY(!list.opening(SlipListLogic::Listing));
    // printout renders the rows that the list currently shows, with their total.
    const PageModel page = list.printout();
    QCOMPARE(page.pageCount(), 1);
    const QStringList texts = page.texts(0);
    QVERIFY(texts.contains(QStringLiteral("TAŞINIR HAREKETLERİ LİSTESİ")));
    QVERIFY(texts.contains(QStringLiteral("Birime Devir")));
    QVERIFY(texts.contains(QStringLiteral("290,00"))); // the sum of what is shown

    // The widest values the columns can hold fit their boxes.
    SlipListLogic::Row wide;
    // Each column gets its widest value: six-digit numbers, a full date, a 20-character kind, long
    // document and firm texts, and an amount with ten integer digits.
    wide.kayno = wide.fisno = 999999;
    wide.tarih = wide.beltar = QDate(2026, 12, 30);
    wide.tur = QStringLiteral("G");
    wide.ceskod = 1;
    wide.cesit = QStringLiteral("ÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇÇ");
    wide.belsay = QStringLiteral("FTR-2026-0001234567");
    wide.firma = QStringLiteral("ÖZGÜVEN BÜRO MAKİNELERİ KIRTASİYE İNŞAAT SAN. TİC.");
    wide.tutar = Currency::fromDouble(9999999999.99);
    // Two identical rows make the total twice the widest amount, 19999999999,98, so the sum box is
    // tested at its widest too.
    const PageModel widePage = SlipListPrintout::render({wide, wide});
    // faults lists every text that overflows its box; when it is not empty, they are printed with
    // the failure.
    const QStringList faults = PageFit::faults(widePage);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSlipListLogic)
#include "tst_sliplistlogic.moc"
