/*
 * Walks the script one character at a time, flipping a quoted flag at each apostrophe so that ";"
 * and "--" inside quotes stay part of the statement.
 */
#include "platform/db/sqlscript.h"

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!quoted && c == QLatin1Char('-') && i + 1 < script.size() && script.at(i + 1) == QLatin1Char('-')) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            // The newline keeps the words on either side of a dropped comment apart.
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char(';')) {
            const QString s = current.trimmed();
            // Empty pieces, such as ";;" or a part holding only comments, are dropped.
            if (!s.isEmpty())
                statements << s;
            current.clear();
            continue;
        }
        current += c;
    }
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        statements << rest;
    return statements;
}
