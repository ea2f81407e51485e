// The consumables and durables ledgers for the busiest item of the large dataset (the code with
// the most slip lines of the ledger's kinds), over all units and over the unit with most of its
// lines: both lists, the totals and the ledger's lines, beside the bare list query (one statement
// reading the item's entry and exit lines, no names, no order, no totals).
#include "benchmark.h"
#include "reports/consumablesledgerlogic.h"
#include "reports/durablesledgerlogic.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// %1 takes the slip kinds and %2 is either empty or NOT, giving codes starting with '150' for the
// consumables ledger and all other codes for the durables one. Ties on the count go to the lowest
// code, so the same item is picked every time.
const char* const kBusiestItem = R"(
    SELECT FIRST 1 TH.HESKOD FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE T.TUR IN (%1) AND TH.HESKOD %2 STARTING WITH '150'
    GROUP BY TH.HESKOD ORDER BY COUNT(*) DESC, TH.HESKOD)";
// The unit with the most lines of that item among those kinds; ties again go to the lowest unit
// code.
const char* const kBusiestUnit = R"(
    SELECT FIRST 1 T.BKOD FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE T.TUR IN (%1) AND TH.HESKOD = ?
    GROUP BY T.BKOD ORDER BY COUNT(*) DESC, T.BKOD)";
// bareList appends the unit condition after this WHERE when one unit is asked for.
const char* const kBareList = R"(
    SELECT T.KAYNO, TH.HARNO, T.FISNO, T.TARIH, T.TUR, TH.MIKTAR, TH.BFIYAT
    FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE T.TUR IN (%1) AND TH.HESKOD = ?)";

QString types(LedgerKind kind)
{
    return kind == LedgerKind::Consumables ? QStringLiteral("'G', 'Ç'") : QStringLiteral("'G', 'D', 'Ç', 'B', 'K'");
}

// Binds the values by position, in order. It throws when the statement fails or returns no row, so
// an empty dataset ends the scenario as failed instead of timing nothing.
QVariant first(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec() || !q.next())
        throw std::runtime_error(("no row: " + sql).toStdString());
    return q.value(0);
}

// The item and unit of a ledger, looked up once per run.
LedgerQuery ledgerQuery(QSqlDatabase db, LedgerKind kind, bool oneUnit)
{
    // Static and keyed by kind, so the lookups run only in the first run that needs that kind.
    // Every later run and scenario reuses them, which leaves their cost in that one repeat, and
    // the median ignores a single slow run.
    static QHash<int, LedgerQuery> found;
    if (!found.contains(int(kind))) {
        LedgerQuery q;
        q.kind = kind;
        q.code = first(db, QString::fromUtf8(kBusiestItem)
                               .arg(types(kind), kind == LedgerKind::Consumables ? QString() : QStringLiteral("NOT")))
                     .toString();
        // The unit is always looked up and cached, even for the all-units variants, which clear it
        // only on the returned copy.
        q.unitCode = first(db, QString::fromUtf8(kBusiestUnit).arg(types(kind)), {q.code}).toString();
        found.insert(int(kind), q);
    }
    LedgerQuery q = found.value(int(kind));
    // For the all-units variants the copy handed out has no unit, while the cached entry keeps it.
    if (!oneUnit)
        q.unitCode.clear();
    return q;
}

void ledger(Bench::Context& c, LedgerKind kind, bool oneUnit)
{
    const LedgerQuery q = ledgerQuery(c.db, kind, oneUnit);
    const LedgerFigures figures(c.db);
    QList<LedgerEntry> entries;
    QList<LedgerExit> exits;
    LedgerTotals totals;
    // Entries, exits and totals are read in turn; the first error skips the rest and is thrown.
    DbError e = figures.entries(q, &entries);
    if (!e)
        e = figures.exits(q, &exits);
    if (!e)
        e = figures.totals(q, &totals);
    if (e)
        throw std::runtime_error(e.text().toStdString());
    // The ledger's lines are built from the lists too, so their cost is in the timing. An empty
    // result throws, so a ledger that finds nothing cannot pass as fast.
    const MemoryRowSource lines = kind == LedgerKind::Consumables ? ConsumablesLedgerLogic::workTable(entries, exits, 1)
                                                                  : DurablesLedgerLogic::workTable(entries, exits, 1);
    if (lines.count() == 0)
        throw std::runtime_error("an empty ledger");
}

void bareList(Bench::Context& c, LedgerKind kind, bool oneUnit)
{
    const LedgerQuery q = ledgerQuery(c.db, kind, oneUnit);
    QString sql = QString::fromUtf8(kBareList).arg(types(kind));
    QVariantList values{q.code};
    // The unit parameter follows the code, matching the order of the two ? marks.
    if (oneUnit) {
        sql += QStringLiteral(" AND T.BKOD = ?");
        values << q.unitCode;
    }
    QSqlQuery r(c.db);
    r.setForwardOnly(true);
    if (!r.prepare(sql))
        throw std::runtime_error(r.lastError().text().toStdString());
    for (int i = 0; i < values.size(); ++i)
        r.bindValue(i, values.at(i));
    if (!r.exec())
        throw std::runtime_error(r.lastError().text().toStdString());
    // Every row is fetched and dropped, so only the reading is timed.
    while (r.next()) {
    }
}

// The item list of the consumables ledger, filled at opening and on every change of unit or
// warehouse, beside the distinct codes of the slip lines alone.
void itemList(Bench::Context& c, bool oneUnit)
{
    // The unit is empty for the all-units variant; the one-unit variant uses the unit cached for
    // the consumables ledger.
    const QString unit = oneUnit ? ledgerQuery(c.db, LedgerKind::Consumables, true).unitCode : QString();
    QList<LedgerItem> items;
    if (DbError e = LedgerFigures(c.db).items(LedgerKind::Consumables, unit, {}, &items))
        throw std::runtime_error(e.text().toStdString());
}

void itemListReference(Bench::Context& c, bool oneUnit)
{
    QSqlQuery r(c.db);
    r.setForwardOnly(true);
    if (!r.prepare(oneUnit ? QStringLiteral("SELECT DISTINCT TH.HESKOD FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = "
                                            "T.KAYNO WHERE T.BKOD = ? AND TH.HESKOD STARTING WITH '150'")
                           : QStringLiteral("SELECT DISTINCT HESKOD FROM TASHAR WHERE HESKOD STARTING WITH '150'")))
        throw std::runtime_error(r.lastError().text().toStdString());
    // Only the one-unit statement has a ? to bind.
    if (oneUnit)
        r.bindValue(0, ledgerQuery(c.db, LedgerKind::Consumables, true).unitCode);
    if (!r.exec())
        throw std::runtime_error(r.lastError().text().toStdString());
    while (r.next()) {
    }
}

int registerLedgers()
{
    // Registers two item-list scenarios and four ledger scenarios, each with a bare-statement
    // reference. The lambdas capture kind and oneUnit by value because the loop variables are gone
    // before any run.
    for (bool oneUnit : {false, true})
        Bench::add({QStringLiteral("consumables ledger item list, %1").arg(oneUnit ? "one unit" : "TÜMÜ"),
                    [oneUnit](Bench::Context& c) { itemList(c, oneUnit); },
                    [oneUnit](Bench::Context& c) { itemListReference(c, oneUnit); }});
    for (LedgerKind kind : {LedgerKind::Consumables, LedgerKind::Durables}) {
        for (bool oneUnit : {false, true}) {
            Bench::add({QStringLiteral("%1 ledger, busiest item, %2")
                            .arg(kind == LedgerKind::Consumables ? "consumables" : "durables")
                            .arg(oneUnit ? "one unit" : "TÜMÜ"),
                        [kind, oneUnit](Bench::Context& c) { ledger(c, kind, oneUnit); },
                        [kind, oneUnit](Bench::Context& c) { bareList(c, kind, oneUnit); }});
        }
    }
    // The value only serves to run the registrations during static initialisation through
    // ledgersRegistered.
    return 0;
}

const int ledgersRegistered = registerLedgers();

} // namespace
