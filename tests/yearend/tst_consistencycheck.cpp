// The file check: the generators set to the data, what breaks the books listed in the memo and by
// the command with its exit code, the VAT of lines without one, and the reset refused while
// another workstation is connected.
#include "cli/clicommands.h"
#include "platform/db/generators.h"
#include "reports/stockfixture.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"
#include "yearend/consistencycheck.h"
#include "yearend/consistencycheckwindow.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace {

// Sixty-five dashes frame every list in the memo and the log; the tests compare whole lines
// against it, so its width must match the check's output exactly.
const QString kSeparator = QString(65, QLatin1Char('-'));
// Account code used by most lines here; in the createVat rows it stands for a line that carries
// its own rate.
const QString kDesk = QStringLiteral("255.01.01.01.01");

} // namespace

// Each test slot gets a fresh database, workstation, stock fixture and check window from init and
// loses them in cleanup, so no data leaks from one test into the next.
class TestConsistencyCheck : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before init is called for the first test.
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void emptyDatabaseSetsGeneratorsToZeroAndListsOnlyTheRegistryHeading();
    void registryNumberTwiceInOneUnitIsListedInTwoUnitsNot();
    void custodyNumberGeneratorCountsOnlyTheWorkingYear();
    void createVat_data();
    void createVat();
    void vatCommandsAreTheServiceUsersOnly();
    void resetRefusedWhileAnotherWorkstationIsConnected();
    void commandExitsOneWhenACheckFoundSomething();

private:
    // Splitting keeps empty parts, so an empty memo gives one empty string rather than an empty
    // list; that is why the refusal test checks toPlainText().isEmpty() instead.
    QStringList memo() const { return m_window->memo()->toPlainText().split(QLatin1Char('\n')); }
    // Reads a single value back through the workstation's main connection, the same connection the
    // fixture writes with.
    QVariant value(const QString& sql, const QVariantList& values = {}) const
    {
        return Query::scalar(m_ws->dm.mainConnection(), sql, values);
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
    std::unique_ptr<StockFixture> m_fx;
    std::unique_ptr<ConsistencyCheckWindow> m_window;
};

// The workstation is opened first because the fixture takes its main connection and the window
// takes its session.
void TestConsistencyCheck::init()
{
    openSlipWorkstation(m_db, m_ws);
    m_fx = std::make_unique<StockFixture>(m_ws->dm.mainConnection());
    m_window = std::make_unique<ConsistencyCheckWindow>(m_ws->session);
}

// Resets in reverse order of creation: the window and fixture before the workstation whose
// connection and session they hold, and the workstation before the database it is connected to.
void TestConsistencyCheck::cleanup()
{
    m_window.reset();
    m_fx.reset();
    m_ws.reset();
    m_db.reset();
}

// Generators start non-zero and GECFIS holds a row, so the run must reset both; with no stock data
// the only list printed is the duplicate-registry heading with no rows under it.
void TestConsistencyCheck::emptyDatabaseSetsGeneratorsToZeroAndListsOnlyTheRegistryHeading()
{
    QSqlDatabase db = m_ws->dm.mainConnection();
    QVERIFY(Generators::set(db, QStringLiteral("GEN_TKAYNO"), 40));
    QVERIFY(Generators::set(db, QStringLiteral("GEN_ZHARNO"), 7));
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO GECFIS (USRNO, HARNO) VALUES (1, 1)")));
    // The window asks before touching the generators; a queued Yes lets the reset go ahead.
    m_ws->messages.answers = {Messages::Answer::Yes};
    m_window->generalCheck();

    QCOMPARE(memo(), (QStringList{QStringLiteral("Generatörler Güncellendi"), kSeparator,
                                  QStringLiteral("DİKKAT! Taşınır Hareket Tablosu SICIL alanında tekrarlanan kayıtlar "
                                                 "Listesi."),
                                  QStringLiteral("Birimi               Sicil No          Tarihi     Fiş No"),
                                  kSeparator, QStringLiteral("Kontrol İşlemi Sona Erdi..")}));
    // value_or(-1) makes a missing generator fail the comparison instead of passing as 0.
    for (const char* g : {"GEN_TKAYNO", "GEN_TFISNO", "GEN_THARNO", "GEN_SICIL", "GEN_ZKAYNO", "GEN_ZFISNO",
                          "GEN_ZHARNO", "GEN_BDKOD", "GEN_SKOD", "GEN_ISKAYNO", "GEN_ISHARNO"})
        QCOMPARE(Generators::current(db, QString::fromLatin1(g)).value_or(-1), 0);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM GECFIS")).toInt(), 0);
    QCOMPARE(m_window->progress()->value(), 36);
}

// Registry 7 appears once in unit 01 and once in unit 02, so it is not listed. Registry 9 appears
// twice in unit 01, across two years, so both rows are listed oldest date first: the 2025 row
// carries slip 4 and the 2026 row slip 3, in the order the fixture made the moves.
void TestConsistencyCheck::registryNumberTwiceInOneUnitIsListedInTwoUnitsNot()
{
    StockFixture::Line desk{kDesk, 1, 100};
    desk.registry = 7;
    m_fx->move(QStringLiteral("G"), QStringLiteral("01"), desk, QDate(2026, 3, 10));
    m_fx->move(QStringLiteral("G"), QStringLiteral("02"), desk, QDate(2026, 3, 11)); // another unit: fine
    desk.registry = 9;
    m_fx->move(QStringLiteral("G"), QStringLiteral("01"), desk, QDate(2026, 3, 12));
    m_fx->move(QStringLiteral("D"), QStringLiteral("01"), desk, QDate(2025, 5, 2));
    QVERIFY2(m_fx->error.isEmpty(), qPrintable(m_fx->error));

    int found = 0;
    QStringList log;
    // The check writes each log line through this callback, so the test collects the output
    // without a window.
    ConsistencyCheck check(m_ws->session, [&](const QString& line) { log << line; });
    // found counts what the run turned up; the test only asks for at least one finding, not an
    // exact number.
    QVERIFY(check.generalCheck(false, &found));
    // The line after the heading is the separator, so the data rows start two lines below it.
    const int at = int(log.indexOf(QStringLiteral("Birimi               Sicil No          Tarihi     Fiş No")));
    // Greater than zero also rules out -1 (heading not found) and requires at least one line
    // before the heading.
    QVERIFY(at > 0);
    QCOMPARE(log.mid(at + 2, 3),
             (QStringList{QStringLiteral("MALİ HİZMETLER         9            02.05.2025   4         "),
                          QStringLiteral("MALİ HİZMETLER         9            12.03.2026   3         "), kSeparator}));
    QVERIFY(found >= 1);
}

// The custody records hold slip numbers 12 (2026) and 40 (2025). After the run, GEN_ZFISNO is
// expected at 12, so the 2025 record's 40 is ignored. GEN_ZKAYNO is expected at 2, the highest
// record number across both years.
void TestConsistencyCheck::custodyNumberGeneratorCountsOnlyTheWorkingYear()
{
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO ZIMMET (KAYNO, FISNO, TUR, TARIH, BKOD, DUR) VALUES "
                                      "(1, 12, 'D', '2026-04-01', '01', 'Z')")));
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO ZIMMET (KAYNO, FISNO, TUR, TARIH, BKOD, DUR) VALUES "
                                      "(2, 40, 'D', '2025-11-01', '01', 'Z')")));
    ConsistencyCheck check(m_ws->session, [](const QString&) {});
    QVERIFY(check.generalCheck(true));
    QSqlDatabase db = m_ws->dm.mainConnection();
    QCOMPARE(Generators::current(db, QStringLiteral("GEN_ZFISNO")).value_or(-1), 12);
    QCOMPARE(Generators::current(db, QStringLiteral("GEN_ZKAYNO")).value_or(-1), 2);
}

// Every row moves 3 units at 10.00 less a 2.00 discount, so the net is 28.00: 18% gives 5.04 and
// 8% gives 2.24.
void TestConsistencyCheck::createVat_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("rate");   // KDVOR of the line
    QTest::addColumn<double>("stored"); // KDV of the line
    QTest::addColumn<bool>("ratedOnly");
    QTest::addColumn<double>("vat");
    QTest::addColumn<double>("newRate");
    QTest::addColumn<QString>("logged");
    // 3 × 10.00 − 2.00 = 28.00 net.
    QTest::newRow("own rate") << kDesk << 18.0 << 0.0 << false << 5.04 << 18.0 << QString();
    QTest::newRow("rate of the nearest rated parent")
        << "253.02.01.01" << 0.0 << 0.0 << false << 2.24 << 8.0 << QString();
    QTest::newRow("no rated parent: 18") << "254.01.01.01" << 0.0 << 0.0 << false << 5.04 << 18.0
                                         << "254.01.01.01 Tanımı Hesap Planında Bulunamadı ";
    // A stored VAT that is not zero is left as it is, even though the rate would give 5.04.
    QTest::newRow("a VAT already there is kept") << kDesk << 18.0 << 1.5 << false << 1.5 << 18.0 << QString();
    // With ratedOnly set, a line without its own rate is not computed: VAT and rate stay 0 and
    // only the message is logged.
    QTest::newRow("rated lines only: no rate, only named")
        << "253.02.01.01" << 0.0 << 0.0 << true << 0.0 << 0.0 << "253.02.01.01 için Kdv Oranı Belirtilmemiş. ";
    QTest::newRow("rated lines only: own rate") << kDesk << 8.0 << 0.0 << true << 2.24 << 8.0 << QString();
}

void TestConsistencyCheck::createVat()
{
    QFETCH(QString, code);
    QFETCH(double, rate);
    QFETCH(double, stored);
    QFETCH(bool, ratedOnly);
    QFETCH(double, vat);
    QFETCH(double, newRate);
    QFETCH(QString, logged);
    // Clears every account starting with 25 so that 253.02 is the only rated parent; the expected
    // values of all rows depend on this.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE HPLAN SET KDV = 0 WHERE HKOD STARTING WITH '25'")));
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE HPLAN SET KDV = 8 WHERE HKOD = '253.02'")));
    StockFixture::Line l{code, 3, 10};
    l.vat = rate;
    l.discount = 2;
    const int harno = m_fx->move(QStringLiteral("G"), QStringLiteral("01"), l);
    // Overwrites the VAT the move wrote with the row's stored value, so rows can start from zero
    // or from a kept amount.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE TASHAR SET KDV = ? WHERE HARNO = ?"), {stored, harno}));
    // The test requires commit's result to be false before the window runs its command.
    QVERIFY(!m_ws->dm.commit());

    m_ws->messages.answers = {Messages::Answer::Yes};
    m_window->createVat(ratedOnly);
    // Exactly one question is asked, the shared vatQuestion text.
    QCOMPARE(m_ws->messages.asked, QStringList{ConsistencyCheck::vatQuestion});
    QCOMPARE(value(QStringLiteral("SELECT KDV FROM TASHAR WHERE HARNO = ?"), {harno}).toDouble(), vat);
    QCOMPARE(value(QStringLiteral("SELECT KDVOR FROM TASHAR WHERE HARNO = ?"), {harno}).toDouble(), newRate);
    // The memo opens with the wait line and ends with the finish line, with at most one per-line
    // message between; the trailing spaces are part of the expected text.
    QStringList expected{QStringLiteral("İşlem uzun sürebilir, Lütfen Bekleyiniz... ")};
    if (!logged.isEmpty())
        expected << logged;
    expected << QStringLiteral("KDV Hesaplama İşlemi Sona Erdi ");
    QCOMPARE(memo(), expected);
    // Committed: another workstation sees it.
    Workstation other;
    QVERIFY(other.connect(*m_db));
    QCOMPARE(Query::scalar(other.dm.mainConnection(), QStringLiteral("SELECT KDV FROM TASHAR WHERE HARNO = ?"), {harno})
                 .toDouble(),
             vat);
}

// Under the AHMET label, action 2 is disabled and a direct createVat call asks nothing and changes
// nothing. Under ZEMU the question is asked once, and with no Yes queued the VAT stays 0.
void TestConsistencyCheck::vatCommandsAreTheServiceUsersOnly()
{
    const int harno = m_fx->move(QStringLiteral("G"), QStringLiteral("01"), {kDesk, 3, 10});
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE TASHAR SET KDV = 0")));
    m_ws->session.user.label = QStringLiteral("AHMET");
    // A fresh window is built after the label change, so its actions are set up under AHMET.
    ConsistencyCheckWindow window(m_ws->session);
    QVERIFY(!window.action(2)->isEnabled());
    m_ws->messages.answers = {Messages::Answer::Yes};
    window.createVat(false);
    QVERIFY(m_ws->messages.asked.isEmpty());
    QCOMPARE(value(QStringLiteral("SELECT KDV FROM TASHAR WHERE HARNO = ?"), {harno}).toDouble(), 0.0);
    // The service user is asked, and No does nothing.
    m_ws->session.user.label = QStringLiteral("ZEMU");
    m_ws->messages.answers.clear();
    m_window->createVat(false);
    QCOMPARE(m_ws->messages.asked.size(), 1);
    QCOMPARE(value(QStringLiteral("SELECT KDV FROM TASHAR WHERE HARNO = ?"), {harno}).toDouble(), 0.0);
}

void TestConsistencyCheck::resetRefusedWhileAnotherWorkstationIsConnected()
{
    QSqlDatabase db = m_ws->dm.mainConnection();
    QVERIFY(Generators::set(db, QStringLiteral("GEN_TKAYNO"), 40));
    {
        Workstation other;
        QVERIFY(other.connect(*m_db));
        m_ws->messages.answers = {Messages::Answer::Yes};
        m_window->generalCheck();
        QCOMPARE(m_ws->messages.last(),
                 QStringLiteral("DİKKAT! Veritabanına bağlı 1 başka bağlantı var. Generatörlerin "
                                "güncellenmesi için diğer bütün kullanıcıların programdan "
                                "çıkması gerekir."));
        // An empty memo shows the refusal came before any check wrote output.
        QVERIFY(m_window->memo()->toPlainText().isEmpty());
        QCOMPARE(Generators::current(db, QStringLiteral("GEN_TKAYNO")).value_or(-1), 40);
    }
    // Gone, the reset goes on; the workstation's own two connections do not count.
    m_ws->messages.answers = {Messages::Answer::Yes};
    m_window->generalCheck();
    QCOMPARE(Generators::current(db, QStringLiteral("GEN_TKAYNO")).value_or(-1), 0);
    // "No" closes the window.
    m_window->show();
    m_ws->messages.answers = {Messages::Answer::No};
    m_window->generalCheck();
    QVERIFY(!m_window->isVisible());
}

// The check command exits 0 on consistent data and 1 once any check finds a problem; a generator
// repair is refused while another connection is open.
void TestConsistencyCheck::commandExitsOneWhenACheckFoundSomething()
{
    StockFixture::Line desk{kDesk, 1, 100};
    desk.registry = 5;
    m_fx->move(QStringLiteral("G"), QStringLiteral("01"), desk);
    // Makes the slip total match its only line, 1 × 100, so that the first run finds nothing.
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE TISLEM SET TUTAR = 100")));
    for (const char* g : {"GEN_TKAYNO", "GEN_THARNO", "GEN_SICIL"})
        QVERIFY(Generators::set(m_ws->dm.mainConnection(), QString::fromLatin1(g), 10));
    // The command opens the database from the folder on its own connection, so the rows must be
    // committed to be seen.
    QVERIFY(!m_ws->dm.commit());
    // Runs the command and appends stderr after stdout, so a failed assertion prints both streams.
    auto check = [&](QString* text) {
        QString errText;
        QTextStream out(text), err(&errText);
        const int code = runCli({QStringLiteral("check"), QStringLiteral("--year"), QStringLiteral("2026"),
                                 QStringLiteral("--folder"), m_db->folder()},
                                out, err);
        // QTextStream buffers its writes; the string holds nothing until the stream is flushed.
        out.flush();
        *text += errText;
        return code;
    };
    QString clean;
    const int cleanCode = check(&clean);
    QVERIFY2(cleanCode == 0, qPrintable(clean));
    QVERIFY2(clean.endsWith(QStringLiteral("Kontrol İşlemi Sona Erdi..\n")), qPrintable(clean));

    // A line whose slip is gone, and a slip whose total is not its lines'.
    QVERIFY(m_fx->exec(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, MIKTAR, BFIYAT) "
                                      "VALUES (99, 99, '150.01.01.01', 1, 1)")));
    QVERIFY(m_fx->exec(QStringLiteral("UPDATE TISLEM SET TUTAR = 7")));
    // An exit of a code that never came in.
    m_fx->move(QStringLiteral("Ç"), QStringLiteral("01"), {QStringLiteral("150.01.01.02"), 1, 1}, QDate(2026, 5, 4));
    // Committed so the second command run sees the new rows.
    QVERIFY(!m_ws->dm.commit());
    QString doctored;
    QCOMPARE(check(&doctored), 1);
    QVERIFY2(doctored.contains(QStringLiteral("DİKKAT! Taşınır fişleriyle ilişkilendirilemeyen hareket kaydı bulundu. "
                                              "Kayıtlar(Kayıt No):99,  düzeltiniz..")),
             qPrintable(doctored));
    QVERIFY2(doctored.contains(QStringLiteral("Kayıtlar(Kayıt No (Kayıtlı / Satırların)):1 (7.0000 / ")),
             qPrintable(doctored));
    QVERIFY2(doctored.contains(QStringLiteral("Fiş No:2(04.05.2026) No lu Taşınır Fişinde 150.01.01.02 Taşınır Kodu "
                                              "için Giriş fişi bulunamadı..")),
             qPrintable(doctored));
    // The repair is refused while this workstation is connected.
    QString refused;
    QString errText;
    // m_ws is still connected, so the repair must be refused: exit 1 and the warning on stderr.
    QTextStream out(&refused), err(&errText);
    QCOMPARE(runCli({QStringLiteral("check"), QStringLiteral("--year"), QStringLiteral("2026"),
                     QStringLiteral("--folder"), m_db->folder(), QStringLiteral("--repair-generators")},
                    out, err),
             1);
    // Flushed so errText holds the warning before it is checked.
    err.flush();
    QVERIFY2(errText.startsWith(QStringLiteral("DİKKAT! Veritabanına bağlı")), qPrintable(errText));
}

QTEST_MAIN(TestConsistencyCheck)
#include "tst_consistencycheck.moc"
