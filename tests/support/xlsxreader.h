#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Reads back the first worksheet of an .xlsx workbook for assertions: cell values, formulas,
// number formats, bold and borders, column widths and the sheet names. The parts are taken out
// of the archive with `unzip -p`.
//
//   XlsxReader x;
//   QVERIFY2(x.load(path), qPrintable(x.error()));
//   QCOMPARE(x.cell("C11").formula, "SUM(C7:C10)");
class XlsxReader {
public:
    struct Cell {
        bool exists = false; // the worksheet holds the cell (a value or only a format)
        QString type;        // "s" shared string, "str" formula text, "inlineStr", "b", "n" number
        QString value;       // the text, or the number as written in the file; for a formula its cached result
        QString formula;     // without the leading "="; empty when the cell holds none
        bool isBold = false;
        QString numberFormat; // format code, e.g. "#,##0.00", "@", "General"
        QString border;       // style of the four sides: "", "thin", "medium", …; "mixed" when they differ

        bool isNumber() const { return exists && (type.isEmpty() || type == QLatin1String("n")) && !value.isEmpty(); }
        bool isText() const { return type == QLatin1String("s") || type == QLatin1String("inlineStr"); }
        double number() const { return value.toDouble(); }
    };

    bool load(const QString& path);
    QString error() const { return m_error; }

    QStringList sheetNames() const { return m_sheetNames; }
    QString sheetName() const { return m_sheetNames.value(0); }

    // ref like "A6"; a cell that is not in the worksheet comes back with exists false.
    Cell cell(const QString& ref) const;
    // Highest row number (1-based) holding a cell; 0 for an empty worksheet.
    int lastRow() const { return m_lastRow; }
    // Number of cells the worksheet holds.
    int cellCount() const { return m_cells.size(); }
    // Width set for a column ("A", "B", …); -1 when the column has no width of its own.
    double columnWidth(const QString& letters) const;

    static int columnNumber(const QString& letters); // "A" → 1
    static QString columnLetters(int number);        // 1 → "A"

private:
    struct Style {
        int numFmtId = 0;
        int fontId = 0;
        int borderId = 0;
    };
    struct RawCell {
        QString type;
        QString value;
        QString formula;
        int style = 0;
    };

    bool readPart(const QString& path, const QString& part, QByteArray* data, bool optional);
    bool parseWorkbook(const QByteArray& xml);
    bool parseSharedStrings(const QByteArray& xml);
    bool parseStyles(const QByteArray& xml);
    bool parseSheet(const QByteArray& xml);

    QString m_error;
    QStringList m_sheetNames;
    QStringList m_sharedStrings;
    QHash<int, QString> m_numFmts;
    QList<bool> m_fontBold;
    QList<QString> m_borders;
    QList<Style> m_styles;
    QHash<QString, RawCell> m_cells;
    QHash<int, double> m_columnWidths; // 1-based column
    int m_lastRow = 0;
};
