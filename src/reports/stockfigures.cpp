#include "reports/stockfigures.h"

#include "data/codeplan.h"
#include "platform/db/query.h"
#include "reports/reportfilter.h"
#include "reports/reportnumbers.h"

#include <QHash>
#include <QLocale>

namespace {

// ---- Stock lots ------------------------------------------------------------------------------

// A missing registry number counts as 0 on consumable lines; durable lots have one (SICIL > 0).
const char* const kLotSelect = R"(
    SELECT T.BKOD, TH.HESKOD, H.ACIK, COALESCE(TH.SICIL, 0) SICIL, TH.OLCU, TH.BFIYAT, TH.KDVOR,
           SUM(TH.ISKONTO) ISKONTO, SUM(TH.MIKTAR) GMIK
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    LEFT JOIN HPLAN H ON H.HKOD = TH.HESKOD)";

const char* const kLotGroup = R"(
    GROUP BY T.BKOD, TH.HESKOD, H.ACIK, COALESCE(TH.SICIL, 0), TH.OLCU, TH.BFIYAT, TH.KDVOR)";

const char* const kConsumableLots = R"(T.TUR = 'G' AND TH.MIKTAR > 0 AND TH.HESKOD STARTING WITH '150')";
const char* const kFixtureLots = R"(TH.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D')
    AND (TH.HESKOD STARTING WITH '255' OR TH.HESKOD STARTING WITH '253')
    AND TH.HESKOD NOT STARTING WITH '253.02.04')";
const char* const kVehicleLots = R"(TH.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D')
    AND (TH.HESKOD STARTING WITH '254' OR TH.HESKOD STARTING WITH '253.02.04'))";
const char* const kDurableLots = R"(TH.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D')
    AND TH.HESKOD NOT STARTING WITH '150')";

// Exits of consumable lots, grouped by the lot's matching key.
const char* const kConsumableExits = R"(
    SELECT T.BKOD, TH.HESKOD, TH.BFIYAT, TH.OLCU, TH.KDVOR, SUM(TH.MIKTAR) CMIK
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
const char* const kConsumableExitsGroup = R"(
    GROUP BY T.BKOD, TH.HESKOD, TH.BFIYAT, TH.OLCU, TH.KDVOR)";

// Write-offs and transfers of durable lots.
const char* const kDurableExits = R"(
    SELECT T.BKOD, TH.HESKOD, TH.SICIL, SUM(TH.MIKTAR) CMIK
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
const char* const kDurableExitsGroup = R"(
    GROUP BY T.BKOD, TH.HESKOD, TH.SICIL)";

const char* const kLotCustody = R"(
    SELECT HESKOD, SICIL, SUM(MIKTAR) ZMIK FROM ZIMHAR)";
const char* const kLotCustodyGroup = R"(
    GROUP BY HESKOD, SICIL)";

// The latest custody line that kept a registry number, for the make, model and plate.
const char* const kVehicleTexts = R"(
    SELECT ESICIL, MARKA, MODEL, PLAKA FROM ZIMHAR WHERE ESICIL > 0 ORDER BY KAYNO, HARNO)";

const char* const kUnitNames = R"(
    SELECT BKOD, BIRIM FROM BIRIM)";

// Per-row definitions.
const char* const kLotExitsOfConsumable = R"(
    SELECT SUM(TH.MIKTAR) FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE T.TUR = 'Ç' AND TH.HESKOD = ? AND TH.BFIYAT = ? AND TH.OLCU = ? AND TH.KDVOR = ? AND T.BKOD = ?)";
const char* const kLotExitsOfDurable = R"(
    SELECT SUM(TH.MIKTAR) FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE TH.HESKOD = ? AND TH.SICIL = ? AND T.BKOD = ? AND (T.TUR = 'K' OR T.TUR = 'B'))";
const char* const kLotCustodyOfDurable = R"(
    SELECT SUM(MIKTAR) FROM ZIMHAR WHERE HESKOD = ? AND SICIL = ?)";
const char* const kVehicleTextOf = R"(
    SELECT FIRST 1 MARKA, MODEL, PLAKA FROM ZIMHAR WHERE ESICIL = ? ORDER BY KAYNO DESC, HARNO DESC)";
const char* const kUnitNameOf = R"(
    SELECT BIRIM FROM BIRIM WHERE BKOD = ?)";

const char* const kEntryVatRate = R"(
    SELECT FIRST 1 TH.KDVOR FROM TASHAR TH JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    WHERE (T.TUR = 'G' OR T.TUR = 'D') AND TH.HESKOD = ? AND TH.BFIYAT = ? AND TH.OLCU = ?
    ORDER BY TH.HARNO)";

// ---- Stock list ------------------------------------------------------------------------------

const char* const kStockEntriesPerUnit = R"(
    SELECT T.BKOD, H.HKOD, H.ACIK, SUM(TH.MIKTAR) TOPMIK
    FROM HPLAN H
    JOIN TASHAR TH ON %1
    JOIN TISLEM T ON T.KAYNO = TH.KAYNO)";
const char* const kStockEntriesInstitution = R"(
    SELECT CAST('' AS VARCHAR(2)) BKOD, H.HKOD, H.ACIK, SUM(TH.MIKTAR) TOPMIK
    FROM HPLAN H
    JOIN TASHAR TH ON %1
    JOIN TISLEM T ON T.KAYNO = TH.KAYNO)";

const char* const kStockExits = R"(
    SELECT %1, TH.HESKOD, SUM(TH.MIKTAR)
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
const char* const kStockCustody = R"(
    SELECT %1, H.HESKOD, SUM(H.MIKTAR)
    FROM ZIMHAR H
    JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO)";
const char* const kStockExitsPerRow = R"(
    SELECT SUM(TH.MIKTAR)
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
const char* const kStockCustodyPerRow = R"(
    SELECT SUM(H.MIKTAR)
    FROM ZIMHAR H
    JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO)";

const char* const kConsumableExitLines = "T.TUR = 'Ç'";
const char* const kDurableExitLines = "(T.TUR = 'K' OR T.TUR = 'B') AND TH.ESICIL <> 0";
const char* const kCustodyLines = "Z.DUR = 'Z' AND H.SICIL <> 0";

QString text(const char* sql)
{
    return QString::fromUtf8(sql);
}

// Texts compare as the database compares them: trailing blanks do not count.
QString keyText(const QVariant& value)
{
    QString s = value.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// With one unit chosen, the lines are best reached through that unit's slips (index on
// TISLEM.BKOD): the join and the code conditions are written so that the optimiser neither starts
// from the code index nor looks the slips up line by line. Same rows, a fraction of the time.
QString drivenByUnit(QString sql, bool oneUnit)
{
    if (!oneUnit)
        return sql;
    sql.replace(QStringLiteral("TH.KAYNO = T.KAYNO"), QStringLiteral("TH.KAYNO = T.KAYNO + 0"));
    sql.replace(QStringLiteral("TH.HESKOD STARTING WITH"), QStringLiteral("TH.HESKOD || '' STARTING WITH"));
    sql.replace(QStringLiteral("TH.HESKOD NOT STARTING WITH"), QStringLiteral("TH.HESKOD || '' NOT STARTING WITH"));
    return sql;
}

QString lotKindCondition(StockKind kind)
{
    switch (kind) {
    case StockKind::Consumables:
        return text(kConsumableLots);
    case StockKind::Fixtures:
        return text(kFixtureLots);
    case StockKind::Vehicles:
        return text(kVehicleLots);
    case StockKind::Durables:
        return text(kDurableLots);
    }
    return {};
}

QString lotOrder(LotQuery::Order order)
{
    // Columns: 1 BKOD, 2 HESKOD, 3 ACIK, 4 SICIL, 5 OLCU, 6 BFIYAT, 7 KDVOR. The chosen order
    // first, then the rest of the key so that equal rows keep one order.
    switch (order) {
    case LotQuery::Order::Registry:
        return QStringLiteral(" ORDER BY 4, 2, 1, 5, 6, 7");
    case LotQuery::Order::Code:
        return QStringLiteral(" ORDER BY 2, 4, 1, 5, 6, 7");
    case LotQuery::Order::Name:
        return QStringLiteral(" ORDER BY 1, 3, 2, 4, 5, 6, 7");
    case LotQuery::Order::Unit:
        return QStringLiteral(" ORDER BY 1, 2, 4, 5, 6, 7");
    }
    return {};
}

bool isDurableKind(StockKind kind)
{
    return kind != StockKind::Consumables;
}

// The selections shared by a lot statement and its exits: unit and code prefix (and the registry
// number for the durable kinds).
void addLotSelections(ReportFilter& f, const LotQuery& q, bool withName, const QString& unitColumn,
                      const QString& codeColumn, const QString& registryColumn)
{
    if (!q.unitCode.isEmpty() && !unitColumn.isEmpty())
        f.add(unitColumn + QStringLiteral(" = ?"), {q.unitCode});
    if (!q.codePrefix.trimmed().isEmpty())
        f.add(codeColumn + QStringLiteral(" STARTING WITH ?"), {q.codePrefix.trimmed()});
    if (withName && !q.namePart.trimmed().isEmpty())
        f.add(QStringLiteral("UPPER(H.ACIK COLLATE PXW_TURK) LIKE ?"), {StockFigures::namePattern(q.namePart)});
    if (isDurableKind(q.kind) && q.registry > 0)
        f.add(registryColumn + QStringLiteral(" = ?"), {q.registry});
}

QString vehicleText(const QVariant& make, const QVariant& model, const QVariant& plate)
{
    return (make.toString() + QLatin1Char(' ') + model.toString() + QLatin1Char(' ') + plate.toString()).left(60);
}

bool wantsVehicleText(const StockLot& lot)
{
    return lot.remaining > 0 &&
           (lot.code.startsWith(QLatin1String("253")) || lot.code.startsWith(QLatin1String("254")));
}

void finishLot(StockLot& lot)
{
    lot.remaining = lot.consumable() ? ReportNumbers::currency(lot.entered - lot.exited)
                                     : ReportNumbers::currency(lot.entered - lot.custody - lot.exited);
}

void dropEmptyLots(QList<StockLot>* lots)
{
    lots->removeIf([](const StockLot& l) { return l.remaining == 0; });
}

QString stockKindCondition(StockListQuery::Kind kind)
{
    switch (kind) {
    case StockListQuery::Kind::All:
        return {};
    case StockListQuery::Kind::Consumables:
        return QStringLiteral("H.HKOD LIKE '150%'");
    case StockListQuery::Kind::Durables:
        return QStringLiteral("H.HKOD NOT LIKE '150%'");
    }
    return {};
}

// "___", "___.__", … for the level's length.
QString levelPattern(int length)
{
    QString p;
    for (int i = 0; i < length; ++i)
        p += i >= 3 && i % 3 == 0 ? QLatin1Char('.') : QLatin1Char('_');
    return p;
}

QString levelJoin(StockListQuery::Level level)
{
    const int n = StockListQuery::levelLength(level);
    if (StockListQuery::levelTakesSubCodes(level))
        return QStringLiteral("H.HKOD = SUBSTRING(TH.HESKOD FROM 1 FOR %1)").arg(n);
    return QStringLiteral("H.HKOD = TH.HESKOD");
}

// The line selections of a stock list statement, in the conventions' order: unit, warehouse,
// then the item conditions.
ReportFilter stockLineFilter(const QString& fixed, const StockListQuery& q, const QString& unitColumn,
                             const QString& warehouseColumn, const QString& codeColumn, const QVariant& unitValue)
{
    // An empty unit selects every unit; a null one (a row without a unit) none.
    ReportFilter f(fixed);
    if (unitValue.isNull() || !unitValue.toString().isEmpty())
        f.add(unitColumn + QStringLiteral(" = ?"), {unitValue});
    if (!q.warehouseCode.isEmpty() && !warehouseColumn.isEmpty())
        f.add(warehouseColumn + QStringLiteral(" = ?"), {q.warehouseCode});
    if (!q.codePrefix.trimmed().isEmpty())
        f.add(codeColumn + QStringLiteral(" STARTING WITH ?"), {q.codePrefix.trimmed()});
    return f;
}

// The row code a line code belongs to at the level ("" when it belongs to none of its length).
QString rowCodeOf(const QString& lineCode, StockListQuery::Level level)
{
    const int n = StockListQuery::levelLength(level);
    if (StockListQuery::levelTakesSubCodes(level))
        return lineCode.size() >= n ? lineCode.left(n) : QString();
    return lineCode;
}

void finishRow(StockRow& row)
{
    row.stock = ReportNumbers::currency(row.entered - row.exited - row.custody);
}

} // namespace

bool StockLot::consumable() const
{
    return CodePlan::isConsumable150(code);
}

bool StockRow::consumable() const
{
    return CodePlan::isConsumable150(code);
}

int StockListQuery::levelLength(Level level)
{
    switch (level) {
    case Level::All:
        return 0;
    case Level::Account:
        return 3;
    case Level::Level1:
        return 6;
    case Level::Level2:
        return 9;
    case Level::Level3:
        return 12;
    case Level::Level4:
        return 15;
    case Level::Level5:
        return 18;
    }
    return 0;
}

bool StockListQuery::levelTakesSubCodes(Level level)
{
    return level == Level::Account || level == Level::Level1 || level == Level::Level2;
}

QString StockFigures::namePattern(const QString& namePart)
{
    return QLatin1Char('%') + QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(namePart.trimmed()) +
           QLatin1Char('%');
}

// ---- Stock lots ------------------------------------------------------------------------------

DbError StockFigures::readLots(const LotQuery& query, QList<StockLot>* lots, QList<bool>* nullKeys) const
{
    ReportFilter f(lotKindCondition(query.kind));
    addLotSelections(f, query, true, QStringLiteral("T.BKOD"), QStringLiteral("TH.HESKOD"), QStringLiteral("TH.SICIL"));
    Query q(m_db);
    // Measured: a win for consumables (1.4 s → 30 ms for one unit); durable lots keep their plan.
    const bool oneUnit = !query.unitCode.isEmpty() && query.kind == StockKind::Consumables;
    if (!q.exec(drivenByUnit(text(kLotSelect) + f.where(), oneUnit) + text(kLotGroup) + lotOrder(query.order),
                f.values()))
        return q.error();
    lots->clear();
    nullKeys->clear();
    while (q.next()) {
        StockLot l;
        l.unit = q.text(0);
        l.code = q.text(1);
        l.name = q.text(2);
        l.registry = q.value(3).toLongLong();
        l.measure = q.text(4);
        l.price = q.value(5).toDouble();
        l.vatRate = q.value(6).toDouble();
        l.discount = q.value(7).toDouble();
        l.entered = q.value(8).toDouble();
        // A null in the matching key matches no exit line.
        nullKeys->append(q.value(0).isNull() ||
                         (l.consumable() && (q.value(4).isNull() || q.value(5).isNull() || q.value(6).isNull())));
        lots->append(l);
    }
    return {};
}

DbError StockFigures::lots(const LotQuery& query, QList<StockLot>* lots) const
{
    QList<bool> nullKeys;
    if (DbError e = readLots(query, lots, &nullKeys))
        return e;

    Query q(m_db);
    const bool durable = isDurableKind(query.kind);
    if (!durable) {
        ReportFilter f(QStringLiteral("T.TUR = 'Ç' AND TH.HESKOD STARTING WITH '150'"));
        addLotSelections(f, query, false, QStringLiteral("T.BKOD"), QStringLiteral("TH.HESKOD"), {});
        if (!q.exec(drivenByUnit(text(kConsumableExits) + f.where(), !query.unitCode.isEmpty()) +
                        text(kConsumableExitsGroup),
                    f.values()))
            return q.error();
        QHash<QString, double> exits;
        while (q.next()) {
            if (q.value(0).isNull() || q.value(2).isNull() || q.value(3).isNull() || q.value(4).isNull())
                continue; // a null never matches
            const QString key = keyText(q.value(0)) + QLatin1Char('\x1f') + keyText(q.value(1)) + QLatin1Char('\x1f') +
                                QString::number(q.value(2).toDouble(), 'g', 17) + QLatin1Char('\x1f') +
                                keyText(q.value(3)) + QLatin1Char('\x1f') + QString::number(q.value(4).toDouble(), 'g', 17);
            exits[key] += q.value(5).toDouble();
        }
        for (qsizetype i = 0; i < lots->size(); ++i) {
            StockLot& l = (*lots)[i];
            if (!nullKeys.at(i)) {
                const QString key = keyText(l.unit) + QLatin1Char('\x1f') + keyText(l.code) + QLatin1Char('\x1f') +
                                    QString::number(l.price, 'g', 17) + QLatin1Char('\x1f') + keyText(l.measure) +
                                    QLatin1Char('\x1f') + QString::number(l.vatRate, 'g', 17);
                l.exited = exits.value(key);
            }
        }
    } else {
        ReportFilter f(QStringLiteral("(T.TUR = 'K' OR T.TUR = 'B') AND TH.SICIL > 0"));
        addLotSelections(f, query, false, QStringLiteral("T.BKOD"), QStringLiteral("TH.HESKOD"),
                         QStringLiteral("TH.SICIL"));
        if (!q.exec(text(kDurableExits) + f.where() + text(kDurableExitsGroup), f.values()))
            return q.error();
        QHash<QString, double> exits;
        while (q.next()) {
            if (q.value(0).isNull())
                continue;
            exits[keyText(q.value(0)) + QLatin1Char('\x1f') + keyText(q.value(1)) + QLatin1Char('\x1f') +
                  QString::number(q.value(2).toLongLong())] += q.value(3).toDouble();
        }
        ReportFilter c(QStringLiteral("SICIL > 0"));
        LotQuery custodyQuery = query;
        custodyQuery.unitCode.clear(); // custody lines have no unit of their own here
        addLotSelections(c, custodyQuery, false, {}, QStringLiteral("HESKOD"), QStringLiteral("SICIL"));
        if (!q.exec(text(kLotCustody) + c.where() + text(kLotCustodyGroup), c.values()))
            return q.error();
        QHash<QString, double> custody;
        while (q.next())
            custody[keyText(q.value(0)) + QLatin1Char('\x1f') + QString::number(q.value(1).toLongLong())] +=
                q.value(2).toDouble();
        for (qsizetype i = 0; i < lots->size(); ++i) {
            StockLot& l = (*lots)[i];
            const QString codeAndRegistry = keyText(l.code) + QLatin1Char('\x1f') + QString::number(l.registry);
            l.custody = custody.value(codeAndRegistry);
            if (!nullKeys.at(i))
                l.exited = exits.value(keyText(l.unit) + QLatin1Char('\x1f') + codeAndRegistry);
        }
    }

    QHash<qint64, QString> vehicleTexts;
    if (durable) {
        if (!q.exec(text(kVehicleTexts)))
            return q.error();
        while (q.next()) // the latest line wins
            vehicleTexts[q.value(0).toLongLong()] = vehicleText(q.value(1), q.value(2), q.value(3));
    }
    if (!q.exec(text(kUnitNames)))
        return q.error();
    QHash<QString, QString> unitNames;
    while (q.next())
        unitNames.insert(keyText(q.value(0)), q.text(1));

    for (StockLot& l : *lots) {
        finishLot(l);
        if (durable && wantsVehicleText(l))
            l.description = vehicleTexts.value(l.registry);
        l.unitName = unitNames.value(keyText(l.unit));
    }
    if (query.inStockOnly)
        dropEmptyLots(lots);
    return {};
}

DbError StockFigures::lotsPerRow(const LotQuery& query, QList<StockLot>* lots) const
{
    QList<bool> nullKeys;
    if (DbError e = readLots(query, lots, &nullKeys))
        return e;
    for (qsizetype i = 0; i < lots->size(); ++i) {
        StockLot& l = (*lots)[i];
        DbError e;
        // The values as read; a null one makes "=" false, as in the statement.
        auto orNull = [&](const QVariant& v) { return nullKeys.at(i) ? QVariant() : v; };
        if (l.consumable()) {
            l.exited = Query::scalar(m_db, text(kLotExitsOfConsumable),
                                     {l.code, orNull(l.price), orNull(l.measure), orNull(l.vatRate), orNull(l.unit)}, &e)
                           .toDouble();
        } else {
            l.exited =
                Query::scalar(m_db, text(kLotExitsOfDurable), {l.code, l.registry, orNull(l.unit)}, &e).toDouble();
            if (!e)
                l.custody = Query::scalar(m_db, text(kLotCustodyOfDurable), {l.code, l.registry}, &e).toDouble();
        }
        if (e)
            return e;
        finishLot(l);
        if (!l.consumable() && wantsVehicleText(l)) {
            Query q(m_db);
            if (!q.exec(text(kVehicleTextOf), {l.registry}))
                return q.error();
            if (q.next())
                l.description = vehicleText(q.value(0), q.value(1), q.value(2));
        }
        l.unitName = Query::scalar(m_db, text(kUnitNameOf), {l.unit}, &e).toString();
        if (e)
            return e;
    }
    if (query.inStockOnly)
        dropEmptyLots(lots);
    return {};
}

std::optional<double> StockFigures::entryVatRate(const QString& code, double price, const QString& measure,
                                                 DbError* error) const
{
    Query q(m_db);
    if (!q.exec(text(kEntryVatRate), {code, price, measure})) {
        if (error)
            *error = q.error();
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

// ---- Stock list ------------------------------------------------------------------------------

DbError StockFigures::readStockRows(const StockListQuery& query, QList<StockRow>* rows, QList<bool>* nullUnits) const
{
    const int n = StockListQuery::levelLength(query.level);
    ReportFilter f(QStringLiteral("T.TUR = 'G' OR T.TUR = 'D'"));
    if (n > 0)
        f.add(QStringLiteral("H.HKOD LIKE '%1'").arg(levelPattern(n)));
    f.add(stockKindCondition(query.kind));
    if (!query.codePrefix.trimmed().isEmpty())
        f.add(QStringLiteral("TH.HESKOD STARTING WITH ?"), {query.codePrefix.trimmed()});
    if (!query.namePart.trimmed().isEmpty())
        f.add(QStringLiteral("UPPER(H.ACIK COLLATE PXW_TURK) LIKE ?"), {namePattern(query.namePart)});
    if (!query.unitCode.isEmpty())
        f.add(QStringLiteral("T.BKOD = ?"), {query.unitCode});
    if (!query.warehouseCode.isEmpty())
        f.add(QStringLiteral("T.AKOD = ?"), {query.warehouseCode});

    const QString select = text(query.perUnit ? kStockEntriesPerUnit : kStockEntriesInstitution).arg(levelJoin(query.level));
    const QString group = query.perUnit ? QStringLiteral(" GROUP BY T.BKOD, H.HKOD, H.ACIK")
                                        : QStringLiteral(" GROUP BY H.HKOD, H.ACIK");
    const QString order = query.perUnit && query.unitOrder ? QStringLiteral(" ORDER BY 1, 2, 3")
                                                           : QStringLiteral(" ORDER BY 2, 1, 3");
    Query q(m_db);
    if (!q.exec(select + f.where() + group + order, f.values()))
        return q.error();
    rows->clear();
    nullUnits->clear();
    while (q.next()) {
        StockRow r;
        nullUnits->append(q.value(0).isNull());
        r.unit = q.text(0);
        r.code = q.text(1);
        r.name = q.text(2);
        r.entered = q.value(3).toDouble();
        rows->append(r);
    }
    return {};
}

DbError StockFigures::stockRows(const StockListQuery& query, QList<StockRow>* rows) const
{
    QList<bool> nullUnits;
    if (DbError e = readStockRows(query, rows, &nullUnits))
        return e;
    const QString unitColumn = query.perUnit ? QStringLiteral("T.BKOD") : QStringLiteral("CAST('' AS VARCHAR(6))");
    const QString custodyUnitColumn =
        query.perUnit ? QStringLiteral("Z.BKOD") : QStringLiteral("CAST('' AS VARCHAR(6))");
    const QString group = query.perUnit ? QStringLiteral(" GROUP BY 1, 2") : QStringLiteral(" GROUP BY 2");

    // (unit, row code) → sum, for each kind of figure.
    auto readSums = [&](const QString& sql, const ReportFilter& f, QHash<QString, double>* sums) -> DbError {
        Query q(m_db);
        if (!q.exec(sql + f.where() + group, f.values()))
            return q.error();
        while (q.next()) {
            const QString rowCode = rowCodeOf(keyText(q.value(1)), query.level);
            if (q.value(0).isNull() || rowCode.isEmpty())
                continue;
            (*sums)[keyText(q.value(0)) + QLatin1Char('\x1f') + rowCode] += q.value(2).toDouble();
        }
        return {};
    };

    bool consumables = false;
    bool durables = false;
    for (const StockRow& r : *rows)
        (r.consumable() ? consumables : durables) = true;

    QHash<QString, double> consumableExits, durableExits, custody;
    if (consumables) {
        const ReportFilter f = stockLineFilter(text(kConsumableExitLines), query, QStringLiteral("T.BKOD"),
                                               QStringLiteral("T.AKOD"), QStringLiteral("TH.HESKOD"), query.unitCode);
        if (DbError e = readSums(text(kStockExits).arg(unitColumn), f, &consumableExits))
            return e;
    }
    if (durables) {
        const ReportFilter f = stockLineFilter(text(kDurableExitLines), query, QStringLiteral("T.BKOD"),
                                               QStringLiteral("T.AKOD"), QStringLiteral("TH.HESKOD"), query.unitCode);
        if (DbError e = readSums(text(kStockExits).arg(unitColumn), f, &durableExits))
            return e;
        const ReportFilter c = stockLineFilter(text(kCustodyLines), query, QStringLiteral("Z.BKOD"), {},
                                               QStringLiteral("H.HESKOD"), query.unitCode);
        if (DbError e = readSums(text(kStockCustody).arg(custodyUnitColumn), c, &custody))
            return e;
    }

    QHash<QString, QString> unitNames;
    if (query.perUnit) {
        Query q(m_db);
        if (!q.exec(text(kUnitNames)))
            return q.error();
        while (q.next())
            unitNames.insert(keyText(q.value(0)), q.text(1));
    }
    for (qsizetype i = 0; i < rows->size(); ++i) {
        StockRow& r = (*rows)[i];
        const QString key = keyText(r.unit) + QLatin1Char('\x1f') + keyText(r.code);
        if (nullUnits.at(i)) {
            // no line matches a row without a unit
        } else if (r.consumable()) {
            r.exited = consumableExits.value(key);
        } else {
            r.exited = durableExits.value(key);
            r.custody = custody.value(key);
        }
        finishRow(r);
        if (query.perUnit)
            r.unitName = unitNames.value(keyText(r.unit));
    }
    if (query.inStockOnly)
        rows->removeIf([](const StockRow& r) { return r.stock <= 0; });
    return {};
}

DbError StockFigures::stockRowsPerRow(const StockListQuery& query, QList<StockRow>* rows) const
{
    QList<bool> nullUnits;
    if (DbError e = readStockRows(query, rows, &nullUnits))
        return e;
    const bool prefix = StockListQuery::levelTakesSubCodes(query.level);
    for (qsizetype i = 0; i < rows->size(); ++i) {
        StockRow& r = (*rows)[i];
        // Per unit the row's unit (null when the row has none, which matches nothing).
        const QVariant unit = !query.perUnit ? QVariant(query.unitCode)
                              : nullUnits.at(i) ? QVariant()
                                                : QVariant(r.unit);
        auto codeMatch = [&](const QString& column) {
            return prefix ? column + QStringLiteral(" STARTING WITH ?") : column + QStringLiteral(" = ?");
        };
        DbError e;
        if (r.consumable()) {
            ReportFilter f = stockLineFilter(text(kConsumableExitLines), query, QStringLiteral("T.BKOD"),
                                             QStringLiteral("T.AKOD"), QStringLiteral("TH.HESKOD"), unit);
            f.add(codeMatch(QStringLiteral("TH.HESKOD")), {r.code});
            r.exited = Query::scalar(m_db, text(kStockExitsPerRow) + f.where(), f.values(), &e).toDouble();
        } else {
            ReportFilter f = stockLineFilter(text(kDurableExitLines), query, QStringLiteral("T.BKOD"),
                                             QStringLiteral("T.AKOD"), QStringLiteral("TH.HESKOD"), unit);
            f.add(codeMatch(QStringLiteral("TH.HESKOD")), {r.code});
            r.exited = Query::scalar(m_db, text(kStockExitsPerRow) + f.where(), f.values(), &e).toDouble();
            if (!e) {
                ReportFilter c = stockLineFilter(text(kCustodyLines), query, QStringLiteral("Z.BKOD"), {},
                                                 QStringLiteral("H.HESKOD"), unit);
                c.add(codeMatch(QStringLiteral("H.HESKOD")), {r.code});
                r.custody = Query::scalar(m_db, text(kStockCustodyPerRow) + c.where(), c.values(), &e).toDouble();
            }
        }
        if (e)
            return e;
        finishRow(r);
        if (query.perUnit) {
            r.unitName = Query::scalar(m_db, text(kUnitNameOf), {r.unit}, &e).toString();
            if (e)
                return e;
        }
    }
    if (query.inStockOnly)
        rows->removeIf([](const StockRow& r) { return r.stock <= 0; });
    return {};
}
