/*
 * Reads a saved workbook for tests. Each needed part is extracted with the external unzip tool and
 * parsed with QXmlStreamReader into shared strings, number formats, fonts, borders, cell styles
 * and the cells of the first sheet. load() resets all state and must run before any query. cell()
 * joins a raw cell with its style entries.
 */
#include "support/xlsxreader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Number formats that workbooks refer to by id without listing them.
QString builtInFormat(int id)
{
    // Ids missing from this table come back as builtin:<id>, so a check can still see the id.
    static const QHash<int, QString> formats{
        {0, QStringLiteral("General")},      {1, QStringLiteral("0")},         {2, QStringLiteral("0.00")},
        {3, QStringLiteral("#,##0")},        {4, QStringLiteral("#,##0.00")},  {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")},       {11, QStringLiteral("0.00E+00")}, {14, QStringLiteral("mm-dd-yy")},
        {22, QStringLiteral("m/d/yy h:mm")}, {49, QStringLiteral("@")}};
    return formats.value(id, QStringLiteral("builtin:%1").arg(id));
}

int attributeInt(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toInt();
}

QString parseError(const QString& part, const QXmlStreamReader& xml)
{
    return QStringLiteral("%1: %2 at line %3").arg(part, xml.errorString()).arg(xml.lineNumber());
}

} // namespace

int XlsxReader::columnNumber(const QString& letters)
{
    int n = 0;
    // Base 26 with no zero digit: for AB, n becomes 1, then 1*26+2 = 28. Lower case counts as
    // upper, and an empty string gives 0.
    for (QChar ch : letters)
        n = n * 26 + (ch.toUpper().unicode() - u'A' + 1);
    return n;
}

QString XlsxReader::columnLetters(int number)
{
    QString letters;
    // The inverse: 28 gives 27 % 26 = B, then n = 27 / 26 = 1 gives A, so AB. Zero or a negative
    // number gives an empty string.
    for (int n = number; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

bool XlsxReader::readPart(const QString& path, const QString& part, QByteArray* data, bool optional)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    if (!unzip.waitForFinished(120000)) {
        m_error = QStringLiteral("unzip did not finish for %1: %2").arg(part, unzip.errorString());
        return false;
    }
    *data = unzip.readAllStandardOutput();
    // Empty output counts as a missing part, just as a failed exit does. An optional part then
    // yields empty data and success.
    if (unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0 || data->isEmpty()) {
        if (optional) {
            data->clear();
            return true;
        }
        m_error = QStringLiteral("%1 not found in %2 (unzip exit %3: %4)")
                      .arg(part, path)
                      .arg(unzip.exitCode())
                      .arg(QString::fromLocal8Bit(unzip.readAllStandardError()).trimmed());
        return false;
    }
    return true;
}

// Starts from a fresh reader and stops at the first part that cannot be read. Only sheet1.xml is
// read, and sharedStrings.xml may be absent.
bool XlsxReader::load(const QString& path)
{
    *this = XlsxReader();
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("no file %1").arg(path);
        return false;
    }
    QByteArray workbook, strings, styles, sheet;
    if (!readPart(path, QStringLiteral("xl/workbook.xml"), &workbook, false) ||
        !readPart(path, QStringLiteral("xl/sharedStrings.xml"), &strings, true) ||
        !readPart(path, QStringLiteral("xl/styles.xml"), &styles, false) ||
        !readPart(path, QStringLiteral("xl/worksheets/sheet1.xml"), &sheet, false))
        return false;
    // The order matters: parseSheet turns shared-string indexes into text, so m_sharedStrings must
    // be filled first.
    return parseWorkbook(workbook) && parseSharedStrings(strings) && parseStyles(styles) && parseSheet(sheet);
}

bool XlsxReader::parseWorkbook(const QByteArray& data)
{
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            m_sheetNames << xml.attributes().value(QLatin1String("name")).toString();
    }
    if (xml.hasError()) {
        m_error = parseError(QStringLiteral("workbook.xml"), xml);
        return false;
    }
    return true;
}

bool XlsxReader::parseSharedStrings(const QByteArray& data)
{
    if (data.isEmpty())
        return true;
    QXmlStreamReader xml(data);
    QString current;
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Each <si> makes one entry, whose position is the index a type-s cell stores. Its
            // rich-text <t> runs are joined.
            if (xml.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (inItem && xml.name() == QLatin1String("t")) {
                current += xml.readElementText();
            } else if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement(); // phonetic hints are not part of the text
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
            m_sharedStrings << current;
            inItem = false;
        }
    }
    if (xml.hasError()) {
        m_error = parseError(QStringLiteral("sharedStrings.xml"), xml);
        return false;
    }
    return true;
}

bool XlsxReader::parseStyles(const QByteArray& data)
{
    QXmlStreamReader xml(data);
    QString section;
    QStringList sides; // border sides of the current <border>
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            // Only the current section is tracked. Fonts, borders and xf elements outside the
            // listed sections are not counted, so cellStyleXfs entries never become cell styles.
            if (name == QLatin1String("numFmts") || name == QLatin1String("fonts") ||
                name == QLatin1String("borders") || name == QLatin1String("cellXfs") ||
                name == QLatin1String("cellStyleXfs")) {
                section = name.toString();
            } else if (name == QLatin1String("numFmt")) {
                m_numFmts.insert(attributeInt(xml, "numFmtId"),
                                 xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (section == QLatin1String("fonts") && name == QLatin1String("font")) {
                // One flag per font keeps positions equal to fontId. A <b> without val, or with
                // val 1 or true, sets the flag; any other val clears it.
                m_fontBold << false;
            } else if (section == QLatin1String("fonts") && name == QLatin1String("b") && !m_fontBold.isEmpty()) {
                const auto val = xml.attributes().value(QLatin1String("val"));
                m_fontBold.last() = val.isEmpty() || val == QLatin1String("1") || val == QLatin1String("true");
            } else if (section == QLatin1String("borders") && name == QLatin1String("border")) {
                sides.clear();
            } else if (section == QLatin1String("borders") &&
                       (name == QLatin1String("left") || name == QLatin1String("right") ||
                        name == QLatin1String("top") || name == QLatin1String("bottom"))) {
                // A side with no style adds an empty string.
                sides << xml.attributes().value(QLatin1String("style")).toString();
            } else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
                Style s;
                s.numFmtId = attributeInt(xml, "numFmtId");
                s.fontId = attributeInt(xml, "fontId");
                s.borderId = attributeInt(xml, "borderId");
                // Positions in m_styles are the s values that cells use.
                m_styles << s;
            }
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (section == QLatin1String("borders") && name == QLatin1String("border")) {
                // One style when all four sides agree.
                sides.removeDuplicates();
                // Four thin sides give thin, and thin with medium gives mixed. An unstyled side
                // counts as a distinct value, and no sides give an empty string.
                m_borders << (sides.size() <= 1 ? sides.value(0) : QStringLiteral("mixed"));
            } else if (name.toString() == section) {
                section.clear();
            }
        }
    }
    if (xml.hasError()) {
        m_error = parseError(QStringLiteral("styles.xml"), xml);
        return false;
    }
    return true;
}

bool XlsxReader::parseSheet(const QByteArray& data)
{
    static const QRegularExpression refPattern(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    QXmlStreamReader xml(data);
    QString ref;
    RawCell cell;
    bool inCell = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("col")) {
                const double width = xml.attributes().value(QLatin1String("width")).toDouble();
                // Only custom widths are kept, for each column from min to max inclusive.
                if (xml.attributes().value(QLatin1String("customWidth")) == QLatin1String("1")) {
                    for (int c = attributeInt(xml, "min"); c <= attributeInt(xml, "max"); ++c)
                        m_columnWidths.insert(c, width);
                }
            } else if (name == QLatin1String("c")) {
                inCell = true;
                // A missing s attribute gives style 0.
                cell = RawCell();
                ref = xml.attributes().value(QLatin1String("r")).toString();
                cell.type = xml.attributes().value(QLatin1String("t")).toString();
                cell.style = attributeInt(xml, "s");
            } else if (inCell && name == QLatin1String("v")) {
                cell.value = xml.readElementText();
            } else if (inCell && name == QLatin1String("f")) {
                cell.formula = xml.readElementText();
            } else if (inCell && name == QLatin1String("t")) {
                cell.value += xml.readElementText(); // inline string
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            inCell = false;
            if (cell.type == QLatin1String("s"))
                cell.value = m_sharedStrings.value(cell.value.toInt());
            const QRegularExpressionMatch m = refPattern.match(ref);
            if (!m.hasMatch()) {
                m_error = QStringLiteral("sheet1.xml: cell without a reference");
                return false;
            }
            // For B12 the last row becomes at least 12; a repeated reference replaces the earlier
            // cell.
            m_lastRow = std::max(m_lastRow, m.captured(2).toInt());
            m_cells.insert(ref, cell);
        }
    }
    if (xml.hasError()) {
        m_error = parseError(QStringLiteral("sheet1.xml"), xml);
        return false;
    }
    return true;
}

XlsxReader::Cell XlsxReader::cell(const QString& ref) const
{
    Cell result;
    // An unknown reference returns a Cell with exists left false.
    const auto it = m_cells.constFind(ref.toUpper());
    if (it == m_cells.constEnd())
        return result;
    result.exists = true;
    result.type = it->type;
    result.value = it->value;
    result.formula = it->formula;
    // An unknown style index gives a default Style, an unknown font gives not bold and an unknown
    // border gives an empty string.
    const Style style = m_styles.value(it->style);
    result.numberFormat =
        m_numFmts.contains(style.numFmtId) ? m_numFmts.value(style.numFmtId) : builtInFormat(style.numFmtId);
    result.isBold = m_fontBold.value(style.fontId, false);
    result.border = m_borders.value(style.borderId);
    return result;
}

double XlsxReader::columnWidth(const QString& letters) const
{
    // A column without a custom width gives -1.0.
    return m_columnWidths.value(columnNumber(letters), -1.0);
}
