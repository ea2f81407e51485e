#include "reports/ledgerfigures.h"

#include "platform/db/query.h"
#include "reports/lineaccess.h"
#include "reports/reportfilter.h"

namespace {

// The codes of the plan that occur on a slip line, each found through the code index: far less
// than reading every line of the year. Lines of a slip still being written count too.
const char* const kUsedItems = R"(
    SELECT H.HKOD, H.ACIK FROM HPLAN H
    WHERE H.HKOD %1 STARTING WITH '150' AND EXISTS (SELECT 1 FROM TASHAR TH WHERE TH.HESKOD = H.HKOD)
    ORDER BY H.ACIK, H.HKOD)";

// Consumables of the chosen unit or warehouse: codes first, named afterwards, so that the names
// take no part in the DISTINCT sort.
const char* const kConsumableItems = R"(
    SELECT G.HESKOD, H.ACIK
    FROM (SELECT DISTINCT TH.HESKOD
          FROM TISLEM T
          JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
          %1) G
    JOIN HPLAN H ON H.HKOD = G.HESKOD
    ORDER BY H.ACIK, G.HESKOD)";
const char* const kConsumableCodes = "TH.HESKOD STARTING WITH '150'";

const char* const kCodeOfName = R"(
    SELECT FIRST 1 HKOD FROM HPLAN WHERE ACIK = ? ORDER BY HKOD)";

const char* const kEntries = R"(
    SELECT T.KAYNO, TH.HARNO, T.FISNO, T.TARIH, C.CESIT, F.FIRMA, B.BIRIM, TH.SICIL, TH.ESICIL,
           TH.MIKTAR, TH.BFIYAT, TH.ARTIS
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    LEFT JOIN CESIT C ON C.CESKOD = T.CESKOD
    LEFT JOIN FIRMA F ON F.FKOD = T.KURKOD
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD)";

const char* const kExits = R"(
    SELECT T.KAYNO, TH.HARNO, T.FISNO, T.TARIH, T.TUR, C.CESIT, B.BIRIM, TH.ESICIL, D.BIRDET,
           T.VERADSOY, T.VERTCKNO, R.BIRIM, TH.MIKTAR, TH.BFIYAT
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    LEFT JOIN CESIT C ON C.CESKOD = T.CESKOD
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD
    LEFT JOIN BIRDET D ON D.BDKOD = T.VERBDKOD
    LEFT JOIN BIRIM R ON R.BKOD = T.GBKOD)";

// The order of the ledger's lines within each half.
const char* const kLineOrder = R"(
    ORDER BY T.TARIH, T.FISNO, TH.HARNO)";

// Both totals in one read of the item's lines; amounts are the prices' alone. Sums of
// NUMERIC(18,4) are the fixed point of Currency.
const char* const kTotals = R"(
    SELECT SUM(IIF(%1, CAST(TH.MIKTAR AS NUMERIC(18,4)), 0)),
           SUM(IIF(%1, CAST(TH.MIKTAR * TH.BFIYAT AS NUMERIC(18,4)), 0)),
           SUM(IIF(%2, CAST(TH.MIKTAR AS NUMERIC(18,4)), 0)),
           SUM(IIF(%2, CAST(TH.MIKTAR * TH.BFIYAT AS NUMERIC(18,4)), 0))
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";

QString entryTypes(LedgerKind kind)
{
    return kind == LedgerKind::Consumables ? QStringLiteral("T.TUR = 'G'") : QStringLiteral("T.TUR IN ('G', 'D')");
}

QString exitTypes(LedgerKind kind)
{
    return kind == LedgerKind::Consumables ? QStringLiteral("T.TUR = 'Ç'") : QStringLiteral("T.TUR IN ('Ç', 'B', 'K')");
}

// The slip types first, then unit, warehouse, the item and the month, as every report composes
// its filter.
ReportFilter filterOf(const LedgerQuery& q, const QString& types)
{
    ReportFilter f(types);
    f.addSelections(q.unitCode, q.warehouseCode, q.month,
                    {QStringLiteral("T.BKOD"), QStringLiteral("T.AKOD"), QStringLiteral("T.TARIH")},
                    QStringLiteral("TH.HESKOD = ?"), {q.code});
    return f;
}

// One item's lines are a few hundred of the year's even for the busiest code: the optimiser
// reaches them through the code index and each slip through its key, which beats starting from
// one unit's slips even for one unit (measured on the large dataset: 12 against 15 ms for the
// busiest consumable, 3 against 10 ms for the busiest durable).
QString withAccess(const QString& sql)
{
    return withLineAccess(sql, LineAccess::Optimiser);
}

QString text(const char* sql)
{
    return QString::fromUtf8(sql);
}

} // namespace

QString LedgerEntry::registryText() const
{
    if (!registry.isNull() && registry.toLongLong() != 0)
        return registry.toString();
    return keptRegistry.isNull() ? QString() : keptRegistry.toString();
}

DbError LedgerFigures::items(LedgerKind kind, const QString& unitCode, const QString& warehouseCode,
                             QList<LedgerItem>* items) const
{
    items->clear();
    Query q(m_db);
    bool ok = false;
    if (kind == LedgerKind::Consumables && (!unitCode.isEmpty() || !warehouseCode.isEmpty())) {
        ReportFilter f(QString::fromLatin1(kConsumableCodes));
        f.addSelections(unitCode, warehouseCode, 0, {QStringLiteral("T.BKOD"), QStringLiteral("T.AKOD"), {}});
        // One unit's slips and their lines, or every consumable line of the year.
        const LineAccess access = unitCode.isEmpty() ? LineAccess::WholeTables : LineAccess::FromSlips;
        ok = q.exec(withLineAccess(text(kConsumableItems).arg(f.where()), access), f.values());
    } else {
        ok = q.exec(text(kUsedItems).arg(kind == LedgerKind::Consumables ? QString() : QStringLiteral("NOT")));
    }
    if (!ok)
        return q.error();
    while (q.next())
        items->append(LedgerItem{q.text(0), q.text(1)});
    return {};
}

DbError LedgerFigures::codeOfName(const QString& name, QString* code) const
{
    DbError e;
    *code = Query::scalar(m_db, text(kCodeOfName), {name}, &e).toString();
    return e;
}

DbError LedgerFigures::entries(const LedgerQuery& query, QList<LedgerEntry>* entries) const
{
    entries->clear();
    const ReportFilter f = filterOf(query, entryTypes(query.kind));
    Query q(m_db);
    if (!q.exec(withAccess(text(kEntries) + f.where() + text(kLineOrder)), f.values()))
        return q.error();
    while (q.next()) {
        LedgerEntry e;
        e.kayno = q.value(0).toInt();
        e.harno = q.value(1).toInt();
        e.fisno = q.value(2).toInt();
        e.date = q.value(3).toDate();
        e.kind = q.text(4);
        e.firm = q.text(5);
        e.unitName = q.text(6);
        e.registry = q.value(7);
        e.keptRegistry = q.value(8);
        e.quantity = Currency::fromVariant(q.value(9));
        e.price = Currency::fromVariant(q.value(10));
        e.amount = e.quantity * e.price;
        e.increase = e.quantity * Currency::fromVariant(q.value(11));
        e.total = e.amount + e.increase;
        entries->append(e);
    }
    return {};
}

DbError LedgerFigures::exits(const LedgerQuery& query, QList<LedgerExit>* exits) const
{
    exits->clear();
    const ReportFilter f = filterOf(query, exitTypes(query.kind));
    Query q(m_db);
    if (!q.exec(withAccess(text(kExits) + f.where() + text(kLineOrder)), f.values()))
        return q.error();
    while (q.next()) {
        LedgerExit x;
        x.kayno = q.value(0).toInt();
        x.harno = q.value(1).toInt();
        x.fisno = q.value(2).toInt();
        x.date = q.value(3).toDate();
        x.type = q.text(4);
        x.kind = q.text(5);
        x.unitName = q.text(6);
        x.keptRegistry = q.value(7);
        x.subUnit = q.text(8);
        x.recipient = q.text(9);
        x.recipientId = q.text(10);
        x.receivingUnit = q.text(11);
        x.quantity = Currency::fromVariant(q.value(12));
        x.price = Currency::fromVariant(q.value(13));
        x.amount = x.quantity * x.price;
        if (query.kind == LedgerKind::Consumables || x.type == QLatin1String("K"))
            x.destination = destinationText(x.subUnit, x.recipient, x.recipientId);
        else if (x.type == QLatin1String("B"))
            x.destination = x.receivingUnit;
        exits->append(x);
    }
    return {};
}

DbError LedgerFigures::totals(const LedgerQuery& query, LedgerTotals* totals) const
{
    *totals = {};
    const QString in = entryTypes(query.kind);
    const QString out = exitTypes(query.kind);
    const ReportFilter f = filterOf(query, in + QStringLiteral(" OR ") + out);
    Query q(m_db);
    if (!q.exec(withAccess(text(kTotals).arg(in, out) + f.where()), f.values()))
        return q.error();
    if (q.next()) {
        totals->enteredQuantity = Currency::fromVariant(q.value(0));
        totals->enteredAmount = Currency::fromVariant(q.value(1));
        totals->exitedQuantity = Currency::fromVariant(q.value(2));
        totals->exitedAmount = Currency::fromVariant(q.value(3));
    }
    return {};
}

QList<LedgerLine> LedgerFigures::pair(qsizetype entries, qsizetype exits)
{
    QList<LedgerLine> lines;
    const qsizetype n = qMax(entries, exits);
    lines.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        lines.append(LedgerLine{i < entries ? int(i) : -1, i < exits ? int(i) : -1});
    return lines;
}

QString LedgerFigures::destinationText(const QString& subUnit, const QString& recipient, const QString& recipientId)
{
    // Missing parts leave no blanks at the ends.
    return (subUnit + QLatin1Char(' ') + recipient + QLatin1Char(' ') + recipientId).left(40).trimmed();
}
