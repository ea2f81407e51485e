/*
 * Holds the year-end bookkeeping checks as SQL texts, each paired with a name and a Turkish
 * heading, and runs them against an open database. rules() builds the list once and hands out the
 * same reference. breaking() runs one rule's query and collects the first column of every row, so
 * a rule holds when nothing comes back. wrongTotals() stands apart from the list: it reads every
 * slip's stored total and every slip line, sums the lines per slip in memory and recomputes the
 * general total through SlipArithmetic for comparison.
 */
#include "yearend/bookrules.h"

#include "platform/db/currency.h"
#include "platform/db/query.h"
#include "slips/sliptypes.h"

#include <QMap>

namespace BookRules {

// The list is a function-local static, built on the first call and kept for the program's
// lifetime, so a caller may keep the returned reference and pointers to its Rules. Each query
// yields one text column per row.
const QList<Rule>& rules()
{
    // The transfer rules check the link from both sides: a 'B' slip and its 'G' entry must name
    // each other in ILGNO, so a link set on only one slip is listed by one of the pair. The
    // quantity rules compare sums, not rows. Custody of 3 against entries of 2 for one code and
    // registry number is listed, and with no entry at all COALESCE makes the entry side 0. A
    // consumable group with entries of 10 and exits of 12 sums to -2 and is listed. GEN_ID(gen, 0)
    // reads a generator without advancing it.
    static const QList<Rule> all = {
        {"request number twice",
         "DİKKAT! Taşınır İstek Tablosu KAYNO alanında tekrarlanan kayıtlar bulunmuştur. Kayıtlar:",
         "SELECT KAYNO FROM ISTEK GROUP BY KAYNO HAVING COUNT(*) > 1 ORDER BY KAYNO"},
        {"slip record number twice",
         "DİKKAT! Taşınır Fiş Tablosu KAYNO alanında tekrarlanan kayıtlar bulunmuştur. Kayıtlar(Kayıt No)):",
         "SELECT KAYNO FROM TISLEM GROUP BY KAYNO HAVING COUNT(*) > 1 ORDER BY KAYNO"},
        {"custody record number twice",
         "DİKKAT! Zimmet Fiş Tablosu KAYNO alanında tekrarlanan kayıtlar bulunmuştur. Kayıtlar(Kayıt No):",
         "SELECT KAYNO FROM ZIMMET GROUP BY KAYNO HAVING COUNT(*) > 1 ORDER BY KAYNO"},
        {"slip line without its slip",
         "DİKKAT! Taşınır fişleriyle ilişkilendirilemeyen hareket kaydı bulundu. Kayıtlar(Kayıt No):",
         "SELECT DISTINCT H.KAYNO FROM TASHAR H WHERE NOT EXISTS (SELECT 1 FROM TISLEM T WHERE T.KAYNO = H.KAYNO) "
         "ORDER BY H.KAYNO"},
        {"custody line without its document",
         "DİKKAT! Zimmet fişleriyle ilişkilendirilemeyen Zimmet Hareket kaydı bulundu. Kayıtlar(Kayıt No):",
         "SELECT DISTINCT Z.KAYNO FROM ZIMHAR Z WHERE NOT EXISTS (SELECT 1 FROM ZIMMET M WHERE M.KAYNO = Z.KAYNO) "
         "ORDER BY Z.KAYNO"},
        {"slip line of a code not in the plan",
         "DİKKAT! Hesap planında bulunmayan taşınır hareketi bulunmuştur. Fişler(Fiş No,Fiş Tarihi):",
         "SELECT T.FISNO || '(' || EXTRACT(YEAR FROM T.TARIH) || ')' FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO "
         "WHERE NOT EXISTS (SELECT 1 FROM HPLAN P WHERE P.HKOD = H.HESKOD) ORDER BY T.TARIH, T.FISNO"},
        {"custody line of a code not in the plan",
         "DİKKAT! Hesap planında bulunmayan Zimmet hareketi bulunmuştur. Fişler(Fiş No,Fiş Tarihi):",
         "SELECT M.FISNO || '(' || EXTRACT(YEAR FROM M.TARIH) || ')' FROM ZIMHAR Z JOIN ZIMMET M ON M.KAYNO = Z.KAYNO "
         "WHERE NOT EXISTS (SELECT 1 FROM HPLAN P WHERE P.HKOD = Z.HESKOD) ORDER BY M.TARIH, M.FISNO"},

        {"mirror entry without its transfer",
         "DİKKAT! Devir fişi bulunmayan devir giriş fişleri bulunmuştur. Kayıtlar(Kayıt No):",
         "SELECT M.KAYNO FROM TISLEM M WHERE M.TUR = 'G' AND M.CESKOD = 8 AND NOT EXISTS "
         "(SELECT 1 FROM TISLEM B WHERE B.KAYNO = M.ILGNO AND B.TUR = 'B' AND B.ILGNO = M.KAYNO) ORDER BY M.KAYNO"},
        {"transfer without its mirror entry",
         "DİKKAT! Alan birimde giriş fişi bulunmayan devir fişleri bulunmuştur. Kayıtlar(Kayıt No):",
         "SELECT B.KAYNO FROM TISLEM B WHERE B.TUR = 'B' AND NOT EXISTS "
         "(SELECT 1 FROM TISLEM M WHERE M.KAYNO = B.ILGNO AND M.TUR = 'G' AND M.ILGNO = B.KAYNO) ORDER BY B.KAYNO"},
        {"write-off or transfer without its details",
         "DİKKAT! Düşüm bilgileri bulunmayan kayıttan düşme veya devir fişleri bulunmuştur. Kayıtlar(Kayıt No):",
         "SELECT T.KAYNO FROM TISLEM T WHERE T.TUR IN ('K', 'B') AND NOT EXISTS "
         "(SELECT 1 FROM DUSUM D WHERE D.KAYNO = T.KAYNO) ORDER BY T.KAYNO"},
        // A mirror entry carries the number the item came in with; it issues none.
        {"registry number on two entry lines",
         "DİKKAT! Birden fazla giriş satırında verilmiş sicil numaraları bulunmuştur. Sicil Numaraları:",
         "SELECT H.SICIL FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO "
         "WHERE T.TUR = 'G' AND T.CESKOD <> 8 AND H.SICIL > 0 GROUP BY H.SICIL HAVING COUNT(*) > 1 ORDER BY H.SICIL"},
        // Grouped on both sides and joined: a lookup per item would read the lines once per item.
        {"item in custody more often than it came in",
         "DİKKAT! Girişinden fazla zimmetlenmiş taşınırlar bulunmuştur. Taşınırlar(Hesap Kodu/Sicil No):",
         "SELECT C.HESKOD || '/' || C.SICIL FROM (SELECT Z.HESKOD, Z.SICIL, SUM(Z.MIKTAR) M FROM ZIMHAR Z "
         "WHERE Z.SICIL > 0 GROUP BY Z.HESKOD, Z.SICIL) C LEFT JOIN (SELECT H.HESKOD, H.SICIL, SUM(H.MIKTAR) M "
         "FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR IN ('G', 'D') AND H.SICIL > 0 "
         "GROUP BY H.HESKOD, H.SICIL) E ON E.HESKOD = C.HESKOD AND E.SICIL = C.SICIL "
         "WHERE C.M > COALESCE(E.M, 0) ORDER BY 1"},
        // Each registry number leaves a unit (write-off, transfer) at most as often as it came into it.
        {"registry number taken out of a unit twice",
         "DİKKAT! Bir birimden girişinden fazla çıkmış sicil numaraları bulunmuştur. "
         "Taşınırlar(Birim/Hesap Kodu/Sicil No):",
         "SELECT O.BKOD || '/' || O.HESKOD || '/' || O.ESICIL FROM (SELECT T.BKOD, H.HESKOD, H.ESICIL, "
         "SUM(H.MIKTAR) M FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR IN ('K', 'B') "
         "AND H.ESICIL > 0 GROUP BY T.BKOD, H.HESKOD, H.ESICIL) O LEFT JOIN (SELECT T.BKOD, H.HESKOD, H.SICIL, "
         "SUM(H.MIKTAR) M FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR IN ('G', 'D') "
         "AND H.SICIL > 0 GROUP BY T.BKOD, H.HESKOD, H.SICIL) E ON E.BKOD = O.BKOD AND E.HESKOD = O.HESKOD "
         "AND E.SICIL = O.ESICIL WHERE O.M > COALESCE(E.M, 0) ORDER BY 1"},
        {"consumables below zero in a unit",
         "DİKKAT! Stok miktarı sıfırın altına düşmüş tüketim malzemeleri bulunmuştur. "
         "Taşınırlar(Birim/Hesap Kodu/Birim Fiyatı):",
         "SELECT BKOD || '/' || HESKOD || '/' || BFIYAT FROM (SELECT T.BKOD, H.HESKOD, H.BFIYAT, "
         "SUM(IIF(T.TUR IN ('G', 'D'), H.MIKTAR, -H.MIKTAR)) M FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO "
         "WHERE H.HESKOD STARTING WITH '150' GROUP BY T.BKOD, H.HESKOD, H.BFIYAT) WHERE M < 0 ORDER BY 1"},
        // Every slip of a unit in a year, whatever its kind, mirror entries included; opening
        // inventory is numbered on its own.
        {"slip number given twice in a unit",
         "DİKKAT! Bir birimde aynı yıl iki kez verilmiş fiş numaraları bulunmuştur. Fişler(Birim/Yıl/Fiş No):",
         "SELECT T.BKOD || '/' || EXTRACT(YEAR FROM T.TARIH) || '/' || T.FISNO FROM TISLEM T WHERE T.TUR <> 'D' "
         "GROUP BY T.BKOD, EXTRACT(YEAR FROM T.TARIH), T.FISNO HAVING COUNT(*) > 1 ORDER BY 1"},
        {"custody document number given twice",
         "DİKKAT! İki kez verilmiş zimmet fişi numaraları bulunmuştur. Fiş Numaraları:",
         "SELECT FISNO FROM ZIMMET WHERE DUR = 'Z' GROUP BY FISNO HAVING COUNT(*) > 1 ORDER BY FISNO"},
        {"generator behind what it numbered",
         "DİKKAT! Verdiği numaraların gerisinde kalmış numaratörler bulunmuştur. Numaratörler:",
         "SELECT 'GEN_TKAYNO' FROM RDB$DATABASE WHERE (SELECT MAX(KAYNO) FROM TISLEM) > GEN_ID(GEN_TKAYNO, 0) "
         "UNION ALL SELECT 'GEN_THARNO' FROM RDB$DATABASE WHERE (SELECT MAX(HARNO) FROM TASHAR) > GEN_ID(GEN_THARNO, "
         "0) "
         "UNION ALL SELECT 'GEN_SICIL' FROM RDB$DATABASE WHERE (SELECT MAX(SICIL) FROM TASHAR) > GEN_ID(GEN_SICIL, 0) "
         "UNION ALL SELECT 'GEN_ZKAYNO' FROM RDB$DATABASE WHERE (SELECT MAX(KAYNO) FROM ZIMMET) > GEN_ID(GEN_ZKAYNO, "
         "0) "
         "UNION ALL SELECT 'GEN_ZFISNO' FROM RDB$DATABASE WHERE (SELECT MAX(FISNO) FROM ZIMMET) > GEN_ID(GEN_ZFISNO, "
         "0) "
         "UNION ALL SELECT 'GEN_ZHARNO' FROM RDB$DATABASE WHERE (SELECT MAX(HARNO) FROM ZIMHAR) > GEN_ID(GEN_ZHARNO, "
         "0)"},
    };
    return all;
}

// Runs the rule's SQL as given, with no bound values, and returns each row's first column trimmed
// of surrounding blanks, in the query's own order. On a failed query it writes the error only when
// error is not null and returns an empty list. An empty result therefore means the rule holds only
// when no error was set.
QStringList breaking(QSqlDatabase db, const Rule& rule, DbError* error)
{
    QStringList found;
    Query q(db);
    if (!q.exec(QString::fromUtf8(rule.sql))) {
        if (error)
            *error = q.error();
        return found;
    }
    while (q.next())
        found << q.text(0).trimmed();
    return found;
}

// Reads slips and lines in two queries into maps keyed by KAYNO, so the result lists slips in
// ascending KAYNO order. A slip with no lines is summed from an empty Sums (all zero, count 0) and
// is listed when its stored total differs from what SlipArithmetic makes of that. Lines whose
// KAYNO has no slip are summed but never compared. If either query fails, it returns an empty list
// and writes the error when error is not null.
QStringList wrongTotals(QSqlDatabase db, DbError* error)
{
    // Running totals per slip, in the shape SlipArithmetic::totals takes: goods value, VAT,
    // quantity, discount and the number of lines.
    struct Sums {
        Currency goods, vat, quantity, discount;
        int count = 0;
    };
    QMap<int, Sums> sums;
    QMap<int, Currency> stored;
    Query q(db);
    if (!q.exec(QStringLiteral("SELECT KAYNO, TUTAR FROM TISLEM"))) {
        if (error)
            *error = q.error();
        return {};
    }
    // If two slip rows shared a KAYNO, the one read later would replace the earlier.
    while (q.next())
        stored[q.value(0).toInt()] = Currency::fromVariant(q.value(1));
    if (!q.exec(QStringLiteral("SELECT KAYNO, MIKTAR, BFIYAT, KDV, ISKONTO FROM TASHAR"))) {
        if (error)
            *error = q.error();
        return {};
    }
    while (q.next()) {
        // operator[] creates a zeroed Sums on a slip's first line. Each line adds quantity times
        // unit price to goods (3 at 12.50 adds 37.50), and adds its VAT, quantity and discount as
        // stored.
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
        // value() yields a default Sums for a slip with no lines without inserting one into the
        // map.
        const Sums s = sums.value(it.key());
        const Currency lines = SlipArithmetic::totals(s.goods, s.vat, s.quantity, s.count, s.discount).general;
        if (lines != it.value())
            wrong << QStringLiteral("%1 (%2 / %3)").arg(it.key()).arg(it.value().toString(), lines.toString());
    }
    return wrong;
}

} // namespace BookRules
