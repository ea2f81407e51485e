/*
 * Splits a dotted text into exactly five parts. Missing parts are padded with empty strings, and
 * parts beyond the fifth are dropped.
 */
#include "data/codesplit.h"

namespace CodeSplit {

QStringList KODCOZ(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('.'));
    while (parts.size() < 5)
        parts << QString();
    return parts.mid(0, 5);
}

}  // namespace CodeSplit
