/*
 * Writes a grid's chosen columns into a one-sheet xlsx workbook with libxlsxwriter, then opens it
 * or moves it where the user picks. exportTable wraps plain texts in a model and calls exportGrid.
 * exportGrid writes to a temporary file through writeWorkbook, then tries the opener and falls
 * back to the save dialog of Messages. writeWorkbook works in stages: it loads every row, checks
 * the limits, writes captions, then data cells while summing money columns and measuring texts for
 * the fit range, then totals, column widths and titles, and finally closes the workbook, which is
 * when the file is written.
 */
#include "platform/export/gridexport.h"

#include "platform/db/currency.h"
#include "platform/ui/messages.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <xlsxwriter.h>

namespace {

// Rows and columns in 0-based worksheet numbers.
constexpr int kTitleRow = 1;       // titles in rows 2, 3, 4
// The header, data and total rows follow from these: with N data rows, data fills 0-based rows 6
// to N+5, row N+6 stays empty and the totals go in row N+7.
constexpr int kHeaderRow = 5;      // row 6
constexpr int kFirstDataRow = 6;   // row 7
constexpr int kLetterColumns = 26; // A to Z: bold header, totals
// Texts are cut to this many UTF-16 units before being written as UTF-8.
constexpr int kMaxTextLength = 32767;
// Upper bound for a fitted column width, in the same units as textWidth.
constexpr double kMaxWidth = 255.0;

const char* const kMoneyFormat = "#,##0.00";
const char* const kTextFormat = "@";

// Bijective base-26 letters of a 0-based column: column 0 gives "A"; column 26 gives n=27, first
// 'A' from (27-1)%26=0, then n=1 gives another 'A', so "AA".
QString columnLetters(int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

// Inverse of columnLetters for upper-case letters: "AA" gives 1*26+1=27, returned as 26. The
// caller upper-cases the text first.
int columnNumber(const QString& letters)
{
    int n = 0;
    for (QChar ch : letters)
        n = n * 26 + (ch.unicode() - u'A' + 1);
    return n - 1;
}

// A cell range such as "A6:Z6", "B2", "A:C"; rows are 0-based, lastRow -1 means to the end.
struct CellRange {
    int firstColumn = 0;
    int lastColumn = -1;
    int firstRow = 0;
    int lastRow = -1;

    bool contains(int row, int column) const
    {
        // lastRow below 0 stands for a range without row numbers, such as "A:C", which covers
        // every row.
        return column >= firstColumn && column <= lastColumn && row >= firstRow && (lastRow < 0 || row <= lastRow);
    }
};

// Returns nothing when the text is not a range, so no column is fitted. "A6:Z6" gives columns 0 to
// 25 and rows 5 to 5. "B2" repeats its single cell as both ends. "A:C" keeps lastRow at -1. "A6:C"
// mixes a row with no row and is refused, and so is row "0", which would become -1.
std::optional<CellRange> parseRange(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\$?([A-Z]{1,3})\$?(\d*)(?::\$?([A-Z]{1,3})\$?(\d*))?$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    CellRange r;
    r.firstColumn = columnNumber(m.captured(1).toUpper());
    r.lastColumn = m.captured(3).isEmpty() ? r.firstColumn : columnNumber(m.captured(3).toUpper());
    const QString firstRow = m.captured(2);
    // Without a second part, the first cell's row is also the last row.
    const QString lastRow = m.captured(3).isEmpty() ? firstRow : m.captured(4);
    if (firstRow.isEmpty() != lastRow.isEmpty())
        return std::nullopt;
    if (!firstRow.isEmpty()) {
        r.firstRow = firstRow.toInt() - 1;
        r.lastRow = lastRow.toInt() - 1;
        if (r.firstRow < 0 || r.lastRow < 0)
            return std::nullopt;
    }
    // Reversed ends such as "C:A" are put in order instead of being refused.
    if (r.firstColumn > r.lastColumn)
        std::swap(r.firstColumn, r.lastColumn);
    if (r.lastRow >= 0 && r.firstRow > r.lastRow)
        std::swap(r.firstRow, r.lastRow);
    return r;
}

// Worksheet names may not hold []:*?/\, may not begin or end with an apostrophe and have at
// most 31 characters.
QString validSheetName(const QString& name)
{
    QString valid = name;
    static const QRegularExpression forbidden(QStringLiteral(R"([\[\]:*?/\\])"));
    valid.replace(forbidden, QStringLiteral("_"));
    // Leading apostrophes go before truncation and trailing ones after it, so the cut cannot leave
    // an apostrophe at the end.
    while (valid.startsWith(QLatin1Char('\'')))
        valid.remove(0, 1);
    valid.truncate(LXW_SHEETNAME_MAX);
    while (valid.endsWith(QLatin1Char('\'')))
        valid.chop(1);
    // A name left empty or made only of spaces falls back to the default sheet name.
    return valid.trimmed().isEmpty() ? ExportDescription::defaultSheetName : valid;
}

QByteArray cellString(const QString& text)
{
    return text.left(kMaxTextLength).toUtf8();
}

// The value of a money cell: amounts as they are, other numbers to four decimals (like the
// amounts the program keeps), empty cells as 0, texts when they read as a number; nothing for
// other texts.
std::optional<Currency> moneyValue(const QVariant& value, const QLocale& turkish)
{
    // Missing and null values count as 0, so they still add nothing to the column sum.
    if (!value.isValid() || value.isNull())
        return Currency();
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    double v = 0;
    bool ok = false;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return Currency();
        // The C locale is tried first, so "1234.56" reads as 1234.56; "1.234,56" fails there and
        // is then read the Turkish way. Text such as "abc" gives nothing, and the caller writes it
        // as a string.
        v = QLocale::c().toDouble(text, &ok);
        if (!ok)
            v = turkish.toDouble(text, &ok);
    } else {
        v = value.toDouble(&ok);
    }
    // NaN and infinity are not amounts; they go back to the caller as text.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return Currency::fromDouble(v);
}

// The text of a text cell: dates in the Turkish way, numbers with a decimal comma.
QString cellText(const QVariant& value, const QLocale& turkish)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight is shown as a bare date.
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // With the group separator turned off by the caller, 1234.5 becomes "1234,5".
        return turkish.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

// Width of a text in column-width units of the default font; bold text runs a little wider.
double textWidth(const QString& text, bool bold)
{
    // Only the longest line of a multi-line text counts. For example, "Tutar" in bold gives
    // 5*1.1+1 = 6.5.
    qsizetype longest = 0;
    for (const auto& line : QStringView(text).split(u'\n'))
        longest = std::max(longest, line.size());
    if (longest == 0)
        return 0;
    return std::min(kMaxWidth, longest * (bold ? 1.1 : 1.0) + 1.0);
}

// The formats of one workbook; libxlsxwriter owns them.
struct Formats {
    lxw_format* bold = nullptr;
    lxw_format* header = nullptr; // A to Z
    // Set only when borders are on; otherwise captions beyond Z are written with no format at all.
    lxw_format* headerBeyondZ = nullptr;
    lxw_format* money = nullptr;
    lxw_format* text = nullptr;
    lxw_format* total = nullptr;
    lxw_format* moneyColumn = nullptr;
    lxw_format* textColumn = nullptr;

    Formats(lxw_workbook* wb, bool borders)
    {
        bold = workbook_add_format(wb);
        format_set_bold(bold);

        header = workbook_add_format(wb);
        format_set_bold(header);
        if (borders) {
            format_set_border(header, LXW_BORDER_MEDIUM);
            headerBeyondZ = workbook_add_format(wb);
            format_set_border(headerBeyondZ, LXW_BORDER_MEDIUM);
        }

        money = workbook_add_format(wb);
        format_set_num_format(money, kMoneyFormat);
        text = workbook_add_format(wb);
        format_set_num_format(text, kTextFormat);
        if (borders) {
            format_set_border(money, LXW_BORDER_THIN);
            format_set_border(text, LXW_BORDER_THIN);
        }

        // The total cell has the money number format but no border, even when borders are on.
        total = workbook_add_format(wb);
        format_set_num_format(total, kMoneyFormat);
        // These two are column-wide formats set through worksheet_set_column, so cells nobody
        // writes in a column still show money or text.
        moneyColumn = workbook_add_format(wb);
        format_set_num_format(moneyColumn, kMoneyFormat);
        textColumn = workbook_add_format(wb);
        format_set_num_format(textColumn, kTextFormat);
    }
};

// What the window shows when an export fails: a warning and the technical reason.
QString failureText(const QString& reason)
{
    return QStringLiteral("DİKKAT! Excel Dosyası Oluşturulamadı..\n") + reason;
}

// Returns false so that callers can write "return fail(...)". A null error pointer drops the
// message.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

const QString GridExport::saveCaption = QStringLiteral("Excel Dosyasını Kaydet");
const QString GridExport::saveFilter = QStringLiteral("Excel Çalışma Kitabı (*.xlsx)");

// An empty opener is replaced by the desktop opener, so m_opener can always be called.
GridExport::GridExport(Messages& messages, Opener opener) : m_messages(messages), m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = &GridExport::openWithDesktop;
}

bool GridExport::writeWorkbook(const QAbstractItemModel& model, const QList<int>& columns,
                               const ExportDescription& description, const QString& path, QString* error)
{
    // A grid over a query loads its rows in pages; the export takes them all. Loading rows leaves
    // the model's data as it is.
    auto& loading = const_cast<QAbstractItemModel&>(model);
    // Every row has to be loaded before the limits are checked and rows are counted.
    while (loading.canFetchMore(QModelIndex()))
        loading.fetchMore(QModelIndex());

    for (int column : columns) {
        if (column < 0 || column >= model.columnCount())
            return fail(error, QStringLiteral("column %1 is not in the grid").arg(column));
    }
    if (columns.size() > LXW_COL_MAX)
        return fail(error, QStringLiteral("a worksheet holds at most %1 columns").arg(LXW_COL_MAX));
    const int rows = model.rowCount();
    // Example: 10 rows give totalRow 18, written at 0-based row 17 with =SUM(X7:X17). Data ends in
    // row 16, so row 17 is empty but still covered by the sum.
    const int totalRow = kFirstDataRow + rows + 2; // N + 8, 1-based
    if (totalRow > LXW_ROW_MAX)
        return fail(error, QStringLiteral("a worksheet holds at most %1 rows").arg(LXW_ROW_MAX));

    // Nothing has been written to path yet; workbook_new only sets up the workbook in memory.
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb)
        return fail(error, QStringLiteral("cannot create the workbook %1").arg(path));
    lxw_worksheet* ws =
        workbook_add_worksheet(wb, validSheetName(description.effectiveSheetName()).toUtf8().constData());
    // If the fallback name also fails, ws stays null. The writes below pass that null worksheet on
    // to the library.
    if (!ws) // a name the library still refuses
        ws = workbook_add_worksheet(wb, ExportDescription::defaultSheetName.toUtf8().constData());
    const Formats f(wb, description.borders);

    const std::optional<CellRange> fit = parseRange(description.effectiveFitRange());
    // Widths are indexed by export position, not by model column. A 0 means nothing in that column
    // was measured.
    QList<double> widths(columns.size(), 0.0);
    auto measure = [&](int row, int column, const QString& text, bool bold) {
        if (fit && fit->contains(row, column))
            widths[column] = std::max(widths[column], textWidth(text, bold));
    };
    // Texts of numbers without group separators (as a field shows its value); money as the
    // spreadsheet shows it, for the column widths.
    QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    // A second locale, with group separators, measures money the way "#,##0.00" shows it.
    const QLocale money(QLocale::Turkish, QLocale::Turkey);

    // Captions; row 6 is bold from A to Z only.
    for (int c = 0; c < columns.size(); ++c) {
        const QString caption = model.headerData(columns[c], Qt::Horizontal, Qt::DisplayRole).toString();
        const bool bold = c < kLetterColumns;
        worksheet_write_string(ws, kHeaderRow, c, cellString(caption).constData(), bold ? f.header : f.headerBeyondZ);
        measure(kHeaderRow, c, caption, bold);
    }
    // Empty captions up to Z get the bold format too, so the whole of A6:Z6 is bold.
    for (int c = columns.size(); c < kLetterColumns; ++c)
        worksheet_write_blank(ws, kHeaderRow, c, f.bold);

    QList<Currency> sums(columns.size());
    QList<bool> isMoney(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        isMoney[c] = description.isMoneyColumn(c);
    // When the fit range ends above the data, as the default A6:Z6 does, the data texts are not
    // formatted for measuring at all.
    const bool fitsData = fit && (fit->lastRow < 0 || fit->lastRow >= kFirstDataRow);

    for (int r = 0; r < rows; ++r) {
        const int row = kFirstDataRow + r;
        for (int c = 0; c < columns.size(); ++c) {
            const QModelIndex index = model.index(r, columns[c]);
            if (isMoney[c]) {
                // EditRole is tried first, since it may hold the raw amount, while display text
                // may carry formatting. Display text is used only when the model gives no edit
                // value.
                QVariant value = model.data(index, Qt::EditRole);
                if (!value.isValid())
                    value = model.data(index, Qt::DisplayRole);
                if (const std::optional<Currency> amount = moneyValue(value, turkish)) {
                    // Only cells that read as a number go into the sum. A text in a money column
                    // keeps the money format but adds nothing to the total.
                    worksheet_write_number(ws, row, c, amount->toDouble(), f.money);
                    sums[c] += *amount;
                    if (fitsData)
                        measure(row, c, money.toString(amount->toDouble(), 'f', 2), false);
                    continue;
                }
                const QString text = cellText(value, turkish);
                worksheet_write_string(ws, row, c, cellString(text).constData(), f.money);
                if (fitsData)
                    measure(row, c, text, false);
            } else {
                const QString text = cellText(model.data(index, Qt::DisplayRole), turkish);
                worksheet_write_string(ws, row, c, cellString(text).constData(), f.text);
                if (fitsData)
                    measure(row, c, text, false);
            }
        }
    }

    // Totals: the sums reach down to the empty row N + 7. The cached result lets viewers that do
    // not recalculate show the right figure.
    for (int c = 0; c < std::min<int>(columns.size(), kLetterColumns); ++c) {
        if (!isMoney[c])
            continue;
        const QString letter = columnLetters(c);
        const QString formula = QStringLiteral("=SUM(%1%2:%1%3)").arg(letter).arg(kFirstDataRow + 1).arg(totalRow - 1);
        const double sum = sums[c].toDouble();
        // Because the cached value is stored with the formula, viewers that do not recalculate can
        // still show the total.
        worksheet_write_formula_num(ws, totalRow - 1, c, formula.toUtf8().constData(), f.total, sum);
        // The total is measured against the fit range like any other cell, so it can widen its
        // column only when the range reaches row N+8.
        measure(totalRow - 1, c, money.toString(sum, 'f', 2), false);
    }

    for (int c = 0; c < columns.size(); ++c) {
        // A column inside the fit range that measured nothing keeps the library's default width.
        const bool fitted = fit && c >= fit->firstColumn && c <= fit->lastColumn && widths[c] > 0;
        worksheet_set_column(ws, c, c, fitted ? widths[c] : LXW_DEF_COL_WIDTH,
                             isMoney[c] ? f.moneyColumn : f.textColumn);
    }

    const QString titles[] = {description.title1, description.title2, description.title3};
    for (int i = 0; i < 3; ++i) {
        if (!titles[i].isEmpty())
            worksheet_write_string(ws, kTitleRow + i, 0, cellString(titles[i]).constData(), f.bold);
    }

    // Every failure to write the file comes out here, and lxw_strerror supplies the reason.
    const lxw_error result = workbook_close(wb);
    if (result != LXW_NO_ERROR)
        return fail(
            error,
            QStringLiteral("cannot write the workbook %1: %2").arg(path, QString::fromUtf8(lxw_strerror(result))));
    return true;
}

GridExport::Result GridExport::exportTable(const QStringList& captions, const QList<QStringList>& rows,
                                           ExportDescription& description)
{
    // Cells beyond the captions are dropped, and short rows leave their last cells without an
    // item, which are exported as empty.
    QStandardItemModel model(int(rows.size()), int(captions.size()));
    QList<int> order;
    for (int c = 0; c < captions.size(); ++c) {
        model.setHeaderData(c, Qt::Horizontal, captions.at(c));
        order << c;
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < captions.size() && c < rows.at(r).size(); ++c)
            model.setItem(r, c, new QStandardItem(rows.at(r).at(c)));
    // Every column is exported in caption order, and all of them are text unless the description
    // marks them 'E'.
    return exportGrid(model, order, description);
}

GridExport::Result GridExport::exportGrid(const QAbstractItemModel& model, const QList<int>& columns,
                                          ExportDescription& description)
{
    // This writes into the caller's description, so the default range stays there for later
    // exports.
    if (description.fitRange.isEmpty())
        description.fitRange = ExportDescription::defaultFitRange;

    Result result;
    const QString folder = m_tempFolder.isEmpty() ? QDir::tempPath() : m_tempFolder;
    QTemporaryFile temp(QDir(folder).filePath(QStringLiteral("ZemuExcel-XXXXXX.xlsx")));
    // The file must outlive this function, because the opened application reads it. It is closed
    // at once so that libxlsxwriter can write to the same path.
    temp.setAutoRemove(false);
    if (!temp.open()) {
        result.error =
            failureText(QStringLiteral("cannot create a temporary file in %1: %2").arg(folder, temp.errorString()));
        return result;
    }
    const QString path = temp.fileName();
    temp.close();

    QString error;
    if (!writeWorkbook(model, columns, description, path, &error)) {
        // Removing the temporary file after a failed write keeps half-written workbooks from
        // piling up in the folder.
        QFile::remove(path);
        result.error = failureText(error);
        return result;
    }
    // If the opener succeeds, the file is left in the temporary folder, and the result reports
    // that path.
    if (m_opener(path)) {
        result.outcome = Outcome::Opened;
        result.path = path;
        return result;
    }

    // No spreadsheet application: keep the workbook where the user says.
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(validSheetName(description.effectiveSheetName()) + QStringLiteral(".xlsx"));
    QString target = m_messages.saveFileName(saveCaption, suggested, saveFilter);
    // An empty name means the dialog was cancelled. The temporary workbook is removed and nothing
    // is reported as an error.
    if (target.isEmpty()) {
        QFile::remove(path);
        result.outcome = Outcome::Cancelled;
        return result;
    }
    // "Rapor" becomes "Rapor.xlsx", and so does "Rapor.XLSX" unchanged; "Rapor.xls" becomes
    // "Rapor.xls.xlsx".
    if (QFileInfo(target).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        target += QStringLiteral(".xlsx");
    // The save dialog has already asked before replacing a file.
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(path);
        result.error = failureText(QStringLiteral("cannot replace %1").arg(target));
        return result;
    }
    // The existing target was removed just above, so the rename does not meet an occupied name.
    if (!QFile::rename(path, target)) {
        QFile::remove(path);
        result.error = failureText(QStringLiteral("cannot save the workbook as %1").arg(target));
        return result;
    }
    result.outcome = Outcome::Saved;
    result.path = target;
    return result;
}

bool GridExport::openWithDesktop(const QString& path)
{
    // The result is whatever openUrl returns, taken as whether an application accepted the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
