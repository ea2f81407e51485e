/*
 * Decides whether a search text could match a WIN1254 column, and builds the cast for its LIKE
 * parameter.
 */
#include "platform/db/searchtext.h"

#include "platform/db/win1254.h"

bool SearchText::storable(const QString& text)
{
    for (const QChar c : text)
        if (!Win1254::canEncode(c.unicode()))
            return false;
    return true;
}

bool SearchText::canMatch(const QString& text, int columnLength)
{
    return text.size() <= columnLength && storable(text);
}

QString SearchText::pattern(int columnLength)
{
    // Two extra characters leave room for the "%" on each side: length 75 gives VARCHAR(77).
    return QStringLiteral("CAST(? AS VARCHAR(%1))").arg(columnLength + 2);
}
