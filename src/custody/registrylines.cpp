/*
 * Reads the numbered durable slip lines for the registry list and the custody records of numbers.
 * read() first asks StockFigures for each lot's exits, then runs the list statement with the
 * filter's clauses appended and fills one RegistryRow per result. Finally it shares the exits out
 * over the entry lines to set their remaining quantity. custody() and allCustody() run the same
 * custody select with a narrowing or a full WHERE clause and convert each result with
 * custodyRecord(); allCustody() groups the records under key().
 */
#include "custody/registrylines.h"

#include "platform/db/query.h"
#include "reports/stockfigures.h"

#include <algorithm>

namespace {

const char* const kList = R"(
    SELECT TH.KAYNO, TH.HARNO, TH.HESKOD, H.ACIK, TH.SICIL, TH.MIKTAR, TH.OLCU, TH.BFIYAT, B.BIRIM, A.AMBAR,
           T.FISNO, T.BKOD, T.TUR
    FROM TASHAR TH
    LEFT JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    LEFT JOIN HPLAN H ON H.HKOD = TH.HESKOD
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD
    LEFT JOIN AMBAR A ON A.AKOD = T.AKOD
    WHERE TH.SICIL > 0 AND TH.HESKOD NOT STARTING WITH '150')";

const char* const kCustodySelect = R"(
    SELECT Z.FISNO, Z.TARIH, B.BIRIM, D.BIRDET, Z.VADSOY, Z.VGOR, ZH.MARKA, ZH.MODEL, ZH.SASE, ZH.MOTOR,
           ZH.PLAKA, ZH.DIGER, ZH.ACIK, ZH.MIKTAR, ZH.HESKOD, ZH.SICIL, Z.BKOD
    FROM ZIMMET Z
    JOIN ZIMHAR ZH ON ZH.KAYNO = Z.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    LEFT JOIN BIRDET D ON D.BDKOD = Z.BDKOD)";

// A number transferred to another unit is in custody in each unit by that unit's documents.
const char* const kCustodyOfNumber =
    " WHERE ZH.SICIL = ? AND ZH.HESKOD = ? AND Z.BKOD = ? ORDER BY Z.TARIH, Z.KAYNO, ZH.HARNO";
const char* const kCustodyOfAll =
    " WHERE ZH.SICIL > 0 ORDER BY Z.BKOD, ZH.HESKOD, ZH.SICIL, Z.TARIH, Z.KAYNO, ZH.HARNO";

// Reads columns 0 to 13 of kCustodySelect by position, so the select's column order must stay as
// it is; columns 14 to 16 (code, number, unit) are used only by allCustody() for the key. Unit and
// person texts are joined with a slash even when one side is empty.
CustodyRecord custodyRecord(const Query& q)
{
    CustodyRecord r;
    r.fisno = q.value(0).toInt();
    r.date = q.value(1).toDate();
    r.unitText = q.text(2) + QLatin1Char('/') + q.text(3);
    r.personText = q.text(4) + QLatin1Char('/') + q.text(5);
    r.make = q.text(6);
    r.model = q.text(7);
    r.chassis = q.text(8);
    r.engine = q.text(9);
    r.plate = q.text(10);
    r.other = q.text(11);
    r.note = q.text(12);
    r.quantity = Currency::fromVariant(q.value(13));
    return r;
}

// What is left of each entry line: the lot's exits (StockFigures) taken from its entry lines in
// the order they were entered, the last one taking what the others cannot.
void shareOutExits(QList<RegistryRow>* rows, const QHash<QString, Currency>& exits)
{
    QHash<QString, QList<int>> lots;
    for (int i = 0; i < rows->size(); ++i) {
        RegistryRow& r = (*rows)[i];
        if (!r.isEntry()) {
            r.remaining = Currency(); // a line that took goods out holds none
            continue;
        }
        // Entry lines are grouped by StockFigures::durableLotKey, so that each group can look up
        // its exits in the hash by the same key.
        lots[StockFigures::durableLotKey(r.unitCode, r.code, r.sicil)] << i;
    }
    for (auto lot = lots.begin(); lot != lots.end(); ++lot) {
        QList<int>& lines = lot.value();
        std::sort(lines.begin(), lines.end(), [rows](int a, int b) {
            const RegistryRow& x = rows->at(a);
            const RegistryRow& y = rows->at(b);
            // Ordered by slip and line number, so earlier entries give up their quantity first.
            return std::pair(x.kayno, x.harno) < std::pair(y.kayno, y.harno);
        });
        Currency out = exits.value(lot.key());
        for (int n = 0; n < lines.size(); ++n) {
            RegistryRow& r = (*rows)[lines.at(n)];
            const bool last = n == lines.size() - 1;
            // Example: a lot has entries of 3 and 2 and 4 went out. The first entry takes 3 and
            // keeps 0, leaving 1, which the last takes, so it keeps 1. A lot with no exits keeps
            // its full quantities.
            const Currency taken = last ? out : std::clamp(out, Currency(), r.quantity);
            r.remaining = r.quantity - taken;
            out -= taken;
        }
    }
}

} // namespace

namespace RegistryLines {

bool isVehicle(const QString& code)
{
    return code.startsWith(QLatin1String("253")) || code.startsWith(QLatin1String("254"));
}

bool isFixture(const QString& code)
{
    return code.startsWith(QLatin1String("255"));
}

QString key(const QString& unit, const QString& code, int sicil)
{
    // Code and unit are trimmed before joining, so padded values from the database and from the
    // list meet under the same key.
    return unit.trimmed() + QLatin1Char('\n') + code.trimmed() + QLatin1Char('\n') + QString::number(sicil);
}

DbError read(QSqlDatabase db, const RegistryListFilter& filter, QList<RegistryRow>* rows)
{
    rows->clear();
    // What left the lots of the listed lines: the list's unit narrows it; the rest of its filters
    // keep or drop every line of a lot together.
    LotQuery lots;
    lots.kind = StockKind::Durables;
    lots.unitCode = filter.unitCode;
    QHash<QString, Currency> exits;
    // An error from the exits read ends the read with rows left empty.
    if (DbError e = StockFigures(db).durableExits(lots, &exits))
        return e;

    QString sql = QString::fromUtf8(kList);
    QVariantList values;
    switch (filter.kind) {
    case RegistryListFilter::Kind::All:
        break;
    case RegistryListFilter::Kind::Fixtures:
        sql += QStringLiteral(" AND TH.HESKOD STARTING WITH '255'");
        break;
    case RegistryListFilter::Kind::Vehicles:
        sql += QStringLiteral(" AND TH.HESKOD NOT STARTING WITH '255'");
        break;
    }
    if (!filter.unitCode.isEmpty()) {
        sql += QStringLiteral(" AND T.BKOD = ?");
        values << filter.unitCode;
    }
    if (!filter.nameCode.isEmpty()) {
        sql += QStringLiteral(" AND TH.HESKOD = ?");
        values << filter.nameCode;
    }
    // When both a name and a code are chosen, both conditions apply, so a line is listed only when
    // the two chosen codes are the same.
    if (!filter.code.isEmpty()) {
        sql += QStringLiteral(" AND TH.HESKOD = ?");
        values << filter.code;
    }
    // EXISTS rather than IN: a custody line without a number must not empty the "Ambarda" list.
    switch (filter.usage) {
    case RegistryListFilter::Usage::All:
        break;
    case RegistryListFilter::Usage::InUse:
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ZIMHAR ZH WHERE ZH.SICIL = TH.SICIL)");
        break;
    case RegistryListFilter::Usage::InWarehouse:
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ZIMHAR ZH WHERE ZH.SICIL = TH.SICIL)");
        break;
    }
    // The line keys last, so that equal codes, names or numbers always come in the same order.
    switch (filter.order) {
    case RegistryListFilter::Order::Code:
        sql += QStringLiteral(" ORDER BY TH.HESKOD, TH.KAYNO, TH.HARNO");
        break;
    case RegistryListFilter::Order::Name:
        sql += QStringLiteral(" ORDER BY H.ACIK COLLATE PXW_TURK, TH.KAYNO, TH.HARNO");
        break;
    case RegistryListFilter::Order::Number:
        sql += QStringLiteral(" ORDER BY TH.SICIL, H.ACIK COLLATE PXW_TURK, TH.KAYNO, TH.HARNO");
        break;
    }

    Query q(db);
    // rows was cleared at the start, so a failed statement leaves it empty.
    if (!q.exec(sql, values))
        return q.error();
    while (q.next()) {
        RegistryRow r;
        r.kayno = q.value(0).toInt();
        r.harno = q.value(1).toInt();
        r.code = q.text(2);
        r.name = q.text(3);
        r.sicil = q.value(4).toInt();
        r.quantity = Currency::fromVariant(q.value(5));
        r.measure = q.text(6);
        r.price = Currency::fromVariant(q.value(7));
        r.unitName = q.text(8);
        r.warehouseName = q.text(9);
        r.fisno = q.value(10).toInt();
        r.unitCode = q.text(11);
        r.kind = q.text(12);
        rows->append(r);
    }
    // Remaining quantities are set only after every row is read, since a lot's entry lines may be
    // spread across the list in any order.
    shareOutExits(rows, exits);
    return {};
}

DbError custody(QSqlDatabase db, const QString& unit, const QString& code, int sicil, QList<CustodyRecord>* records)
{
    records->clear();
    Query q(db);
    // Values bind in the order of the placeholders in kCustodyOfNumber: number, code, unit.
    if (!q.exec(QString::fromUtf8(kCustodySelect) + QString::fromUtf8(kCustodyOfNumber), {sicil, code, unit}))
        return q.error();
    while (q.next())
        records->append(custodyRecord(q));
    return {};
}

DbError allCustody(QSqlDatabase db, QHash<QString, QList<CustodyRecord>>* records)
{
    records->clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kCustodySelect) + QString::fromUtf8(kCustodyOfAll)))
        return q.error();
    while (q.next())
        (*records)[key(q.text(16), q.text(14), q.value(15).toInt())].append(custodyRecord(q));
    return {};
}

} // namespace RegistryLines
