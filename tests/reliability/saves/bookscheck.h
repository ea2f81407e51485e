#pragma once
// What must hold in the books whatever happened to the workstations that wrote them: every line
// with its document, every mirror with its transfer, no registry or document number given twice,
// no item taken out twice, no stock below zero, generators ahead of what they numbered, and each
// slip's stored total equal to its lines.
#include "platform/db/currency.h"
#include "platform/db/query.h"
#include "slips/sliptypes.h"

#include <QMap>
#include <QStringList>

namespace BooksCheck {

struct Rule {
    const char* name;
    const char* sql; // the number of rows that break the rule
};

inline const Rule rules[] = {
    {"slip line without its slip",
     "SELECT COUNT(*) FROM TASHAR H WHERE NOT EXISTS (SELECT 1 FROM TISLEM T WHERE T.KAYNO = H.KAYNO)"},
    {"custody line without its document",
     "SELECT COUNT(*) FROM ZIMHAR H WHERE NOT EXISTS (SELECT 1 FROM ZIMMET Z WHERE Z.KAYNO = H.KAYNO)"},
    {"mirror entry without its transfer",
     "SELECT COUNT(*) FROM TISLEM M WHERE M.TUR = 'G' AND M.CESKOD = 8 AND NOT EXISTS "
     "(SELECT 1 FROM TISLEM B WHERE B.KAYNO = M.ILGNO AND B.TUR = 'B' AND B.ILGNO = M.KAYNO)"},
    {"transfer without its mirror entry",
     "SELECT COUNT(*) FROM TISLEM B WHERE B.TUR = 'B' AND NOT EXISTS "
     "(SELECT 1 FROM TISLEM M WHERE M.KAYNO = B.ILGNO AND M.TUR = 'G' AND M.ILGNO = B.KAYNO)"},
    {"write-off or transfer without its details",
     "SELECT COUNT(*) FROM TISLEM T WHERE T.TUR IN ('K', 'B') AND NOT EXISTS "
     "(SELECT 1 FROM DUSUM D WHERE D.KAYNO = T.KAYNO)"},
    // A mirror entry carries the number the item came in with; it issues none.
    {"registry number on two entry lines",
     "SELECT COUNT(*) - COUNT(DISTINCT H.SICIL) FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO "
     "WHERE T.TUR = 'G' AND T.CESKOD <> 8 AND H.SICIL > 0"},
    {"item in custody more often than it came in",
     "SELECT COUNT(*) FROM (SELECT Z.HESKOD, Z.SICIL, SUM(Z.MIKTAR) M FROM ZIMHAR Z WHERE Z.SICIL > 0 "
     "GROUP BY Z.HESKOD, Z.SICIL) C WHERE C.M > (SELECT COALESCE(SUM(H.MIKTAR), 0) FROM TASHAR H "
     "JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR = 'G' AND H.HESKOD = C.HESKOD AND H.SICIL = C.SICIL)"},
    // Each registry number leaves a unit (write-off, transfer) at most as often as it came into it.
    {"registry number taken out of a unit twice",
     "SELECT COUNT(*) FROM (SELECT T.BKOD, H.HESKOD, H.ESICIL, SUM(H.MIKTAR) M FROM TASHAR H "
     "JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR IN ('K', 'B') AND H.ESICIL > 0 "
     "GROUP BY T.BKOD, H.HESKOD, H.ESICIL) O WHERE O.M > (SELECT COALESCE(SUM(E.MIKTAR), 0) FROM TASHAR E "
     "JOIN TISLEM ET ON ET.KAYNO = E.KAYNO WHERE ET.TUR IN ('G', 'D') AND ET.BKOD = O.BKOD "
     "AND E.HESKOD = O.HESKOD AND E.SICIL = O.ESICIL)"},
    {"consumables below zero in a unit",
     "SELECT COUNT(*) FROM (SELECT T.BKOD, H.HESKOD, H.BFIYAT, "
     "SUM(IIF(T.TUR IN ('G', 'D'), H.MIKTAR, -H.MIKTAR)) M FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO "
     "WHERE H.HESKOD STARTING WITH '150' GROUP BY T.BKOD, H.HESKOD, H.BFIYAT) WHERE M < 0"},
    // Every slip of a unit in a year, whatever its kind, mirror entries included; opening inventory
    // is numbered on its own.
    {"slip number given twice in a unit",
     "SELECT COUNT(*) FROM (SELECT T.BKOD, EXTRACT(YEAR FROM T.TARIH) Y, T.FISNO FROM TISLEM T WHERE T.TUR <> 'D' "
     "GROUP BY 1, 2, 3 HAVING COUNT(*) > 1)"},
    {"custody document number given twice",
     "SELECT COUNT(*) FROM (SELECT FISNO FROM ZIMMET WHERE DUR = 'Z' GROUP BY FISNO HAVING COUNT(*) > 1)"},
    {"GEN_TKAYNO behind", "SELECT COUNT(*) FROM TISLEM WHERE KAYNO > GEN_ID(GEN_TKAYNO, 0)"},
    {"GEN_THARNO behind", "SELECT COUNT(*) FROM TASHAR WHERE HARNO > GEN_ID(GEN_THARNO, 0)"},
    {"GEN_SICIL behind", "SELECT COUNT(*) FROM TASHAR WHERE SICIL > GEN_ID(GEN_SICIL, 0)"},
    {"GEN_ZKAYNO behind", "SELECT COUNT(*) FROM ZIMMET WHERE KAYNO > GEN_ID(GEN_ZKAYNO, 0)"},
    {"GEN_ZFISNO behind", "SELECT COUNT(*) FROM ZIMMET WHERE FISNO > GEN_ID(GEN_ZFISNO, 0)"},
    {"GEN_ZHARNO behind", "SELECT COUNT(*) FROM ZIMHAR WHERE HARNO > GEN_ID(GEN_ZHARNO, 0)"},
};

// Slips whose stored total (TUTAR) is not the general total of their lines, summed as the slip
// store sums them.
inline QStringList wrongTotals(QSqlDatabase db)
{
    struct Sums {
        Currency goods, vat, quantity, discount;
        int count = 0;
    };
    QMap<int, Sums> sums;
    QMap<int, Currency> stored;
    Query q(db);
    if (!q.exec(QStringLiteral("SELECT KAYNO, TUTAR FROM TISLEM")))
        return {q.error().text()};
    while (q.next())
        stored[q.value(0).toInt()] = Currency::fromVariant(q.value(1));
    if (!q.exec(QStringLiteral("SELECT KAYNO, MIKTAR, BFIYAT, KDV, ISKONTO FROM TASHAR")))
        return {q.error().text()};
    while (q.next()) {
        Sums& s = sums[q.value(0).toInt()];
        const Currency miktar = Currency::fromVariant(q.value(1));
        s.goods += miktar * Currency::fromVariant(q.value(2));
        s.vat += Currency::fromVariant(q.value(3));
        s.quantity += miktar;
        s.discount += Currency::fromVariant(q.value(4));
        ++s.count;
    }
    QStringList wrong;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const Sums s = sums.value(it.key());
        const Currency lines = SlipArithmetic::totals(s.goods, s.vat, s.quantity, s.count, s.discount).general;
        if (lines != it.value())
            wrong << QStringLiteral("slip %1: stored %2, lines %3")
                         .arg(it.key())
                         .arg(it.value().toString(), lines.toString());
    }
    return wrong;
}

// Every rule with the number of rows that break it (-1 with the error when it could not be read).
inline QList<std::pair<QString, int>> counts(QSqlDatabase db, QStringList* errors)
{
    QList<std::pair<QString, int>> all;
    for (const Rule& rule : rules) {
        DbError e;
        const int count = Query::scalar(db, QString::fromUtf8(rule.sql), {}, &e).toInt();
        if (e)
            *errors << QStringLiteral("%1: %2").arg(QString::fromUtf8(rule.name), e.text());
        all.append({QString::fromUtf8(rule.name), e ? -1 : count});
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
    found << wrongTotals(db);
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
