#pragma once
// The books held to their rules (BookRules) after workstations were killed or worked at once,
// and what the workstations reported they had committed.
#include "platform/db/currency.h"
#include "platform/db/query.h"
#include "slips/sliptypes.h"
#include "yearend/bookrules.h"

#include <QMap>
#include <QStringList>

namespace BooksCheck {

// Every rule of the books with the number of things that break it (-1 with the error when it
// could not be read).
inline QList<std::pair<QString, int>> counts(QSqlDatabase db, QStringList* errors)
{
    QList<std::pair<QString, int>> all;
    for (const BookRules::Rule& rule : BookRules::rules()) {
        DbError e;
        const QStringList breaking = BookRules::breaking(db, rule, &e);
        if (e)
            *errors << QStringLiteral("%1: %2").arg(QString::fromUtf8(rule.name), e.text());
        all.append({QString::fromUtf8(rule.name), e ? -1 : int(breaking.size())});
    }
    return all;
}

// Every rule broken, with its count, and every slip with a wrong total.
inline QStringList failures(QSqlDatabase db)
{
    QStringList found;
    for (const auto& [name, count] : counts(db, &found))
        if (count > 0)
            found << QStringLiteral("%1: %2").arg(name).arg(count);
    DbError e;
    for (const QString& slip : BookRules::wrongTotals(db, &e))
        found << QStringLiteral("slip with a wrong total: %1").arg(slip);
    if (e)
        found << e.text();
    return found;
}

// "K 12 B 3" from the lines of a workstation's output that start with the word, by kind letter.
inline QString perKind(const QByteArray& output, const QByteArray& word)
{
    QMap<QChar, int> n;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() >= 2 && parts.at(0) == word)
            ++n[QLatin1Char(parts.at(1).at(0))];
    }
    QStringList text;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        text << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return text.isEmpty() ? QStringLiteral("none") : text.join(QLatin1Char(' '));
}

// Committed documents a workstation reported on its standard output ("ok G 123"), by kind letter.
inline QList<std::pair<QChar, int>> committed(const QByteArray& output)
{
    QList<std::pair<QChar, int>> documents;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 3 && parts.at(0) == "ok")
            documents.append({QLatin1Char(parts.at(1).at(0)), parts.at(2).toInt()});
    }
    return documents;
}

// The committed documents that are not in the books.
inline QStringList lost(QSqlDatabase db, const QList<std::pair<QChar, int>>& documents)
{
    QStringList gone;
    for (const auto& [kind, kayno] : documents) {
        const bool custody = kind == QLatin1Char('Z') || kind == QLatin1Char('R');
        const QString sql = custody ? QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE KAYNO = ?")
                                    : QStringLiteral("SELECT COUNT(*) FROM TISLEM WHERE KAYNO = ?");
        DbError e;
        if (Query::scalar(db, sql, {kayno}, &e).toInt() != 1)
            gone << QStringLiteral("committed %1 %2 is gone %3").arg(kind).arg(kayno).arg(e.text());
    }
    return gone;
}

} // namespace BooksCheck
