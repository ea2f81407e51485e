// The entry slip finder of the exit slip (which entry slips it offers, per unit and for all
// units) and the entry slip viewer of the registry list.
#include "slipfixture.h"
#include "slips/entryslipdetail.h"
#include "slips/entryslipfinderlogic.h"
#include "slips/slipstore.h"
#include "support/testenvironment.h"

namespace {

// Header and lines of a slip written straight into the tables.
void addSlip(QSqlDatabase db, int kayno, int fisno, const QString& tur, const QString& bkod, const QDate& tarih,
             const QStringList& codes, const QVariant& ilgno = {})
{
    // When no ILGNO is given, a null of integer type is bound, so the column is stored as NULL.
    QVERIFY(
        !Query::run(db,
                    QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, BKOD, AKOD, TARIH, CESKOD, KURKOD, "
                                   "MKOD, TUTAR, ILGNO) VALUES (?, ?, ?, ?, '01', ?, 1, 1, '01', 10, ?)"),
                    {kayno, fisno, tur, bkod, tarih, ilgno.isValid() ? ilgno : QVariant(QMetaType(QMetaType::Int))}));
    // Line numbers start just above kayno times ten, so slip 107 gets 1071, 1072 and 1073 and no
    // two seeded slips share one.
    int harno = kayno * 10;
    for (const QString& code : codes)
        QVERIFY(!Query::run(db,
                            QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, MIKTAR, BFIYAT) "
                                           "VALUES (?, ?, ?, 1, 10)"),
                            {kayno, ++harno, code}));
}

// Keeps the rows' order, so a comparison checks both which slips are offered and in what order.
QList<int> fisnos(const EntrySlipFinderLogic& finder)
{
    QList<int> list;
    for (const EntrySlipFinderLogic::Row& r : finder.rows())
        list << r.fisno;
    return list;
}

// A consumable and a durable code; slip 102, whose only line is durable, is never among the
// offered slips.
const QString kPen = QStringLiteral("150.01.01.04");
const QString kDesk = QStringLiteral("255.01.01.01.01");

} // namespace

class TestEntrySlipFinderLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void offeredSlips_data();
    void offeredSlips();
    void deletingTheExitSlipOffersItsEntryAgain();
    void detailOfAnEntrySlip();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestEntrySlipFinderLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    QSqlDatabase db = m_db->db();
    seedSlipReferences(db);
    const QDate day(2026, 3, 2);
    // For unit 01 only 101 and 107 should be offered: 102 has only a durable line, 103 is of unit
    // 02, 104 lies in 2025, and 105 is named by exit slip 106.
    addSlip(db, 101, 1, "G", "01", day, {kPen});
    addSlip(db, 102, 2, "G", "01", day, {kDesk});                // durables only
    addSlip(db, 103, 3, "G", "02", day, {kPen});                 // another unit
    addSlip(db, 104, 4, "G", "01", QDate(2025, 12, 30), {kPen}); // another year
    addSlip(db, 105, 5, "G", "01", day, {kPen});                 // taken over by the exit slip 106
    // Its ILGNO of 105 is what keeps entry 105 out of the finder until this exit slip is deleted.
    addSlip(db, 106, 1, "Ç", "01", day, {kPen}, 105);
    addSlip(db, 107, 6, "G", "01", day, {kPen, kPen, kDesk}); // several consumable lines
    // The seeding connection is closed before the workstation connects through its own data
    // module.
    m_db->close();
    m_ws = std::make_unique<Workstation>();
    QVERIFY(m_ws->connect(*m_db));
}

void TestEntrySlipFinderLogic::cleanup()
{
    // The workstation is dropped first, as its data module is connected to the database that m_db
    // owns.
    m_ws.reset();
    m_db.reset();
}

void TestEntrySlipFinderLogic::offeredSlips_data()
{
    QTest::addColumn<QString>("restriction");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("locked");
    // Restriction "0" lets the user widen to all units, which adds slip 3 of unit 02; a user bound
    // to "01" who asks for all units still gets only 1 and 6, and allLocked reports the lock.
    QTest::newRow("the exit slip's unit") << "0" << false << QList<int>{1, 6} << false;
    QTest::newRow("all units") << "0" << true << QList<int>{1, 3, 6} << false;
    QTest::newRow("unit-bound user cannot widen") << "01" << true << QList<int>{1, 6} << true;
}

void TestEntrySlipFinderLogic::offeredSlips()
{
    QFETCH(QString, restriction);
    QFETCH(bool, all);
    QFETCH(QList<int>, expected);
    QFETCH(bool, locked);
    m_ws->session.user.unitRestriction = restriction;
    EntrySlipFinderLogic finder(m_ws->session);
    // The finder opens on the given unit with all() off, whatever setAll asks afterwards.
    QVERIFY(!finder.open(QStringLiteral("01")));
    QVERIFY(!finder.all());
    QCOMPARE(finder.allLocked(), locked);
    QVERIFY(!finder.setAll(all));
    QCOMPARE(fisnos(finder), expected);
    // Row 0 is entry 101 in every case; its firm name follows from KURKOD 1 and its unit name from
    // unit 01 of the seeded references.
    QCOMPARE(finder.kaynoOf(0), 101);
    QCOMPARE(finder.rows().first().firma, QStringLiteral("ÖRNEK TİCARET"));
    QCOMPARE(finder.rows().first().birim, QStringLiteral("MALİ HİZMETLER"));
}

void TestEntrySlipFinderLogic::deletingTheExitSlipOffersItsEntryAgain()
{
    EntrySlipFinderLogic finder(m_ws->session);
    QVERIFY(!finder.open(QStringLiteral("01")));
    QCOMPARE(fisnos(finder), (QList<int>{1, 6}));
    // Deleting exit slip 106 frees entry 105; search() reruns the query, after which 5 appears in
    // slip-number order between 1 and 6.
    const SlipStore::DeleteOutcome deleted = SlipStore::deleteSlip(m_ws->session, 106, QString());
    QVERIFY(deleted.deleted);
    QVERIFY(!finder.search());
    QCOMPARE(fisnos(finder), (QList<int>{1, 5, 6}));
}

void TestEntrySlipFinderLogic::detailOfAnEntrySlip()
{
    QSqlDatabase db = m_ws->dm.mainConnection();
    // The seeded slip carries none of these header fields, so they are filled here before the
    // detail is read.
    QVERIFY(!Query::run(db,
                        QStringLiteral("UPDATE TISLEM SET MKSAY = '2026/7', BELTAR = ?, TKADSOY = 'KEMAL KONTROL', "
                                       "ACIK = 'Kırtasiye alımı' WHERE KAYNO = 101"),
                        {QDate(2026, 2, 27)}));
    // Fields are looked up by caption, and every caption begins with a space.
    QList<EntrySlipDetail::Field> fields;
    QVERIFY(!EntrySlipDetail::read(db, 101, &fields));
    QHash<QString, QString> shown;
    for (const EntrySlipDetail::Field& f : fields)
        shown.insert(f.caption, f.value);
    QCOMPARE(shown.value(" Fiş Numarası"), QStringLiteral("1"));
    QCOMPARE(shown.value(" Fiş Tarihi"), QStringLiteral("02.03.2026"));
    QCOMPARE(shown.value(" İşlem Çeşidi"), QStringLiteral("Satın Alma"));
    QCOMPARE(shown.value(" Muayene K. Belge Say."), QStringLiteral("2026/7"));
    QCOMPARE(shown.value(" Dayandığı Belge Tarihi"), QStringLiteral("27.02.2026"));
    QCOMPARE(shown.value(" Nereden Geldiği"), QStringLiteral("ÖRNEK TİCARET"));
    QCOMPARE(shown.value(" Geldiği Yer Adresi"), QStringLiteral("ATATÜRK CAD. 1"));
    // The city is not a header column; it is looked up through the firm's province code.
    QCOMPARE(shown.value(" Şehir"), QStringLiteral("ANKARA"));
    QCOMPARE(shown.value(" Harcama Birimi"), QStringLiteral("MALİ HİZMETLER"));
    QCOMPARE(shown.value(" Ambar"), QStringLiteral("MERKEZ AMBARI"));
    // Shows the slip's MKOD and a name joined by " / "; with MKOD "01" the name equals unit 01's
    // name.
    QCOMPARE(shown.value(" Muhasebe Kodu / Adı"), QStringLiteral("01 / MALİ HİZMETLER"));
    QCOMPARE(shown.value(" Açıklama"), QStringLiteral("Kırtasiye alımı"));
    // An unknown record number shows the captions with nothing under them.
    QVERIFY(!EntrySlipDetail::read(db, 999, &fields));
    // A missing slip is no error: read() returns as many fields as emptyFields(), each with an
    // empty value.
    QCOMPARE(fields.size(), EntrySlipDetail::emptyFields().size());
    QCOMPARE(fields.first().value, QString());
}

QTEST_GUILESS_MAIN(TestEntrySlipFinderLogic)
#include "tst_entryslipfinderlogic.moc"
