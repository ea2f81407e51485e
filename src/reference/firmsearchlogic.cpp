/*
 * Builds and runs the search query. load upper-cases the typed text under Turkish rules, escapes
 * it and wraps it in percent signs for a LIKE on the name or contact column, then refills the rows
 * in that column's order. rowOf finds a key among them. An empty text lists every firm.
 */
#include "reference/firmsearchlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/searchtext.h"

#include <QLocale>

namespace {
const char* const kFirms = R"(
    SELECT F.FKOD, F.FIRMA, F.YETKILI, I.ILADI, C.ILCE, FT.FAAL
    FROM FIRMA F
    LEFT JOIN IL I ON (I.ILKOD = F.ILKOD)
    LEFT JOIN ILCE C ON (C.ILCEKOD = F.ILCEKOD)
    LEFT JOIN FAAL FT ON (FT.FTKOD = F.FTKOD))";
// The typed text is a plain substring: its own % and _ are escaped, so the pattern's parameter
// holds the longest text of the column with every letter escaped.
const int kNameLength = 50;    // FIRMA.FIRMA
const int kContactLength = 30; // FIRMA.YETKILI
// The column is upper-cased before the comparison, like the typed text. The backslash is the
// escape character both in this clause and in the replacements in load.
QString like(const char* column, int length)
{
    return QStringLiteral(" WHERE UPPER(%1 COLLATE PXW_TURK) LIKE %2 ESCAPE '\\'")
        .arg(QLatin1String(column), SearchText::pattern(2 * length));
}
const char* const kByName = R"( ORDER BY F.FIRMA COLLATE PXW_TURK, F.FKOD)";
const char* const kByContact = R"( ORDER BY F.YETKILI COLLATE PXW_TURK, F.FKOD)";
} // namespace

DbError FirmSearchLogic::load()
{
    m_rows.clear();
    const bool byName = criterion == Criterion::Name;
    QString sql = QString::fromUtf8(kFirms);
    QVariantList values;
    if (!text.isEmpty()) {
        // Turkish rules upper-case i to İ and ı to I.
        QString part = QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(text);
        // When canMatch rejects the text for the column's length, load returns no rows and no
        // error, without querying.
        if (!SearchText::canMatch(part, byName ? kNameLength : kContactLength))
            return {};
        sql += byName ? like("F.FIRMA", kNameLength) : like("F.YETKILI", kContactLength);
        // The backslash is doubled first, otherwise the backslashes added for % and _ would be
        // doubled too. A typed "50%" becomes the parameter "%50\%%".
        part.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        values << QLatin1Char('%') + part + QLatin1Char('%');
    }
    sql += QString::fromUtf8(byName ? kByName : kByContact);
    Query q(m_session.dm().mainConnection());
    if (!q.exec(sql, values))
        return q.error();
    while (q.next())
        m_rows << Row{q.value(0).toInt(), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
    return {};
}

int FirmSearchLogic::rowOf(int fkod) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).fkod == fkod)
            return i;
    return -1;
}
