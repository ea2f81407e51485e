// The final account summary without its window: the printout (heads, rows, sums, signatures),
// the previous-year variant over a real previous-year file beside the working year's, and the
// export of the grid.
#include "ledgerpages.h"
#include "platform/db/dblocation.h"
#include "platform/report/pagefit.h"
#include "reports/finalaccountsummarylogic.h"
#include "reportworkstation.h"
#include "statementfixture.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace LedgerPages;
using Level = StatementQuery::Level;
using Variant = FinalAccountSummaryLogic::Variant;

// Each test runs on a fresh database and workstation made in init, so a previous-year file written
// by one test never reaches another.
class TestFinalAccountSummaryLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void printout_data();
    void printout();
    void previousYearVariant();
    void exportOfTheGrid();

private:
    // The previous year's file beside the working year's, with a year of the pen.
    void writePreviousYear();

    std::unique_ptr<TestDatabase> m_db;
    // cleanup resets the workstation before the database, so the connection made on the database
    // is released first.
    std::unique_ptr<ReportWorkstation> m_ws;
};

void TestFinalAccountSummaryLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
    m_ws = std::make_unique<ReportWorkstation>();
    QVERIFY(m_ws->connect(*m_db));
    m_ws->session.tanim.oniz = QStringLiteral("E");
    // This name is what the printout's page header and the export's third row are checked for.
    m_ws->session.tanim.kurum = QStringLiteral("ÖRNEK KURUMU");
    // The fixture writes the working year's statements that every test here reads; QVERIFY2 shows
    // its error text if writing fails.
    StatementFixture fx(m_ws->db());
    QVERIFY2(fx.year(), qPrintable(fx.error));
}

void TestFinalAccountSummaryLogic::cleanup()
{
    m_ws.reset();
    m_db.reset();
}

void TestFinalAccountSummaryLogic::printout_data()
{
    QTest::addColumn<bool>("inflation");
    QTest::addColumn<QStringList>("carpets"); // the carpets' line
    // Each sums row is the TOTAL label followed by six money columns; in the first row 225 + 397 =
    // 622 and 622 − 149 = 473, the same carried, entered, exited arithmetic as the carpets' 200 +
    // 300 = 500 and 500 − 100 = 400.
    QTest::addColumn<QStringList>("sums");

    // The stencils entered and left again: next year's amount 0, and 0 with VAT despite the VAT.
    QTest::newRow("without increases")
        << false
        << QStringList{"255.01.01", "Döşeme Demirbaşları", "ADET", "200,00", "300,00", "500,00", "100,00", "400,00",
                       "472,00"}
        << QStringList{"TOPLAM", "225,00", "397,00", "622,00", "149,00", "473,00", "559,76"};
    // With the switch on the printout shows the increased amounts throughout, as the grid does.
    QTest::newRow("with increases")
        << true
        << QStringList{"255.01.01", "Döşeme Demirbaşları", "ADET", "220,00", "305,00", "525,00", "110,00", "415,00",
                       "487,00"}
        << QStringList{"TOPLAM", "245,00", "402,00", "647,00", "159,00", "488,00", "574,76"};
}

void TestFinalAccountSummaryLogic::printout()
{
    QFETCH(bool, inflation);
    QFETCH(QStringList, carpets);
    QFETCH(QStringList, sums);
    // Level, inflation and signatories are all set before open, which reads the rows that render
    // lays out.
    FinalAccountSummaryLogic logic(m_ws->session, Variant::WorkingYear);
    logic.chooseLevel(Level::Level2);
    logic.setInflation(inflation);
    // Only the administrator is filled in, so the other signature blocks keep their dotted
    // placeholders, which the summary check below looks for.
    logic.signatories().administrator = {QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Vali")};
    // open returns an error value that is false on success; every open, refresh and query call in
    // these tests follows the same convention.
    QVERIFY(!logic.open());
    // The statement date comes from the fixture's data and reappears as the date text in the
    // signature block.
    QCOMPARE(logic.statementDate(), QDate(2026, 6, 15));

    const PageModel model = logic.render();
    // The whole summary is expected to fit on a single page, so every band is read from page 0.
    QCOMPARE(model.pageCount(), 1);
    const QStringList header = model.texts(0, ReportBand::Type::PageHeader);
    // The header is checked by containment, so neither order nor extra header texts matter.
    for (const QString& t : {QStringLiteral("TAŞINIR KESİN HESAP İCMAL CETVELİ"), QStringLiteral("İDARENİN"),
                             QStringLiteral("ÖRNEK KURUMU"), QStringLiteral("TAŞINIR HESAP KODU"),
                             QStringLiteral("Tümü"), QStringLiteral("2026")})
        QVERIFY2(header.contains(t), qPrintable(t));
    QStringList heads;
    // flat is applied to each head before comparing, so the check is made against the one-line
    // captions listed below.
    for (const QString& h : model.texts(0, ReportBand::Type::ColumnHeader))
        heads << flat(h);
    QCOMPARE(heads, (QStringList{"TAŞINIR I.DÜZEY DETAY KODU", "TAŞINIR I.DÜZEY DETAY ADI", "ÖLÇÜ BİRİMİ",
                                 "GEÇEN YILDAN DEVREDEN TUTAR", "YIL İÇİNDE GİREN TUTAR", "TOPLAM TUTAR",
                                 "YIL İÇİNDE ÇIKAN TUTAR", "GELECEK YILA DEVREDEN TUTAR", "KDV DAHİL"}));
    // The last value belongs to the carpets and is the only one in this column that changes with
    // the inflation switch.
    QCOMPARE(column(model, QStringLiteral("KDV DAHİL")),
             (QStringList{"73,60", "14,16", "0,00", inflation ? "487,00" : "472,00"}));
    QCOMPARE(line(model, 3), carpets);
    const QStringList summary = model.texts(0, ReportBand::Type::Summary);
    // Only the first seven summary texts are the totals row; the signature texts after them are
    // checked by containment.
    QCOMPARE(summary.mid(0, 7), sums);
    for (const QString& t :
         {QStringLiteral("Merkezdeki Taşınır Konsolide Görevlisi"), QStringLiteral("Kamu İdaresi Üst Yöneticisi"),
          QStringLiteral("Başkan"), QStringLiteral("15.06.2026"), QStringLiteral("Adı Soyadı .....: Ayşe Yılmaz"),
          QStringLiteral("Ünvanı..............: Vali"),
          QStringLiteral("Ünvanı..............: .............................."),
          QStringLiteral("İmzası ..............: .............................."), QStringLiteral("Örnek No:17")})
        QVERIFY2(summary.contains(t), qPrintable(t));
    // PageFit must report no faults for the rendered model.
    QCOMPARE(PageFit::faults(model), QStringList());
}

void TestFinalAccountSummaryLogic::writePreviousYear()
{
    // The file is placed in the same folder as the working database, which is where the
    // previous-year variant looks for it, as previousYearVariant shows.
    const QString path = QDir(m_db->folder()).filePath(QStringLiteral("TSNR2025.GDB"));
    QString error;
    // The file starts as a fresh copy of the template, so it has the schema but no statements.
    QVERIFY2(TestDatabase::copyTemplateTo(path, &error), qPrintable(error));
    // Only the path changes; every other connection setting is taken from the working database.
    DbLocation location = m_db->location();
    location.path = path;
    {
        DbError e;
        // A separate connection name keeps this writer apart from the workstation's own
        // connection.
        QSqlDatabase db = openConnection(location, QStringLiteral("writing-2025"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        StatementFixture last(db);
        const QString pen = QStringLiteral("150.01.01.01");
        const QString adet = QStringLiteral("ADET");
        // VAT works out as 1.8 + 5.4 − 1.35 − 0.45 = 5.40, which together with 12 × 2.5 = 30 gives
        // the 35.40 checked in previousYearVariant.
        last.statementLine(last.header(QStringLiteral("G"), 1, 2), pen, adet, 4, 2.5, 1.8);
        last.statementLine(last.header(QStringLiteral("G"), 5, 1), pen, adet, 12, 2.5, 5.4);
        last.statementLine(last.header(QStringLiteral("Ç"), 6, 10), pen, adet, 3, 2.5, 1.35);
        last.statementLine(last.header(QStringLiteral("K"), 7, 13), pen, adet, 1, 2.5, 0.45);
        QVERIFY2(last.error.isEmpty(), qPrintable(last.error));
    }
    // The inner block has already ended db's and the fixture's lifetime, so no handle to the
    // connection outlives its closing by name.
    closeConnection(QStringLiteral("writing-2025"));
}

// Missing previous year: the message, no rows; the file in place, the next opening reads it.
void TestFinalAccountSummaryLogic::previousYearVariant()
{
    FinalAccountSummaryLogic logic(m_ws->session, Variant::PreviousYear);
    // A missing file still makes open return no error; the failure shows only as the message and
    // as previousYearOpen being false.
    QVERIFY(!logic.open());
    QCOMPARE(m_ws->messages.shown, QStringList{QStringLiteral("Veritabanı açılamadı")});
    QVERIFY(!logic.previousYearOpen());
    QVERIFY(logic.rows().isEmpty());

    writePreviousYear();
    // Clearing the messages means the next check sees only what the second open shows.
    m_ws->messages.shown.clear();
    // The same logic object is opened again and now finds the file, so the previous year is looked
    // up on each open, not once at construction.
    QVERIFY(!logic.open());
    QVERIFY(m_ws->messages.shown.isEmpty());
    QVERIFY(logic.previousYearOpen());
    QCOMPARE(logic.rows().size(), 3);
    const StatementRow& pen = logic.rows().at(0);
    QCOMPARE(pen.code + QLatin1Char('|') + pen.measure, QStringLiteral("150.01|ADET"));
    // 4 + 12 − 3 − 1 pens, 30,00 with 5,40 VAT; the write-off counts as an exit.
    QCOMPARE(pen.carriedQuantity.toString(), QStringLiteral("12.0000"));
    QCOMPARE(pen.carriedTotal.toString(), QStringLiteral("30.0000"));
    QCOMPARE(pen.carriedWithVat.toString(), QStringLiteral("35.4000"));
    QCOMPARE(pen.nextTotal.toString(), QStringLiteral("66.0000"));
    QCOMPARE(pen.nextWithVat.toString(), QStringLiteral("79.5000"));
    // The carpets had nothing last year.
    QCOMPARE(logic.rows().at(2).carriedTotal.toString(), QStringLiteral("0.0000"));
    // The carpets row has no previous-year lines yet still carries next-year figures, so items
    // missing from last year still get a row.
    QCOMPARE(logic.rows().at(2).nextWithVat.toString(), QStringLiteral("236.0000"));
}

void TestFinalAccountSummaryLogic::exportOfTheGrid()
{
    FinalAccountSummaryLogic logic(m_ws->session, Variant::WorkingYear);
    // Group 4 narrows the grid to the single row whose group is named in row A3 of the export.
    logic.chooseGroup(4);
    QVERIFY(!logic.open());
    QCOMPARE(logic.rows().size(), 1);
    QTemporaryDir dir;
    QString written;
    // The exporter hands the callback the path of its temporary file; copying it into dir keeps a
    // readable copy, and the copy's result is returned as success or failure.
    GridExport exporter(m_ws->messages, [&](const QString& path) {
        written = dir.filePath(QStringLiteral("icmal.xlsx"));
        return QFile::copy(path, written);
    });
    // The temporary folder lies inside the QTemporaryDir, so everything written there is removed
    // when dir goes out of scope.
    exporter.setTemporaryFolder(dir.path());
    // The Opened outcome shows that the callback reported success.
    QCOMPARE(logic.exportRows(exporter).outcome, GridExport::Outcome::Opened);
    // The first nine column kinds are three of one letter followed by six of the other, matching
    // the three text columns and six money columns noted below.
    QCOMPARE(logic.exportDescription().columnKinds.left(9), QStringLiteral("HHHEEEEEE"));
    XlsxReader x;
    QVERIFY2(x.load(written), qPrintable(x.error()));
    // The title is checked with its 27 leading spaces, exactly as the export writes it.
    QCOMPARE(x.cell(QStringLiteral("A2")).value, QString(27, QLatin1Char(' ')) + "TAŞINIR KESİN HESAP İCMAL CETVELİ");
    QCOMPARE(x.cell(QStringLiteral("A3")).value,
             QStringLiteral("Kurum Adı:ÖRNEK KURUMU      Taşınır Kodu:255 - Demirbaşlar Grubu        Bütçe Yılı:2026"));
    const QStringList captions{"Taşınır I.Düzey Kodu",
                               "Ölçüsü",
                               "Taşınır I. Düzey Detay Adı",
                               "Geç.Yıl.Dev.Tut",
                               "Dev. Kdv Dahil",
                               "Bu Yıl Gir.Tut",
                               "Bu Yıl Çık.Tut",
                               "Top.Mik",
                               "Gelecek Yıla Dev.",
                               "Kdv Dahil"};
    // The six money columns go over as numbers; the last keeps the kind of the previous export,
    // text at first.
    const QStringList carpets{"255.01", "ADET",  "Döşeme ve Mefruşat Grubu", "200", "236", "300", "100", "3",
                              "400",    "472,00"};
    // Row 6 holds the captions and row 7 the carpets, in columns A to J; single-letter column
    // names are enough for these ten columns.
    for (int c = 0; c < captions.size(); ++c) {
        QCOMPARE(x.cell(QChar(u'A' + c) + QStringLiteral("6")).value, captions.at(c));
        QCOMPARE(x.cell(QChar(u'A' + c) + QStringLiteral("7")).value, carpets.at(c));
    }
}

QTEST_MAIN(TestFinalAccountSummaryLogic)
#include "tst_finalaccountsummarylogic.moc"
