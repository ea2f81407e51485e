// The account statements without their window: opening, the item filter, the four printouts
// (title, header fields, heads, sums, closing texts and dotted signatures) and the export.
#include "ledgerpages.h"
#include "platform/report/pagefit.h"
#include "reports/accountstatementlogic.h"
#include "reportworkstation.h"
#include "statementfixture.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace LedgerPages;
using Statement = AccountStatementLogic::Statement;

// Needed so that QTest::addColumn<Statement> and QFETCH can carry the enum in data rows.
Q_DECLARE_METATYPE(AccountStatementLogic::Statement)

namespace {

// Both the texts and the part are compared with newlines turned into spaces, and the part only has
// to be contained, so a wrapped text still matches.
bool containsText(const QStringList& texts, const QString& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return flat(t).contains(part); });
}

} // namespace

class TestAccountStatementLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void openingResetsDateAndItem();
    void printouts_data();
    void printouts();
    void countStatementCountsTheCarriedOverLines();
    void printerDialogCancelledPrintsNothing();
    void exportHasThirteenColumnsWithoutIncreases();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ReportWorkstation> m_ws;
    std::unique_ptr<AccountStatementLogic> m_logic;
};

// Each test gets a fresh database and the same fixture year. The logic is built and opened only
// after the fixture has been written, so open already sees those rows.
void TestAccountStatementLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    // The institution name is expected later in the Ö.15 page header.
    m_ws->session.tanim.kurum = QStringLiteral("ÖRNEK KURUMU");
    StatementFixture fx(m_ws->db());
    QVERIFY2(fx.year(), qPrintable(fx.error));
    m_logic = std::make_unique<AccountStatementLogic>(m_ws->session);
    // open returns a DbError, which converts to false on success.
    const DbError e = m_logic->open();
    QVERIFY2(!e, qPrintable(e.text()));
}

// Resets in reverse order of creation: the logic goes before the session it was built on, and the
// workstation before the database it is connected to.
void TestAccountStatementLogic::cleanup()
{
    m_logic.reset();
    m_ws.reset();
    m_db.reset();
}

void TestAccountStatementLogic::openingResetsDateAndItem()
{
    // The fixture gives four rows: 150.01.01 ADET, 150.01.01 KG, 150.01.02 KG and 255.01.01 ADET.
    // The exit under 150.02.01 has no entries and adds none.
    QCOMPARE(m_logic->rows().size(), 4);
    m_logic->chooseItem(QStringLiteral("255.01.01.01.01"), QStringLiteral("İpek Halılar"));
    m_logic->setStatementDate(QDate(2026, 1, 2));
    QCOMPARE(m_logic->itemText(), QStringLiteral("255.01.01.01.01 : İpek Halılar"));
    QVERIFY(!m_logic->refresh());
    // Only the carpets' row is left once its code is chosen.
    QCOMPARE(m_logic->rows().size(), 1);

    QVERIFY(!m_logic->open());
    QCOMPARE(m_logic->itemText(), QStringLiteral("Tümü"));
    // The date the statement is reset to is the workstation clock's fixed date.
    QCOMPARE(m_logic->statementDate(), QDate(2026, 6, 15));
    QCOMPARE(m_logic->rows().size(), 4);
}

// All four statements read the same figures, so the first line, the TUTARI column and the sums are
// the same; only titles, heads and closing texts differ, and Ö.15 and Ö.16 print no row number.
void TestAccountStatementLogic::printouts_data()
{
    QTest::addColumn<Statement>("statement");
    QTest::addColumn<QStringList>("header");  // texts the page header carries
    QTest::addColumn<QStringList>("heads");   // column heads that must be there
    QTest::addColumn<QStringList>("closing"); // summary texts
    QTest::addColumn<QString>("firstLine");   // the first detail line

    // The pen line: opening 10 × 2,50 = 25,00; in year 20 × 3 + 2 × 2,50 from B02's mirror entry =
    // 22 for 65,00; out 5 × 3 + 1 × 9 + 2 × 2,50 = 8 for 29,00; carried 24 for 61,00.
    QTest::newRow("Ö.13") << Statement::Count
                          << QStringList{QStringLiteral("TAŞINIR SAYIM VE DÖKÜM CETVELİ"),
                                         QStringLiteral("HARCAMA BİRİMİNİN"), QStringLiteral("MUHASEBE BİRİMİNİN"),
                                         QStringLiteral("TAŞINIR 1.DÜZEY DETAY KODU (1)"), QStringLiteral("2026")}
                          << QStringList{QStringLiteral("SIRA NO"),
                                         QStringLiteral("TAŞINIR II.DÜZEY DETAY KODU (2)"),
                                         QStringLiteral("GEÇEN YILDAN DEVREDEN (3)"),
                                         QStringLiteral("YIL İÇİNDE GİREN (4)"),
                                         QStringLiteral("TOPLAM"),
                                         QStringLiteral("YIL İÇİNDE ÇIKAN (5)"),
                                         QStringLiteral("GELECEK YILA DEVİR (6)")}
                          << QStringList{QStringLiteral("Tarih  : 15.06.2026"),
                                         QStringLiteral("TAŞINIR KAYIT VE KONTROL YETKİLİSİNİN"),
                                         QStringLiteral("Adı Soyadı .....: .............................."),
                                         QStringLiteral("BAŞKAN"), QStringLiteral("Örnek No:13")}
                          << QStringLiteral(
                                 "1 150.01.01 Yazı Araçları ADET 10 25,00 22 65,00 32 90,00 8 29,00 24 61,00");
    QTest::newRow("Ö.14") << Statement::Management
                          << QStringList{QStringLiteral("HARCAMA BİRİMİ TAŞINIR YÖNETİM HESABI CETVELİ"),
                                         QStringLiteral("HARCAMA BİRİMİNİN"),
                                         QStringLiteral("TAŞINIR 1.DÜZEY DETAY KODU")}
                          << QStringList{QStringLiteral("SIRA NO"), QStringLiteral("GEÇEN YILDAN DEVREDEN")}
                          << QStringList{QStringLiteral("Defter kayıtlarına ve sayım sonuçlarına uygundur."),
                                         QStringLiteral("Taşınır sayım ve döküm cetvellerine uygundur."),
                                         QStringLiteral("Muhasebe kayıtlarına uygundur"),
                                         QStringLiteral("MUHASEBE YETKİLİSİ / YRD."), QStringLiteral("Örnek No:14")}
                          << QStringLiteral(
                                 "1 150.01.01 Yazı Araçları ADET 10 25,00 22 65,00 32 90,00 8 29,00 24 61,00");
    QTest::newRow("Ö.15") << Statement::Account
                          << QStringList{QStringLiteral("TAŞINIR HESAP CETVELİ"), QStringLiteral("İDARENİN"),
                                         QStringLiteral("ÖRNEK KURUMU"), QStringLiteral("İL VE İLÇENİN")}
                          << QStringList{QStringLiteral("TAŞINIR II.DÜZEY DETAY ADI")}
                          << QStringList{QStringLiteral("TAŞINIR KONSOLİDE GÖREVLİSİ"),
                                         QStringLiteral("Tarih  : 15.06.2026"), QStringLiteral("Örnek No:15")}
                          << QStringLiteral("150.01.01 Yazı Araçları ADET 10 25,00 22 65,00 32 90,00 8 29,00 24 61,00");
    // Ö.16 prints the total amount (GENTOP) under "TOPLAM" like the other three.
    QTest::newRow("Ö.16") << Statement::Final
                          << QStringList{QStringLiteral("TAŞINIR KESİN HESAP CETVELİ"), QStringLiteral("İDARENİN")}
                          << QStringList{QStringLiteral("TOPLAM")}
                          << QStringList{QStringLiteral("Merkezdeki Taşınır Konsolide Görevlisi"),
                                         QStringLiteral("Örnek No:16")}
                          << QStringLiteral("150.01.01 Yazı Araçları ADET 10 25,00 22 65,00 32 90,00 8 29,00 24 61,00");
}

void TestAccountStatementLogic::printouts()
{
    QFETCH(Statement, statement);
    QFETCH(QStringList, header);
    QFETCH(QStringList, heads);
    QFETCH(QStringList, closing);
    QFETCH(QString, firstLine);

    // Every statement has to fit on a single page.
    const PageModel model = m_logic->render(statement);
    QCOMPARE(model.pageCount(), 1);
    const QStringList pageHeader = model.texts(0, ReportBand::Type::PageHeader);
    for (const QString& h : header)
        QVERIFY2(containsText(pageHeader, h), qPrintable(h));
    QVERIFY(!containsText(pageHeader, QStringLiteral("AMBARIN")));
    QStringList columnHeads;
    // Heads are compared with spaces and newlines removed, so a head that wraps differently still
    // matches.
    for (const QString& h : model.texts(0, ReportBand::Type::ColumnHeader))
        columnHeads << squeezed(h);
    for (const QString& h : heads)
        QVERIFY2(columnHeads.contains(squeezed(h)), qPrintable(h));
    QCOMPARE(line(model, 0).join(QLatin1Char(' ')), firstLine);
    // The opening amounts of the four rows, found under the left edge of the TUTARI heading: pens
    // 25,00, both KG rows 0,00, carpets 2 × 100 = 200,00.
    QCOMPARE(column(model, QStringLiteral("TUTARI")), (QStringList{"25,00", "0,00", "0,00", "200,00"}));

    const QStringList summary = model.texts(0, ReportBand::Type::Summary);
    // Opening 25 + 200 = 225,00; in year 65 + 12 + 20 + 300 = 397,00; total 622,00; out 29 + 20 +
    // 100 = 149,00; carried 61 + 12 + 0 + 400 = 473,00.
    QCOMPARE(summary.mid(0, 11), (QStringList{QStringLiteral("TOPLAM"), QStringLiteral("12"), QStringLiteral("225,00"),
                                              QStringLiteral("30"), QStringLiteral("397,00"), QStringLiteral("42"),
                                              QStringLiteral("622,00"), QStringLiteral("13"), QStringLiteral("149,00"),
                                              QStringLiteral("29"), QStringLiteral("473,00")}));
    for (const QString& c : closing)
        QVERIFY2(containsText(summary, c), qPrintable(c));
    QCOMPARE(PageFit::faults(model), QStringList());
}

// The opening 225,00 plus the increase of 10 a piece on the two carpets of slip D 3 gives the
// 245,00 expected once inflation is switched on.
void TestAccountStatementLogic::countStatementCountsTheCarriedOverLines()
{
    m_logic->signatories().chair = {QStringLiteral("Ali Veli"), QStringLiteral("Müdür")};
    m_logic->setInflation(true);
    QVERIFY(!m_logic->refresh());
    QCOMPARE(m_logic->countSentence(),
             QStringLiteral("12 kalemde 245,00 YTL.tutarındaki bu cetvel kayıtlara ve ilgili belgelerine göre "));
    const QStringList summary = m_logic->render(Statement::Count).texts(0, ReportBand::Type::Summary);
    QVERIFY(containsText(summary, QStringLiteral("2026 yılı I.düzey detay hesap kodunda tanımlanan taşınırın "
                                                 "II.düzey detay hesabını oluşturan toplam 12 kalemde 245,00 YTL.")));
    // Only the chair's lines are filled in; the other signatory keeps the dotted placeholders.
    QVERIFY(containsText(summary, QStringLiteral("Adı Soyadı .....: Ali Veli")));
    QVERIFY(containsText(summary, QStringLiteral("Ünvanı ...........: Müdür")));
    QVERIFY(containsText(summary, QStringLiteral("Ünvanı ...........: ..............................")));
}

// The scripted answers are used one per print call: the test expects 0 to cancel without marking a
// report shown, and 2 to preview once with two copies.
void TestAccountStatementLogic::printerDialogCancelledPrintsNothing()
{
    ScriptedReportOutput output;
    output.answers = {0, 2};
    QCOMPARE(m_logic->print(Statement::Final, output), ReportOutput::Result::Cancelled);
    QVERIFY(!m_ws->session.reportShown);
    QCOMPARE(m_logic->print(Statement::Final, output), ReportOutput::Result::Previewed);
    QVERIFY(m_ws->session.reportShown);
    QCOMPARE(output.copies(), 2);
    QCOMPARE(output.previewed.size(), 1);
}

// Choosing MALİ HİZMETLER (B01) leaves out B02's mirror entry, so pens show 20 for 60 in the year,
// not the printed 22 for 65,00.
void TestAccountStatementLogic::exportHasThirteenColumnsWithoutIncreases()
{
    m_logic->setInflation(true);
    QVERIFY(!m_logic->selectors().chooseUnit(QStringLiteral("MALİ HİZMETLER")));
    QVERIFY(!m_logic->refresh());
    QTemporaryDir dir;
    QString written;
    // The exporter hands over its temporary file; the callback copies it into the test folder and
    // returns whether the copy worked, so `written` is set only if the exporter calls it.
    GridExport exporter(m_ws->messages, [&](const QString& path) {
        written = dir.filePath(QStringLiteral("cetvel.xlsx"));
        return QFile::copy(path, written);
    });
    exporter.setTemporaryFolder(dir.path());
    QCOMPARE(m_logic->exportRows(exporter).outcome, GridExport::Outcome::Opened);
    // Three text columns followed by ten number columns.
    QCOMPARE(m_logic->exportDescription().columnKinds.left(13), QStringLiteral("HHHEEEEEEEEEE"));
    XlsxReader x;
    QVERIFY2(x.load(written), qPrintable(x.error()));
    QCOMPARE(x.cell(QStringLiteral("A2")).value, QString(23, QLatin1Char(' ')) + "TAŞINIR HESAP CETVELLERİ");
    QCOMPARE(x.cell(QStringLiteral("A3")).value,
             QStringLiteral(" Harcama Birim Adı:MALİ HİZMETLER     Ambar Adı:TÜMÜ    Taşınır Kodu:Tümü"));
    const QStringList captions{
        "Taşınır II.Düzey Kodu", "Taşınır Adı",   "Ölçü Birimi",   "Geç.Yıl Devir Miktarı", "Geç.Yıl Devir Tutarı",
        "Bu Yıl Miktarı",        "Bu Yıl Tutarı", "Toplam Miktar", "Toplam Tutar",          "Çıkan Miktar",
        "Çıkan Tutar",           "Devir Miktar",  "Devir Tutar"};
    for (int c = 0; c < captions.size(); ++c)
        QCOMPARE(x.cell(QChar(u'A' + c) + QStringLiteral("6")).value, captions.at(c));
    // An empty N6 shows that there is no fourteenth column.
    QVERIFY(x.cell(QStringLiteral("N6")).value.isEmpty());
    // Figures go over as numbers.
    const QStringList pen{"150.01.01", "Yazı Araçları", "ADET", "10", "25", "20", "60", "30", "85", "8", "29", "22",
                          "56"};
    // 85 = 25 + 60 and 56 = 85 − 29.
    for (int c = 0; c < pen.size(); ++c)
        QCOMPARE(x.cell(QChar(u'A' + c) + QStringLiteral("7")).value, pen.at(c));
    // The carpets' amounts without their increases, though the switch is on.
    QCOMPARE(x.cell(QStringLiteral("E10")).value, QStringLiteral("200"));
    QCOMPARE(x.cell(QStringLiteral("I10")).value, QStringLiteral("500"));
    QCOMPARE(x.cell(QStringLiteral("M10")).value, QStringLiteral("400"));
}

QTEST_MAIN(TestAccountStatementLogic)
#include "tst_accountstatementlogic.moc"
