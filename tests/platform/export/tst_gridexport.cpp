// The grid export: every workbook written is read back and checked cell by cell.
#include "platform/db/currency.h"
#include "platform/export/gridexport.h"
#include "platform/ui/messages.h"
#include "support/gridmodel.h"
#include "support/testenvironment.h"
#include "support/xlsxreader.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QDir>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Rows made up on request: column 0 a code text, 1 a quantity, 2 an amount, 3 a registry number.
// With a page size it hands out its rows page by page, as a query model does.
class GeneratedModel : public QAbstractTableModel {
public:
    // When paged, only the first page, or all rows if fewer, is loaded at first:
    // GeneratedModel(35, 10) reports 10 rows until fetchMore is called.
    explicit GeneratedModel(int rows, int pageSize = 0)
        : m_rows(rows), m_loaded(pageSize > 0 ? std::min(pageSize, rows) : rows), m_pageSize(pageSize)
    {}

    // Counts only loaded rows, so an exporter that trusted rowCount alone would miss rows;
    // rowsLoadedOnDemandAreAllExported depends on this.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_loaded; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // EditRole gives the same values as DisplayRole, so the export sees the same data
        // whichever of the two roles it reads.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const int r = index.row();
        switch (index.column()) {
        case 0:
            return QStringLiteral("253.02.01.%1").arg(r % 100, 2, 10, QLatin1Char('0'));
        case 1:
            // Quantities run 1 to 7 and repeat, never zero.
            return r % 7 + 1;
        case 2:
            return amount(r);
        default:
            // Registry number 100000 + r: row 34 gives 100034, the value the paged test expects in
            // D41.
            return 100000 + r;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList captions{"Taşınır Kodu", "Miktar", "Tutar", "Sicil No"};
        return captions.value(section);
    }
    // Only the root has rows to fetch, and only while m_loaded is below m_rows.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && m_loaded < m_rows; }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || m_loaded >= m_rows)
            return;
        // Each fetch adds at most one page: with 35 rows in pages of 10 the loaded count goes 10,
        // 20, 30, 35.
        const int next = std::min(m_rows, m_loaded + m_pageSize);
        // The count changes between beginInsertRows and endInsertRows so that views and the
        // exporter are notified of the new rows.
        beginInsertRows({}, m_loaded, next - 1);
        m_loaded = next;
        endInsertRows();
    }

    // Repeats every 1000 rows: row 0 gives 0.5, row 3 gives 4.25, row 999 gives 1249.25. It is
    // static so the expected total can be summed without a model.
    static double amount(int r) { return (r % 1000) * 1.25 + 0.5; }

private:
    int m_rows;
    int m_loaded;
    int m_pageSize;
};

// Indexes 0 to columnCount() - 1 in order, which asks the export for every column as the model
// shows it.
QList<int> allColumns(const QAbstractItemModel& model)
{
    QList<int> columns;
    for (int c = 0; c < model.columnCount(); ++c)
        columns << c;
    return columns;
}

// Three rows of a stock list: code, name, quantity (money kind), amount, registry number as text.
const QStringList kCaptions{"Taşınır Kodu", "Taşınır Adı", "Miktar", "Tutar", "Sicil No"};
// Quantities 10 + 2 + 1 = 13 and amounts 1234.56 + 2500.0 + 0.75 = 3735.31 are the totals the
// tests expect under these three rows.
const QList<QVariantList> kRows{
    {"150.01.01.01", "Roller Kalem", 10, 1234.56, 12345},
    {"253.02.01.01", "Masa", 2, 2500.0, 12346},
    {"255.99.01", "Kabin", 1, 0.75, 12347},
};

} // namespace

class TestGridExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    // Runs before each test function; every workbook path comes from m_dir.
    void init() { QVERIFY(m_dir.isValid()); }

    void rowsAndTotals_data();
    void rowsAndTotals();
    void cellKindsTitlesAndSheetName();
    void borders_data();
    void borders();
    void moneyValues_data();
    void moneyValues();
    void textValues_data();
    void textValues();
    void moreThan26Columns();
    void titleWiderThanTheSheet();
    void fitRange_data();
    void fitRange();
    void sheetName_data();
    void sheetName();
    void rowsLoadedOnDemandAreAllExported();
    void hundredThousandRows();
    void unknownColumnFails();
    void exportOpensTemporaryWorkbook();
    void exportWithoutApplicationAsksWhereToSave_data();
    void exportWithoutApplicationAsksWhereToSave();

private:
    // Writes the workbook and reads it back; on failure m_error says why.
    bool write(const QAbstractItemModel& model, const QList<int>& columns, const ExportDescription& d, XlsxReader* x);

    // One folder holds every workbook written by the tests; m_files numbers them so each write
    // gets a new path.
    QTemporaryDir m_dir;
    int m_files = 0;
    QString m_error;
};

bool TestGridExport::write(const QAbstractItemModel& model, const QList<int>& columns, const ExportDescription& d,
                           XlsxReader* x)
{
    // Pre-increment, so the first workbook is w1.xlsx and no two writes share a file.
    const QString path = m_dir.filePath(QStringLiteral("w%1.xlsx").arg(++m_files));
    if (!GridExport::writeWorkbook(model, columns, d, path, &m_error))
        return false;
    // A workbook that is written but cannot be read back also counts as a failure, and the
    // reader's error replaces m_error.
    if (!x->load(path)) {
        m_error = x->error();
        return false;
    }
    return true;
}

void TestGridExport::rowsAndTotals_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("totalRow");
    // Captions are on row 6, data from row 7, one empty row, then totals, so the totals row is 7 +
    // rows + 1: 8 with no rows and 11 with three.
    QTest::newRow("no rows: totals sum row 7 alone") << 0 << 8;
    QTest::newRow("three rows: data 7-9, row 10 empty, totals 11") << 3 << 11;
}

void TestGridExport::rowsAndTotals()
{
    QFETCH(int, rows);
    QFETCH(int, totalRow);
    const auto model = gridModel(kCaptions, kRows.mid(0, rows));
    ExportDescription d;
    // In these tests an E column is written as a number with format #,##0.00 and summed on the
    // totals row, and an H column is written as text with format @.
    d.columnKinds = QStringLiteral("HHEEH");
    XlsxReader x;
    QVERIFY2(write(*model, allColumns(*model), d, &x), qPrintable(m_error));

    for (int c = 0; c < kCaptions.size(); ++c)
        QCOMPARE(x.cell(XlsxReader::columnLetters(c + 1) + "6").value, kCaptions[c]);
    for (int r = 0; r < rows; ++r) {
        QCOMPARE(x.cell(QStringLiteral("A%1").arg(7 + r)).value, kRows[r][0].toString());
        QCOMPARE(x.cell(QStringLiteral("D%1").arg(7 + r)).number(), kRows[r][3].toDouble());
    }
    const QString emptyRow = QString::number(totalRow - 1);
    for (const char* column : {"A", "B", "C", "D", "E"})
        QVERIFY2(!x.cell(column + emptyRow).exists, column);

    const QString last = QString::number(totalRow - 1);
    const XlsxReader::Cell quantity = x.cell(QStringLiteral("C%1").arg(totalRow));
    const XlsxReader::Cell amount = x.cell(QStringLiteral("D%1").arg(totalRow));
    // The sum range runs from row 7 through the empty row, so with no rows it is SUM(C7:C7), over
    // the single empty row.
    QCOMPARE(quantity.formula, QStringLiteral("SUM(C7:C%1)").arg(last));
    QCOMPARE(amount.formula, QStringLiteral("SUM(D7:D%1)").arg(last));
    QCOMPARE(amount.numberFormat, QStringLiteral("#,##0.00"));
    // The cached results match what the spreadsheet computes.
    QCOMPARE(quantity.number(), rows == 3 ? 13.0 : 0.0);
    QCOMPARE(amount.number(), rows == 3 ? 3735.31 : 0.0);
    for (const char* column : {"A", "B", "E"})
        QVERIFY2(!x.cell(column + QString::number(totalRow)).exists, column);
    // Nothing is written below the totals row.
    QCOMPARE(x.lastRow(), totalRow);
}

void TestGridExport::cellKindsTitlesAndSheetName()
{
    const auto model = gridModel(kCaptions, kRows);
    ExportDescription d;
    d.columnKinds = QStringLiteral("HHEEH");
    d.sheetName = QStringLiteral("Stok Listesi");
    d.title1 = QStringLiteral("TAŞINIR STOK LİSTESİ");
    d.title3 = QStringLiteral("Birim: Merkez");
    XlsxReader x;
    QVERIFY2(write(*model, allColumns(*model), d, &x), qPrintable(m_error));

    QCOMPARE(x.sheetNames(), QStringList{"Stok Listesi"});

    // A money cell is a real number shown with grouping and two decimals.
    const XlsxReader::Cell money = x.cell("D7");
    QVERIFY(money.isNumber());
    QCOMPARE(money.number(), 1234.56);
    QCOMPARE(money.numberFormat, QStringLiteral("#,##0.00"));
    QVERIFY(!money.isBold);
    // A text column holding numbers keeps them as text.
    const XlsxReader::Cell registry = x.cell("E7");
    QVERIFY(registry.isText());
    QCOMPARE(registry.value, QStringLiteral("12345"));
    QCOMPARE(registry.numberFormat, QStringLiteral("@"));
    const XlsxReader::Cell name = x.cell("B8");
    QVERIFY(name.isText());
    QCOMPARE(name.value, QStringLiteral("Masa"));
    QCOMPARE(name.numberFormat, QStringLiteral("@"));

    // Row 6 is bold from A to Z, captions or not; data rows are not.
    for (int c = 1; c <= 26; ++c) {
        const XlsxReader::Cell header = x.cell(XlsxReader::columnLetters(c) + "6");
        QVERIFY2(header.exists && header.isBold, qPrintable(XlsxReader::columnLetters(c)));
    }
    QVERIFY(x.cell("Z6").value.isEmpty());
    QVERIFY(!x.cell("AA6").exists);

    // The three titles land in A2, A3 and A4; title2 is unset here, so A3 is absent, and rows 1
    // and 5 stay empty.
    QCOMPARE(x.cell("A2").value, d.title1);
    QVERIFY(x.cell("A2").isBold);
    QVERIFY(!x.cell("A3").exists);
    QCOMPARE(x.cell("A4").value, d.title3);
    QVERIFY(x.cell("A4").isBold);
    QVERIFY(!x.cell("A1").exists);
    QVERIFY(!x.cell("A5").exists);
}

void TestGridExport::borders_data()
{
    QTest::addColumn<bool>("borders");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("data");
    // With borders the header row gets medium borders and data cells thin ones; without them both
    // read back as an empty string.
    QTest::newRow("with borders") << true << "medium"
                                  << "thin";
    QTest::newRow("without borders") << false << ""
                                     << "";
}

void TestGridExport::borders()
{
    QFETCH(bool, borders);
    QFETCH(QString, header);
    QFETCH(QString, data);
    const auto model = gridModel(kCaptions, kRows);
    ExportDescription d;
    d.columnKinds = QStringLiteral("HHEEH");
    d.borders = borders;
    XlsxReader x;
    QVERIFY2(write(*model, allColumns(*model), d, &x), qPrintable(m_error));
    QCOMPARE(x.cell("A6").border, header);
    QCOMPARE(x.cell("E6").border, header);
    QCOMPARE(x.cell("A7").border, data);
    QCOMPARE(x.cell("D9").border, data);
    // The totals row gets no border in either case; with three rows it is row 11.
    QCOMPARE(x.cell("D11").border, QString()); // totals
    QCOMPARE(x.cell("F6").border, QString());  // bold but no caption
}

void TestGridExport::moneyValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("type"); // "n" number, "s" text
    QTest::addColumn<QString>("written");
    QTest::newRow("double") << QVariant(1234.56) << "n"
                            << "1234.56";
    QTest::newRow("integer") << QVariant(7) << "n"
                             << "7";
    // The raw value 105550 is expected to be written as 10.555.
    QTest::newRow("amount") << QVariant::fromValue(Currency::fromRaw(105550)) << "n"
                            << "10.555";
    // Numbers are rounded to four decimals: 2.123456 becomes 2.1235.
    QTest::newRow("kept to four decimals") << QVariant(2.123456) << "n"
                                           << "2.1235";
    QTest::newRow("text with a decimal point") << QVariant("12.5") << "n"
                                               << "12.5";
    // Dot grouping with a decimal comma is read as 1234.56, while "12.5" above keeps its dot as
    // the decimal point.
    QTest::newRow("Turkish text") << QVariant("1.234,56") << "n"
                                  << "1234.56";
    QTest::newRow("empty counts 0") << QVariant() << "n"
                                    << "0";
    // Only text that parses as neither form is kept as text, and the cell still carries the money
    // format.
    QTest::newRow("not a number stays text") << QVariant("yok") << "s"
                                             << "yok";
}

void TestGridExport::moneyValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, type);
    QFETCH(QString, written);
    const auto model = gridModel({"Tutar"}, {{value}});
    ExportDescription d;
    d.columnKinds = QStringLiteral("E");
    XlsxReader x;
    QVERIFY2(write(*model, {0}, d, &x), qPrintable(m_error));
    const XlsxReader::Cell cell = x.cell("A7");
    QCOMPARE(type == "n", cell.isNumber());
    QCOMPARE(cell.value, written);
    QCOMPARE(cell.numberFormat, QStringLiteral("#,##0.00"));
}

void TestGridExport::textValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // With no column kinds, every value is written as text: dates as dd.MM.yyyy, the time added
    // only when it is not midnight, and doubles with a decimal comma.
    QTest::newRow("date") << QVariant(QDate(2026, 1, 5)) << "05.01.2026";
    QTest::newRow("date and midnight") << QVariant(QDateTime(QDate(2026, 1, 5), QTime(0, 0))) << "05.01.2026";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 1, 5), QTime(9, 30))) << "05.01.2026 09:30:00";
    QTest::newRow("double") << QVariant(1234.5) << "1234,5";
    QTest::newRow("integer") << QVariant(12345) << "12345";
    QTest::newRow("text") << QVariant("Çalışma Masası") << "Çalışma Masası";
}

void TestGridExport::textValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    const auto model = gridModel({"Alan"}, {{value}});
    XlsxReader x;
    QVERIFY2(write(*model, {0}, ExportDescription{}, &x), qPrintable(m_error));
    const XlsxReader::Cell cell = x.cell("A7");
    QVERIFY(cell.isText());
    QCOMPARE(cell.value, text);
    QCOMPARE(cell.numberFormat, QStringLiteral("@"));
}

void TestGridExport::moreThan26Columns()
{
    QStringList captions;
    // Two rows of 30 columns: the first holds 1 to 30, the second 100 in every column.
    QList<QVariantList> rows{{}, {}};
    for (int c = 0; c < 30; ++c) {
        captions << QStringLiteral("S%1").arg(c + 1);
        rows[0] << c + 1;
        rows[1] << 100;
    }
    const auto model = gridModel(captions, rows);
    ExportDescription d;
    d.columnKinds = QString(30, QLatin1Char('E'));
    XlsxReader x;
    QVERIFY2(write(*model, allColumns(*model), d, &x), qPrintable(m_error));

    // Z is the 26th column, so its sum is 26 + 100 = 126; with two rows the totals fall on row 10
    // and the range includes the empty row 9.
    QCOMPARE(x.cell("Z10").formula, QStringLiteral("SUM(Z7:Z9)"));
    QCOMPARE(x.cell("Z10").number(), 126.0);
    QCOMPARE(x.cell("AD6").value, QStringLiteral("S30"));
    QVERIFY(!x.cell("AA6").isBold); // bold reaches to Z only
    QCOMPARE(x.cell("AD7").number(), 30.0);
    QCOMPARE(x.cell("AD7").numberFormat, QStringLiteral("#,##0.00"));
    // No total formula is written past Z, even though all 30 columns are money columns.
    for (const char* column : {"AA", "AB", "AC", "AD"})
        QVERIFY2(!x.cell(QStringLiteral("%1%2").arg(column).arg(10)).exists, column);
}

void TestGridExport::titleWiderThanTheSheet()
{
    const auto model = gridModel(kCaptions, kRows);
    ExportDescription d;
    // "UZUN BAŞLIK " repeated 100 times is 1200 characters, written whole into A3.
    d.title2 = QStringLiteral("UZUN BAŞLIK ").repeated(100);
    XlsxReader x;
    QVERIFY2(write(*model, allColumns(*model), d, &x), qPrintable(m_error));
    QCOMPARE(x.cell("A3").value, d.title2);
    QVERIFY(x.cell("A3").isBold);
    // Column A fits its caption, not the title.
    QVERIFY(x.columnWidth("A") > 0);
    QVERIFY2(x.columnWidth("A") < 30, qPrintable(QString::number(x.columnWidth("A"))));
}

void TestGridExport::fitRange_data()
{
    QTest::addColumn<QString>("fitRange");
    QTest::addColumn<bool>("aFitted");
    QTest::addColumn<bool>("bFitted");
    QTest::addColumn<bool>("bFitsData");
    // The default fit range covers only the header row, so A widens for its long caption and B
    // fits "Adı" rather than the long name; A6:A6 fits A alone; B6:B20 reaches data row 7, so B
    // fits the long name and A is left unfitted.
    QTest::newRow("default A6:Z6") << "" << true << true << false;
    QTest::newRow("A6:A6") << "A6:A6" << true << false << false;
    QTest::newRow("B6:B20 reaches the data") << "B6:B20" << false << true << true;
}

void TestGridExport::fitRange()
{
    QFETCH(QString, fitRange);
    QFETCH(bool, aFitted);
    QFETCH(bool, bFitted);
    QFETCH(bool, bFitsData);
    const QString longName = QStringLiteral("Çok Uzun Bir Taşınır Adı Olan Satır Burada Yer Alıyor");
    const auto model = gridModel({"Taşınır Hesap Kodu Açıklaması", "Adı"}, {{"150.01", longName}});
    ExportDescription d;
    d.fitRange = fitRange;
    XlsxReader x;
    QVERIFY2(write(*model, allColumns(*model), d, &x), qPrintable(m_error));

    const double defaultWidth = 9.5; // a column left alone keeps the standard width
    const double a = x.columnWidth("A");
    const double b = x.columnWidth("B");
    QCOMPARE(a > 25, aFitted);
    if (!aFitted)
        QVERIFY2(a < defaultWidth, qPrintable(QString::number(a)));
    if (!bFitted)
        QVERIFY2(b < defaultWidth, qPrintable(QString::number(b)));
    else if (bFitsData)
        QVERIFY2(b > longName.size(), qPrintable(QString::number(b)));
    else
        QVERIFY2(b > 0 && b < 8, qPrintable(QString::number(b))); // fitted to "Adı"
}

void TestGridExport::sheetName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("written");
    QTest::newRow("empty") << ""
                           << "ZemuExcel";
    QTest::newRow("Turkish letters") << "Sayım Tutanağı"
                                     << "Sayım Tutanağı";
    QTest::newRow("forbidden characters") << "Liste/2026:[Ö.13]"
                                          << "Liste_2026__Ö.13_";
    QTest::newRow("longer than 31") << "Dayanıklı Taşınırlar Stok Durum Listesi"
                                    << "Dayanıklı Taşınırlar Stok Durum";
}

void TestGridExport::sheetName()
{
    QFETCH(QString, given);
    QFETCH(QString, written);
    const auto model = gridModel(kCaptions, {});
    ExportDescription d;
    d.sheetName = given;
    XlsxReader x;
    QVERIFY2(write(*model, allColumns(*model), d, &x), qPrintable(m_error));
    QCOMPARE(x.sheetName(), written);
}

void TestGridExport::rowsLoadedOnDemandAreAllExported()
{
    // Only 10 of the 35 rows are loaded at first, so the export must fetch the remaining 25
    // itself.
    GeneratedModel model(35, 10);
    QCOMPARE(model.rowCount(), 10);
    ExportDescription d;
    d.columnKinds = QStringLiteral("HEEH");
    XlsxReader x;
    QVERIFY2(write(model, {0, 1, 2, 3}, d, &x), qPrintable(m_error));
    // The last row, 34, is written on row 7 + 34 = 41; row 42 is empty and the totals on row 43
    // sum C7:C42.
    QCOMPARE(x.cell("D41").value, QStringLiteral("100034"));
    QCOMPARE(x.cell("C43").formula, QStringLiteral("SUM(C7:C42)"));
    QCOMPARE(x.lastRow(), 43);
}

void TestGridExport::hundredThousandRows()
{
    // Data fills rows 7 to 100006, row 100007 is empty, and the totals are on row 100008, which is
    // rows + 8.
    const int rows = 100000;
    GeneratedModel model(rows);
    ExportDescription d;
    d.columnKinds = QStringLiteral("HEEH");
    d.borders = true;
    XlsxReader x;
    QVERIFY2(write(model, {0, 1, 2, 3}, d, &x), qPrintable(m_error));

    double expected = 0;
    // Summed in the same row order as the sheet's data; the amounts repeat every 1000 rows.
    for (int r = 0; r < rows; ++r)
        expected += GeneratedModel::amount(r);
    QCOMPARE(x.lastRow(), rows + 8);
    QCOMPARE(x.cell("A7").value, QStringLiteral("253.02.01.00"));
    QCOMPARE(x.cell(QStringLiteral("D%1").arg(rows + 6)).value, QString::number(100000 + rows - 1));
    QVERIFY(!x.cell(QStringLiteral("A%1").arg(rows + 7)).exists);
    const XlsxReader::Cell total = x.cell(QStringLiteral("C%1").arg(rows + 8));
    QCOMPARE(total.formula, QStringLiteral("SUM(C7:C%1)").arg(rows + 7));
    QCOMPARE(total.number(), expected);
    // Columns B and C are both of kind E in "HEEH", so B gets a total formula as well.
    QCOMPARE(x.cell(QStringLiteral("B%1").arg(rows + 8)).formula, QStringLiteral("SUM(B7:B%1)").arg(rows + 7));
}

void TestGridExport::unknownColumnFails()
{
    const auto model = gridModel(kCaptions, kRows);
    const QString path = m_dir.filePath(QStringLiteral("unknown.xlsx"));
    QString error;
    // The model has five columns, so column 9 does not exist; writing fails with a message and
    // leaves no file at the path.
    QVERIFY(!GridExport::writeWorkbook(*model, {0, 9}, ExportDescription{}, path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));

    ScriptedMessages messages;
    // The second argument opens the written workbook and reports success; here it always does.
    GridExport exporter(messages, [](const QString&) { return true; });
    exporter.setTemporaryFolder(m_dir.filePath(QStringLiteral("unknown")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("unknown")));
    ExportDescription d;
    const GridExport::Result result = exporter.exportGrid(*model, {0, 9}, d);
    QCOMPARE(result.outcome, GridExport::Outcome::Failed);
    QVERIFY(result.error.startsWith(QStringLiteral("DİKKAT! Excel Dosyası Oluşturulamadı..")));
    // After the failure the temporary folder is still empty, so no partly written workbook
    // remains, and the user was never asked where to save.
    QVERIFY(QDir(m_dir.filePath(QStringLiteral("unknown"))).isEmpty());
    QVERIFY(messages.prompts.isEmpty());
}

void TestGridExport::exportOpensTemporaryWorkbook()
{
    const QString temp = m_dir.filePath(QStringLiteral("opened"));
    QVERIFY(QDir().mkpath(temp));
    const auto model = gridModel(kCaptions, kRows);
    ScriptedMessages messages;
    QStringList opened;
    GridExport exporter(messages, [&](const QString& path) {
        opened << path;
        return true;
    });
    exporter.setTemporaryFolder(temp);

    // exportGrid fills in fields of d that were left empty, as checked below, so the same
    // description is passed again for the second export.
    ExportDescription d; // kept by the window between exports
    // The name given ends in .xls, yet the workbook opened is an .xlsx file in the temporary
    // folder.
    d.fileName = QStringLiteral("ZemuExcel.xls");
    d.columnKinds = QStringLiteral("HHEEH");
    const GridExport::Result first = exporter.exportGrid(*model, allColumns(*model), d);
    QCOMPARE(first.outcome, GridExport::Outcome::Opened);
    QCOMPARE(opened, QStringList{first.path});
    QVERIFY(first.path.startsWith(temp));
    QVERIFY(first.path.endsWith(QStringLiteral(".xlsx")));
    QVERIFY(messages.prompts.isEmpty());
    XlsxReader x;
    QVERIFY2(x.load(first.path), qPrintable(x.error()));
    QCOMPARE(x.sheetName(), QStringLiteral("ZemuExcel"));
    QCOMPARE(x.cell("D11").formula, QStringLiteral("SUM(D7:D10)"));

    // The default fit range is stored; the sheet name is not.
    QCOMPARE(d.fitRange, QStringLiteral("A6:Z6"));
    QVERIFY(d.sheetName.isEmpty());

    // A second export with fields left unset uses what the first one left.
    const GridExport::Result second = exporter.exportGrid(*model, allColumns(*model), d);
    QCOMPARE(second.outcome, GridExport::Outcome::Opened);
    // Each export gets a new temporary path, so the second does not write over the first workbook.
    QVERIFY(second.path != first.path);
    QVERIFY2(x.load(second.path), qPrintable(x.error()));
    QVERIFY(x.cell("D7").isNumber());
}

void TestGridExport::exportWithoutApplicationAsksWhereToSave_data()
{
    QTest::addColumn<QString>("answer"); // file name typed by the user, relative to the test folder
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("saved");
    QTest::newRow("saved") << "liste.xlsx" << int(GridExport::Outcome::Saved) << "liste.xlsx";
    QTest::newRow("suffix added") << "liste" << int(GridExport::Outcome::Saved) << "liste.xlsx";
    QTest::newRow("replaces a file") << "eski.xlsx" << int(GridExport::Outcome::Saved) << "eski.xlsx";
    QTest::newRow("cancelled") << "" << int(GridExport::Outcome::Cancelled) << "";
}

void TestGridExport::exportWithoutApplicationAsksWhereToSave()
{
    QFETCH(QString, answer);
    QFETCH(int, outcome);
    QFETCH(QString, saved);
    QTemporaryDir target;
    QVERIFY(target.isValid());
    // An existing file named eski.xlsx, so the "replaces a file" row shows that the saved workbook
    // takes its place and can be read as a workbook.
    QFile old(target.filePath(QStringLiteral("eski.xlsx")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QTemporaryDir temp;
    QVERIFY(temp.isValid());

    const auto model = gridModel(kCaptions, kRows);
    ScriptedMessages messages;
    // The save prompt is answered with this path, or with an empty string when the row cancels.
    messages.fileNames << (answer.isEmpty() ? QString() : target.filePath(answer));
    // The opener reports failure, so the export falls back to asking where to save the workbook.
    GridExport exporter(messages, [](const QString&) { return false; });
    exporter.setTemporaryFolder(temp.path());
    ExportDescription d;
    d.sheetName = QStringLiteral("Liste");
    const GridExport::Result result = exporter.exportGrid(*model, allColumns(*model), d);

    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(messages.prompts, QStringList{QStringLiteral("Excel Dosyasını Kaydet")});
    QVERIFY(messages.shown.isEmpty());
    // In every row, cancelled included, the temporary workbook no longer exists after the export.
    QVERIFY2(QDir(temp.path()).isEmpty(), "the temporary workbook is gone");
    if (saved.isEmpty()) {
        QVERIFY(result.path.isEmpty());
        return;
    }
    QCOMPARE(result.path, target.filePath(saved));
    XlsxReader x;
    QVERIFY2(x.load(result.path), qPrintable(x.error()));
    QCOMPARE(x.sheetName(), QStringLiteral("Liste"));
    // B9 is the name of the third data row.
    QCOMPARE(x.cell("B9").value, QStringLiteral("Kabin"));
}

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
