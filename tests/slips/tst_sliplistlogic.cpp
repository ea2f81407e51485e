// The slip list: what it lists and how its counterpart reads, the filters and their starting
// states, the slip-number search, deletion, export and printout of what is shown.
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/pagemodel.h"
#include "platform/report/printerdialog.h"
#include "platform/ui/messages.h"
#include "slips/sliplistlogic.h"
#include "slips/sliplistwindow.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

namespace {

const char* const kSlip =
    R"(INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, CESKOD, KURKOD, GBKOD, TUTAR, BELTAR, BELSAY)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";

} // namespace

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
    void windowExportsAndPrints();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<ScriptedMessages> m_messages;
    FixedClock m_clock{QDate(2026, 6, 15)};
    std::unique_ptr<Session> m_session;
};

void TestSlipListLogic::init()
{
    m_db = std::make_unique<TestDatabase>(QStringLiteral("2026"));
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    QSqlDatabase db = m_db->db();
    for (const char* sql : {"INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('B01', 'MALİ HİZMETLER')",
                            "INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('B02', 'KÜTÜPHANE')",
                            "INSERT INTO FIRMA (FKOD, FIRMA) VALUES (1, 'ABC LTD')"})
        QVERIFY(!Query::run(db, QString::fromUtf8(sql)));
    const QList<QVariantList> slips = {
        {1, 1, "G", QDate(2026, 3, 10), "B01", 1, 1, "", 100.0, QDate(2026, 3, 9), "F-77"},
        {2, 2, "Ç", QDate(2026, 5, 2), "B01", 10, 0, "", 50.0, QDate(), ""},
        {3, 12, "B", QDate(2026, 5, 20), "B01", 12, 0, "B02", 70.0, QDate(), ""},
        {4, 1, "G", QDate(2026, 5, 20), "B02", 8, 0, "B01", 70.0, QDate(), ""},
        {5, 1, "D", QDate(2026, 1, 1), "B01", 2, 0, "", 900.0, QDate(), ""},
        {6, 3, "G", QDate(2025, 12, 30), "B01", 1, 1, "", 5.0, QDate(), ""},
    };
    for (const QVariantList& v : slips)
        QVERIFY(!Query::run(db, QString::fromUtf8(kSlip), v));
    QVERIFY(!Query::run(db, QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, MIKTAR, BFIYAT) "
                                           "VALUES (1, 1, '150.01.01.01', 10, 10)")));
    db = QSqlDatabase();
    m_db->close();
    m_dm = std::make_unique<DataModule>();
    QVERIFY(!m_dm->connect(m_db->location()));
    m_messages = std::make_unique<ScriptedMessages>();
    m_session = std::make_unique<Session>(*m_dm, *m_messages, m_clock);
    m_session->workingYear = QStringLiteral("2026");
    m_session->tanim.izl = QStringLiteral("E");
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
    QVERIFY(!list.opening(SlipListLogic::Listing));
    QStringList seen;
    for (const auto& r : list.rows())
        seen << QStringLiteral("%1 %2 %3 %4").arg(r.fisno).arg(r.tur, r.kindText(), r.counterpart());
    QCOMPARE(seen, (QStringList{"1 G Giriş Fişi ABC LTD", "1 G Giriş Fişi MALİ HİZMETLER",
                                "2 Ç Çıkış Fişi MALİ HİZMETLER", "12 B Birime Devir KÜTÜPHANE"}));
    QCOMPARE(list.current, 3); // the cursor stands on the last row
    QCOMPARE(list.rows().first().documentText(), QStringLiteral("09.03.2026 - F-77"));
}

void TestSlipListLogic::filters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("ceskod");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QList<int>>("kaynos");
    const QString all = SlipListLogic::all();
    QTest::newRow("between units") << "Birimler Arası" << all << all << all << QList<int>{3};
    QTest::newRow("entries, with the mirror") << "Giriş Fişi" << all << all << all << QList<int>{1, 4};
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
    m_session->user.unitRestriction = QStringLiteral("B02");
    SlipListLogic list(*m_session);
    QVERIFY(!list.opening(SlipListLogic::Listing));
    QVERIFY(list.unitLocked);
    QCOMPARE(list.unit, QStringLiteral("KÜTÜPHANE"));
    QCOMPARE(list.rows().size(), 1);
    QCOMPARE(list.rows().first().kayno, 4);

    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    window.prepare(SlipListLogic::Editing);
    QVERIFY(!window.filter(3)->isEnabled());
    QCOMPARE(window.filter(3)->currentText(), QStringLiteral("KÜTÜPHANE"));
}

void TestSlipListLogic::monthStartsAndSearch()
{
    SlipListLogic list(*m_session);
    QVERIFY(!list.opening(SlipListLogic::Editing));
    QCOMPARE(list.month, 6); // first opening: this month (the workstation's clock stands in June)
    list.month = 3;
    QVERIFY(!list.opening(SlipListLogic::Editing));
    QCOMPARE(list.month, 3); // kept across openings in editing mode
    QVERIFY(!list.opening(SlipListLogic::Listing));
    QCOMPARE(list.month, 0);

    list.month = 3;
    QVERIFY(!list.refresh());
    QVERIFY(list.findSlipNumber(QStringLiteral("12")));
    QCOMPARE(list.month, 5);
    QCOMPARE(list.currentRow()->kayno, 3);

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
    QVERIFY(list.moveTo(1));
    m_messages->answers = {Messages::Answer::No};
    QVERIFY(!list.deleteCurrent());
    QCOMPARE(list.rows().size(), 4);
    QVERIFY(list.moveTo(1));
    m_messages->answers = {Messages::Answer::Yes};
    QVERIFY(list.deleteCurrent());
    QCOMPARE(list.rows().size(), 3);
    QSqlDatabase db = m_dm->mainConnection();
    QCOMPARE(Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE KAYNO = 1")).toInt(), 0);
    QCOMPARE(
        Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM IZLEM WHERE TUR = 'S' AND BOLUM = 'T.İŞLEM'")).toInt(),
        1);
}

void TestSlipListLogic::windowExportsAndPrints()
{
    ScriptedPrinterDialog printer;
    SlipListWindow window(*m_session, printer);
    window.prepare(SlipListLogic::Listing);
    QVERIFY(window.commandButton(QStringLiteral("F7-Yazdır"))->isVisibleTo(&window));
    QVERIFY(!window.commandButton(QStringLiteral("F10-Sil"))->isVisibleTo(&window));
    QCOMPARE(window.model()->rowCount(), 4);
    QCOMPARE(window.model()->text(3, 6), QStringLiteral("70,00"));

    QString written;
    window.exportOpener = [&written](const QString& path) {
        written = path;
        return true;
    };
    QCOMPARE(window.exportList().outcome, GridExport::Outcome::Opened);
    XlsxReader book;
    QVERIFY2(book.load(written), qPrintable(book.error()));
    QCOMPARE(book.cell(QStringLiteral("A2")).value,
             QStringLiteral("                           TAŞINIR MAL HAREKETLERİ "));
    QCOMPARE(book.cell(QStringLiteral("G6")).value, QStringLiteral("Fiş Tutarı"));
    QVERIFY(book.cell(QStringLiteral("G7")).isNumber());
    QCOMPARE(book.cell(QStringLiteral("G7")).number(), 100.0);
    QCOMPARE(book.cell(QStringLiteral("G12")).formula, QStringLiteral("SUM(G7:G11)"));
    QVERIFY(book.cell(QStringLiteral("A7")).isText());
    QFile::remove(written);

    const PageModel page = window.logic().printout();
    QCOMPARE(page.pageCount(), 1);
    const QStringList texts = page.texts(0);
    QVERIFY(texts.contains(QStringLiteral("TAŞINIR HAREKETLERİ LİSTESİ")));
    QVERIFY(texts.contains(QStringLiteral("Birime Devir")));
    QVERIFY(texts.contains(QStringLiteral("290,00"))); // the sum of what is shown
}

QTEST_MAIN(TestSlipListLogic)
#include "tst_sliplistlogic.moc"
