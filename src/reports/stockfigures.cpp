/*
 * Computes stock figures from TISLEM/TASHAR lines, ZIMHAR custody lines, the HPLAN code plan and
 * BIRIM unit names. Lot figures are keyed by unit, code, registry, measure, price and VAT rate.
 * lots() reads them with readLots, then sums exits and custody in a few grouped statements and
 * matches them in memory through text keys, while lotsPerRow() asks one scalar statement per lot
 * instead. Both then compute remaining quantities, add vehicle texts and unit names, and can drop
 * empty lots. For the stock list, stockRows() computes everything in one rolled-up statement,
 * while stockRowsPerRow() reads entry rows first and queries exits and custody row by row.
 * narrowLots applies the typed code, registry and name selections to a list already in memory.
 */
#include "reports/stockfigures.h"

#include "data/codeplan.h"
#include "platform/db/query.h"
#include "platform/db/searchtext.h"
#include "reports/lineaccess.h"
#include "reports/reportfilter.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Quantities and discounts are summed as NUMERIC(18,4): exact sums of four decimals, the fixed
// point Currency keeps, where sums of DOUBLE PRECISION drift.

// ---- Stock lots ------------------------------------------------------------------------------

// A missing registry number counts as 0 on consumable lines; durable lots have one (SICIL > 0).
// The lines are grouped first and named afterwards: the name does not take part in the sort.
const char* const kLotSelect = R"(
    SELECT G.BKOD, G.HESKOD, H.ACIK, G.SICIL, G.OLCU, G.BFIYAT, G.KDVOR, G.ISKONTO, G.GMIK
    FROM (SELECT T.BKOD, TH.HESKOD, COALESCE(TH.SICIL, 0) SICIL, TH.OLCU, TH.BFIYAT, TH.KDVOR,
                 SUM(CAST(TH.ISKONTO AS NUMERIC(18,4))) ISKONTO, SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) GMIK
          FROM TISLEM T
          JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
          %1
          GROUP BY 1, 2, 3, 4, 5, 6) G
    LEFT JOIN HPLAN H ON H.HKOD = G.HESKOD)";

// Consumable lots come only from entry lines ('G') with a positive quantity on codes beginning
// with 150.
const char* const kConsumableLots = R"(T.TUR = 'G' AND TH.MIKTAR > 0 AND TH.HESKOD STARTING WITH '150')";
// Fixtures are 255 and 253 codes except the 253.02.04 branch, which kVehicleLots takes together
// with 254. Every durable kind needs a registry number and 'G' or 'D' lines.
const char* const kFixtureLots = R"(TH.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D')
    AND (TH.HESKOD STARTING WITH '255' OR TH.HESKOD STARTING WITH '253')
    AND TH.HESKOD NOT STARTING WITH '253.02.04')";
const char* const kVehicleLots = R"(TH.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D')
    AND (TH.HESKOD STARTING WITH '254' OR TH.HESKOD STARTING WITH '253.02.04'))";
// Durables are every non-150 code with a registry number, so fixture and vehicle lots are also
// durable lots.
const char* const kDurableLots = R"(TH.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D')
    AND TH.HESKOD NOT STARTING WITH '150')";

// Exits of consumable lots, grouped by the lot's matching key.
const char* const kConsumableExits = R"(
    SELECT T.BKOD, TH.HESKOD, TH.BFIYAT, TH.OLCU, TH.KDVOR, SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) CMIK
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
// The grouping columns are the consumable lot key without the registry, so each sum lines up with
// at most one lot's key in lots().
const char* const kConsumableExitsGroup = R"(
    GROUP BY T.BKOD, TH.HESKOD, TH.BFIYAT, TH.OLCU, TH.KDVOR)";

// Write-offs and transfers of durable lots.
const char* const kDurableExits = R"(
    SELECT T.BKOD, TH.HESKOD, TH.SICIL, SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) CMIK
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
// Grouped by the durable lot key (unit, code, registry), the same parts that durableLotKey joins.
const char* const kDurableExitsGroup = R"(
    GROUP BY T.BKOD, TH.HESKOD, TH.SICIL)";

// Custody has no unit column here: it is summed per code and registry over all custody lines, and
// lots() adds the filters.
const char* const kLotCustody = R"(
    SELECT HESKOD, SICIL, SUM(CAST(MIKTAR AS NUMERIC(18,4))) ZMIK FROM ZIMHAR)";
const char* const kLotCustodyGroup = R"(
    GROUP BY HESKOD, SICIL)";

// The latest custody line that kept a registry number, for the make, model and plate.
const char* const kVehicleTexts = R"(
    SELECT ESICIL, MARKA, MODEL, PLAKA FROM ZIMHAR WHERE ESICIL > 0 ORDER BY KAYNO, HARNO)";

// Every unit, read once; lot and row unit names are looked up from it by trimmed code.
const char* const kUnitNames = R"(
    SELECT BKOD, BIRIM FROM BIRIM)";

// Per-row definitions.
const char* const kLotExitsOfConsumable = R"(
    SELECT SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE T.TUR = 'Ç' AND TH.HESKOD = ? AND TH.BFIYAT = ? AND TH.OLCU = ? AND TH.KDVOR = ? AND T.BKOD = ?)";
// Exits of one durable lot are its write-off and transfer lines ('K', 'B') for the code, registry
// and unit.
const char* const kLotExitsOfDurable = R"(
    SELECT SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE TH.HESKOD = ? AND TH.SICIL = ? AND T.BKOD = ? AND (T.TUR = 'K' OR T.TUR = 'B'))";
// One durable lot's custody by code and registry, the per-lot counterpart of kLotCustody.
const char* const kLotCustodyOfDurable = R"(
    SELECT SUM(CAST(MIKTAR AS NUMERIC(18,4))) FROM ZIMHAR WHERE HESKOD = ? AND SICIL = ?)";
// The newest line by KAYNO and HARNO, the same line that kVehicleTexts' ascending order leaves
// last in its hash.
const char* const kVehicleTextOf = R"(
    SELECT FIRST 1 MARKA, MODEL, PLAKA FROM ZIMHAR WHERE ESICIL = ? ORDER BY KAYNO DESC, HARNO DESC)";
const char* const kUnitNameOf = R"(
    SELECT BIRIM FROM BIRIM WHERE BKOD = ?)";

// The VAT rate of the first entry line by HARNO for the code, price and measure. No row yields
// std::nullopt in entryVatRate.
const char* const kEntryVatRate = R"(
    SELECT FIRST 1 TH.KDVOR FROM TASHAR TH JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    WHERE (T.TUR = 'G' OR T.TUR = 'D') AND TH.HESKOD = ? AND TH.BFIYAT = ? AND TH.OLCU = ?
    ORDER BY TH.HARNO)";

// ---- Stock list ------------------------------------------------------------------------------

const char* const kStockEntriesPerUnit = R"(
    SELECT T.BKOD, H.HKOD, H.ACIK, SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) TOPMIK
    FROM HPLAN H
    JOIN TASHAR TH ON %1
    JOIN TISLEM T ON T.KAYNO = TH.KAYNO)";
// The empty unit is cast to text so that the institution-wide statement returns the same columns
// as the per-unit one.
const char* const kStockEntriesInstitution = R"(
    SELECT CAST('' AS VARCHAR(2)) BKOD, H.HKOD, H.ACIK, SUM(CAST(TH.MIKTAR AS NUMERIC(18,4))) TOPMIK
    FROM HPLAN H
    JOIN TASHAR TH ON %1
    JOIN TISLEM T ON T.KAYNO = TH.KAYNO)";

// The stock list in one statement: the lines and the custody are summed per unit and line code
// (one read of each), then rolled up to the level's codes, where the rows are the codes with at
// least one entry line. Exits are "Ç" lines for consumable rows and write-offs and transfers
// that kept a registry number for durable rows; custody counts for durable rows only.
const char* const kStockList = R"(
    SELECT G.BKOD, P.HKOD, P.ACIK, SUM(G.GMIK), SUM(G.CMIK), SUM(G.KMIK), SUM(G.ZMIK)
    FROM (SELECT %1 BKOD, TH.HESKOD,
                 SUM(IIF(T.TUR = 'G' OR T.TUR = 'D', CAST(TH.MIKTAR AS NUMERIC(18,4)), 0)) GMIK,
                 SUM(IIF(T.TUR = 'Ç', CAST(TH.MIKTAR AS NUMERIC(18,4)), 0)) CMIK,
                 SUM(IIF((T.TUR = 'K' OR T.TUR = 'B') AND TH.ESICIL <> 0, CAST(TH.MIKTAR AS NUMERIC(18,4)), 0)) KMIK,
                 CAST(0 AS NUMERIC(18,4)) ZMIK,
                 SUM(IIF(T.TUR = 'G' OR T.TUR = 'D', 1, 0)) GSAY
          FROM TISLEM T
          JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
          %2
          GROUP BY 1, 2
          UNION ALL
          SELECT %3, H.HESKOD, 0, 0, 0, SUM(CAST(H.MIKTAR AS NUMERIC(18,4))), 0
          FROM ZIMHAR H
          JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
          %4
          GROUP BY 1, 2) G
    JOIN HPLAN P ON %5)";
// HAVING keeps only codes with at least one entry line. A code with only exits or only custody
// gives no row.
const char* const kStockListGroup = " GROUP BY G.BKOD, P.HKOD, P.ACIK HAVING SUM(G.GSAY) > 0";
// All line kinds the list counts: entries ('G', 'D'), consumable exits ('Ç'), and write-offs and
// transfers ('K', 'B').
const char* const kStockListLines = "T.TUR = 'G' OR T.TUR = 'D' OR T.TUR = 'Ç' OR T.TUR = 'K' OR T.TUR = 'B'";

// stockRowsPerRow appends the row's WHERE to these sums.
const char* const kStockExitsPerRow = R"(
    SELECT SUM(CAST(TH.MIKTAR AS NUMERIC(18,4)))
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
const char* const kStockCustodyPerRow = R"(
    SELECT SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM ZIMHAR H
    JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO)";

// The per-row conditions repeat the IIF conditions of kStockList, so both paths count the same
// lines for a row.
const char* const kConsumableExitLines = "T.TUR = 'Ç'";
const char* const kDurableExitLines = "(T.TUR = 'K' OR T.TUR = 'B') AND TH.ESICIL <> 0";
// Custody counts only lines with DUR 'Z' and a registry number, the same lines kStockList's
// custody branch selects.
const char* const kCustodyLines = "Z.DUR = 'Z' AND H.SICIL <> 0";

// The statements contain 'Ç', so they are decoded as UTF-8.
QString text(const char* sql)
{
    return QString::fromUtf8(sql);
}

// Texts compare as the database compares them: trailing blanks do not count.
QString keyText(const QVariant& value)
{
    QString s = value.toString();
    // Only trailing blanks are removed: "01  " and "01" give one key, while a leading blank still
    // makes a different key.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Fixtures, vehicles and durables all count as durable kinds.
bool isDurableKind(StockKind kind)
{
    return kind != StockKind::Consumables;
}

// The way measured best on the large dataset for a statement of the lot queries: a registry
// number or a code prefix is found fastest through its index, one unit's lines through its
// slips; otherwise consumables are most of the lines (read whole), durable entries are found
// through the registry index and write-offs and transfers through their few slips.
LineAccess lotLineAccess(const LotQuery& q, bool durableExits)
{
    // A durable query with registry 42 takes the registry index even if a unit is also selected,
    // because this test comes first.
    const bool durable = isDurableKind(q.kind);
    if (durable && q.registry > 0)
        return LineAccess::Optimiser;
    if (!q.unitCode.isEmpty())
        return LineAccess::FromSlips;
    if (!q.codePrefix.trimmed().isEmpty())
        return LineAccess::Optimiser;
    // Consumables with no unit and no prefix, for example, read whole tables.
    if (!durable)
        return LineAccess::WholeTables;
    // Only durable exits statements with nothing typed go through the slips; durable lot and
    // custody reads use the optimiser.
    return durableExits ? LineAccess::FromSlips : LineAccess::Optimiser;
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
    // Reached only for a value outside the enum; the empty condition then adds no kind
    // restriction.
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
        // Name order sorts by unit first and by name within the unit.
        return QStringLiteral(" ORDER BY 1, 3, 2, 4, 5, 6, 7");
    case LotQuery::Order::Unit:
        return QStringLiteral(" ORDER BY 1, 2, 4, 5, 6, 7");
    }
    return {};
}

// The selections shared by a lot statement and its exits: unit and code prefix (and the registry
// number for the durable kinds).
void addLotSelections(ReportFilter& f, const LotQuery& q, const QString& unitColumn, const QString& codeColumn,
                      const QString& registryColumn)
{
    // The unit is added only when the caller names a column, so lots() can leave the unit out of
    // the custody statement.
    if (!q.unitCode.isEmpty() && !unitColumn.isEmpty())
        f.add(unitColumn + QStringLiteral(" = ?"), {q.unitCode});
    if (!q.codePrefix.trimmed().isEmpty())
        f.add(codeColumn + QStringLiteral(" STARTING WITH ?"), {q.codePrefix.trimmed()});
    // The registry is used only for durable kinds, so the consumable exits statement in lots() is
    // safe to pass no registry column.
    if (isDurableKind(q.kind) && q.registry > 0)
        f.add(registryColumn + QStringLiteral(" = ?"), {q.registry});
}

QString vehicleText(const QVariant& make, const QVariant& model, const QVariant& plate)
{
    // Null parts become empty, so a missing model still leaves two blanks between make and plate.
    // The joined text is cut to 60 characters.
    return (make.toString() + QLatin1Char(' ') + model.toString() + QLatin1Char(' ') + plate.toString()).left(60);
}

bool wantsVehicleText(const StockLot& lot)
{
    // Only lots still in stock (remaining above zero) with 253 or 254 codes get a vehicle text.
    return lot.remaining > Currency() &&
           (lot.code.startsWith(QLatin1String("253")) || lot.code.startsWith(QLatin1String("254")));
}

void finishLot(StockLot& lot)
{
    // Durable lots also subtract custody. For example, entered 5, custody 2 and exited 1 leave 2,
    // while a consumable lot with entered 5 and exited 1 leaves 4.
    lot.remaining = lot.consumable() ? lot.entered - lot.exited : lot.entered - lot.custody - lot.exited;
}

void dropEmptyLots(QList<StockLot>* lots)
{
    // Only lots with exactly zero remaining are dropped; a negative remainder stays visible,
    // unlike stock rows, which drop zero or less.
    lots->removeIf([](const StockLot& l) { return l.remaining.isZero(); });
}

// An amount as a part of a matching key.
QString keyAmount(Currency amount)
{
    // The raw value as an integer string, so the key does not depend on locale or decimal
    // formatting.
    return QString::number(amount.raw());
}

QString stockKindCondition(StockListQuery::Kind kind, const QString& codeColumn)
{
    switch (kind) {
    case StockListQuery::Kind::All:
        // All adds an empty condition, so it restricts nothing.
        return {};
    case StockListQuery::Kind::Consumables:
        return codeColumn + QStringLiteral(" LIKE '150%'");
    case StockListQuery::Kind::Durables:
        return codeColumn + QStringLiteral(" NOT LIKE '150%'");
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

// Joins the plan's row codes to line codes: the row code is the line code's beginning at the
// levels that take sub-codes, the line code itself otherwise.
QString levelJoin(StockListQuery::Level level, const QString& rowCode, const QString& lineCode)
{
    const int n = StockListQuery::levelLength(level);
    if (StockListQuery::levelTakesSubCodes(level))
        return QStringLiteral("%1 = SUBSTRING(%2 FROM 1 FOR %3)").arg(rowCode, lineCode).arg(n);
    return rowCode + QStringLiteral(" = ") + lineCode;
}

// The line selections of a stock list statement, in the conventions' order: unit, warehouse,
// then the item conditions.
ReportFilter stockLineFilter(const QString& fixed, const StockListQuery& q, const QString& unitColumn,
                             const QString& warehouseColumn, const QString& codeColumn, const QVariant& unitValue)
{
    // An empty unit selects every unit; a null one (a row without a unit) none.
    ReportFilter f(fixed);
    // The null is bound as the value, and "= NULL" is never true, so such a row counts no lines.
    if (unitValue.isNull() || !unitValue.toString().isEmpty())
        f.add(unitColumn + QStringLiteral(" = ?"), {unitValue});
    // The custody filters pass no warehouse column, so a warehouse selection narrows the lines
    // only.
    if (!q.warehouseCode.isEmpty() && !warehouseColumn.isEmpty())
        f.add(warehouseColumn + QStringLiteral(" = ?"), {q.warehouseCode});
    if (!q.codePrefix.trimmed().isEmpty())
        f.add(codeColumn + QStringLiteral(" STARTING WITH ?"), {q.codePrefix.trimmed()});
    return f;
}

// Columns 1 BKOD, 2 HKOD, 3 ACIK: by unit first only when asked for and per unit.
QString stockListOrder(const StockListQuery& query)
{
    // Without a unit-first order, rows sort by code with the units of one code together.
    return query.perUnit && query.unitOrder ? QStringLiteral(" ORDER BY 1, 2, 3") : QStringLiteral(" ORDER BY 2, 1, 3");
}

void finishRow(StockRow& row)
{
    // Consumable rows never get custody in either path, so their stock is entered minus exited.
    row.stock = row.entered - row.exited - row.custody;
}

} // namespace

bool StockLot::consumable() const
{
    // The same rule as StockRow::consumable, so lots and rows agree on which codes are consumable.
    return CodePlan::isConsumable150(code);
}

bool StockRow::consumable() const
{
    return CodePlan::isConsumable150(code);
}

// Each level adds three characters plus a dot, except the first; All has length 0, which the
// callers treat as no level filter.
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
    // These three levels roll line codes up to their leading characters; the deeper levels match
    // line codes exactly.
    return level == Level::Account || level == Level::Level1 || level == Level::Level2;
}

QString StockFigures::nameCondition(const QString& column)
{
    // The column is upper-cased under the PXW_TURK collation and matched against the pattern text
    // SearchText::pattern gives for nameLength; namePattern supplies the bound value.
    return QStringLiteral("UPPER(%1 COLLATE PXW_TURK) LIKE %2").arg(column, SearchText::pattern(nameLength));
}

bool StockFigures::typedPartsCanMatch(const QString& codePrefix, const QString& namePart)
{
    // False means no line can match, and every caller then returns an empty list without querying.
    return SearchText::canMatch(codePrefix.trimmed(), codeLength) &&
           SearchText::canMatch(QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(namePart.trimmed()), nameLength);
}

QString StockFigures::namePattern(const QString& namePart)
{
    // Upper-cased with the Turkish locale, so 'i' becomes 'İ'. The surrounding '%' turn the typed
    // part into a "contains" match.
    return QLatin1Char('%') + QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(namePart.trimmed()) + QLatin1Char('%');
}

QList<StockLot> StockFigures::narrowLots(const QList<StockLot>& all, const LotQuery& query)
{
    const QString prefix = query.codePrefix.trimmed();
    // Like addLotSelections, the registry is ignored for consumables.
    const qint64 registry = isDurableKind(query.kind) ? query.registry : 0;
    const bool named = !query.namePart.trimmed().isEmpty();
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString part = turkish.toUpper(query.namePart.trimmed());
    // LIKE: "%" any run of characters, "_" any one character; without them a plain "contains".
    const bool wildcards = part.contains(u'%') || part.contains(u'_');
    QRegularExpression like;
    if (named && wildcards) {
        QString rx;
        for (const QChar c : part)
            rx += c == u'%' ? QStringLiteral(".*") : c == u'_' ? QStringLiteral(".") : QRegularExpression::escape(c);
        // ".*" at both ends of the anchored pattern keeps the LIKE "contains" meaning of
        // namePattern's surrounding '%'.
        like.setPattern(QRegularExpression::anchoredPattern(QStringLiteral(".*") + rx + QStringLiteral(".*")));
        // Lets '%' and '_' also match line breaks in a name.
        like.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
    }
    QList<StockLot> out;
    for (const StockLot& l : all) {
        if (!prefix.isEmpty() && !l.code.startsWith(prefix))
            continue;
        if (registry > 0 && l.registry != registry)
            continue;
        if (named) {
            if (l.name.isEmpty()) // no name in the code plan: LIKE on a null matches nothing
                continue;
            const QString upper = turkish.toUpper(l.name);
            if (wildcards ? !like.match(upper).hasMatch() : !upper.contains(part))
                continue;
        }
        out.append(l);
    }
    return out;
}

LotQuery StockFigures::withoutTypedParts(LotQuery query)
{
    // With the typed parts cleared, a list read once can be narrowed again in memory through
    // narrowLots with the full query.
    query.codePrefix.clear();
    query.namePart.clear();
    query.registry = 0;
    return query;
}

// ---- Stock lots ------------------------------------------------------------------------------

DbError StockFigures::readLots(const LotQuery& query, QList<StockLot>* lots, QList<bool>* nullKeys) const
{
    ReportFilter lines(lotKindCondition(query.kind));
    addLotSelections(lines, query, QStringLiteral("T.BKOD"), QStringLiteral("TH.HESKOD"), QStringLiteral("TH.SICIL"));
    ReportFilter named;
    if (!query.namePart.trimmed().isEmpty())
        named.add(nameCondition(QStringLiteral("H.ACIK")), {namePattern(query.namePart)});
    // The kind, unit, prefix and registry conditions go inside the grouped subquery, while the
    // name condition goes after the HPLAN join. The values follow that placeholder order, lines
    // first and then name.
    const QString sql = withLineAccess(text(kLotSelect).arg(lines.where()), lotLineAccess(query, false)) +
                        named.where() + lotOrder(query.order);
    Query q(m_db);
    if (!q.exec(sql, lines.values() + named.values()))
        return q.error();
    // The lists are cleared only after the statement succeeds, so on an error the caller's lists
    // keep their earlier content.
    lots->clear();
    nullKeys->clear();
    while (q.next()) {
        StockLot l;
        l.unit = q.text(0);
        l.code = q.text(1);
        l.name = q.text(2);
        l.registry = q.value(3).toLongLong();
        l.measure = q.text(4);
        l.price = Currency::fromVariant(q.value(5));
        l.vatRate = Currency::fromVariant(q.value(6));
        l.discount = Currency::fromVariant(q.value(7));
        l.entered = Currency::fromVariant(q.value(8));
        // A null in the matching key matches no exit line.
        nullKeys->append(q.value(0).isNull() ||
                         (l.consumable() && (q.value(4).isNull() || q.value(5).isNull() || q.value(6).isNull())));
        lots->append(l);
    }
    return {};
}

DbError StockFigures::lots(const LotQuery& query, QList<StockLot>* lots) const
{
    // Typed parts that cannot match give an empty result rather than an error.
    if (!typedPartsCanMatch(query.codePrefix, query.namePart)) {
        lots->clear();
        return {};
    }
    QList<bool> nullKeys;
    if (DbError e = readLots(query, lots, &nullKeys))
        return e;

    Query q(m_db);
    const bool durable = isDurableKind(query.kind);
    if (!durable) {
        // Consumable exits are 'Ç' lines on 150 codes, selected by unit and code prefix like the
        // lots.
        ReportFilter f(QStringLiteral("T.TUR = 'Ç' AND TH.HESKOD STARTING WITH '150'"));
        addLotSelections(f, query, QStringLiteral("T.BKOD"), QStringLiteral("TH.HESKOD"), {});
        if (!q.exec(withLineAccess(text(kConsumableExits) + f.where(), lotLineAccess(query, false)) +
                        text(kConsumableExitsGroup),
                    f.values()))
            return q.error();
        QHash<QString, Currency> exits;
        while (q.next()) {
            if (q.value(0).isNull() || q.value(2).isNull() || q.value(3).isNull() || q.value(4).isNull())
                continue; // a null never matches
            // The parts are joined with 0x1F, which should not occur in codes, in the same order
            // as the lot key built below, so a lot and its exits meet on one key.
            const QString key = keyText(q.value(0)) + QLatin1Char('\x1f') + keyText(q.value(1)) + QLatin1Char('\x1f') +
                                keyAmount(Currency::fromVariant(q.value(2))) + QLatin1Char('\x1f') +
                                keyText(q.value(3)) + QLatin1Char('\x1f') +
                                keyAmount(Currency::fromVariant(q.value(4)));
            // Rows whose texts differ only by trailing blanks fall into one key here, and their
            // sums add up.
            exits[key] += Currency::fromVariant(q.value(5));
        }
        for (qsizetype i = 0; i < lots->size(); ++i) {
            StockLot& l = (*lots)[i];
            if (!nullKeys.at(i)) {
                const QString key = keyText(l.unit) + QLatin1Char('\x1f') + keyText(l.code) + QLatin1Char('\x1f') +
                                    keyAmount(l.price) + QLatin1Char('\x1f') + keyText(l.measure) +
                                    QLatin1Char('\x1f') + keyAmount(l.vatRate);
                // A lot with no exit rows gets a zero Currency from value(). A lot with a null key
                // part keeps its default and is never looked up.
                l.exited = exits.value(key);
            }
        }
    } else {
        QHash<QString, Currency> exits;
        if (DbError e = durableExits(query, &exits))
            return e;
        ReportFilter c(QStringLiteral("SICIL > 0"));
        LotQuery custodyQuery = query;
        custodyQuery.unitCode.clear(); // custody lines have no unit of their own here
        // Custody is selected only by code prefix and registry, and is keyed below by code and
        // registry alone.
        addLotSelections(c, custodyQuery, {}, QStringLiteral("HESKOD"), QStringLiteral("SICIL"));
        if (!q.exec(text(kLotCustody) + c.where() + text(kLotCustodyGroup), c.values()))
            return q.error();
        QHash<QString, Currency> custody;
        while (q.next())
            custody[keyText(q.value(0)) + QLatin1Char('\x1f') + QString::number(q.value(1).toLongLong())] +=
                Currency::fromVariant(q.value(2));
        for (qsizetype i = 0; i < lots->size(); ++i) {
            StockLot& l = (*lots)[i];
            const QString codeAndRegistry = keyText(l.code) + QLatin1Char('\x1f') + QString::number(l.registry);
            l.custody = custody.value(codeAndRegistry);
            // Custody counts even for a lot with a null unit; only its exits are skipped.
            if (!nullKeys.at(i))
                l.exited = exits.value(durableLotKey(l.unit, l.code, l.registry));
        }
    }

    QHash<qint64, QString> vehicleTexts;
    if (durable) {
        // The whole vehicle text table is read. Ascending KAYNO, HARNO order means later
        // assignments overwrite earlier ones, so the hash keeps the newest line per registry.
        if (!q.exec(text(kVehicleTexts)))
            return q.error();
        while (q.next()) // the latest line wins
            vehicleTexts[q.value(0).toLongLong()] = vehicleText(q.value(1), q.value(2), q.value(3));
    }
    QHash<QString, QString> unitNames;
    if (DbError e = readUnitNames(&unitNames))
        return e;

    for (StockLot& l : *lots) {
        // Remaining must be computed before wantsVehicleText, which tests it.
        finishLot(l);
        if (durable && wantsVehicleText(l))
            l.description = vehicleTexts.value(l.registry);
        l.unitName = unitNames.value(keyText(l.unit));
    }
    // Dropping runs last, after every figure and name is set.
    if (query.inStockOnly)
        dropEmptyLots(lots);
    return {};
}

QString StockFigures::durableLotKey(const QString& unit, const QString& code, qint64 registry)
{
    // lots() and durableExits both build durable keys here, so trailing blanks and the separator
    // agree on both sides.
    return keyText(unit) + QLatin1Char('\x1f') + keyText(code) + QLatin1Char('\x1f') + QString::number(registry);
}

DbError StockFigures::durableExits(const LotQuery& query, QHash<QString, Currency>* exits) const
{
    exits->clear();
    // Only write-offs and transfers with a registry number count as durable exits.
    ReportFilter f(QStringLiteral("(T.TUR = 'K' OR T.TUR = 'B') AND TH.SICIL > 0"));
    addLotSelections(f, query, QStringLiteral("T.BKOD"), QStringLiteral("TH.HESKOD"), QStringLiteral("TH.SICIL"));
    Query q(m_db);
    if (!q.exec(withLineAccess(text(kDurableExits) + f.where(), lotLineAccess(query, true)) + text(kDurableExitsGroup),
                f.values()))
        return q.error();
    while (q.next()) {
        if (q.value(0).isNull())
            continue; // a null unit matches no lot
        (*exits)[durableLotKey(q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong())] +=
            Currency::fromVariant(q.value(3));
    }
    return {};
}

DbError StockFigures::readUnitNames(QHash<QString, QString>* names) const
{
    Query q(m_db);
    if (!q.exec(text(kUnitNames)))
        return q.error();
    while (q.next())
        names->insert(keyText(q.value(0)), q.text(1));
    return {};
}

DbError StockFigures::lotsPerRow(const LotQuery& query, QList<StockLot>* lots) const
{
    if (!typedPartsCanMatch(query.codePrefix, query.namePart)) {
        lots->clear();
        return {};
    }
    QList<bool> nullKeys;
    if (DbError e = readLots(query, lots, &nullKeys))
        return e;
    // Each lot runs its own statements, so the cost grows with the number of lots, unlike lots(),
    // which uses a few grouped reads.
    for (qsizetype i = 0; i < lots->size(); ++i) {
        StockLot& l = (*lots)[i];
        DbError e;
        // The values as read; a null one makes "=" false, as in the statement.
        auto orNull = [&](const QVariant& v) { return nullKeys.at(i) ? QVariant() : v; };
        if (l.consumable()) {
            // The bind order matches kLotExitsOfConsumable's placeholders: code, price, measure,
            // VAT rate, unit. The code is never nulled because it is a key part no null check
            // covers.
            l.exited = Currency::fromVariant(Query::scalar(
                m_db, text(kLotExitsOfConsumable),
                {l.code, orNull(l.price.toVariant()), orNull(l.measure), orNull(l.vatRate.toVariant()), orNull(l.unit)},
                &e));
        } else {
            l.exited = Currency::fromVariant(
                Query::scalar(m_db, text(kLotExitsOfDurable), {l.code, l.registry, orNull(l.unit)}, &e));
            // Custody is read only if the exit sum succeeded, since both calls report into the
            // same e.
            if (!e)
                l.custody =
                    Currency::fromVariant(Query::scalar(m_db, text(kLotCustodyOfDurable), {l.code, l.registry}, &e));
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
        // A unit without a BIRIM row gives an empty name.
        l.unitName = Query::scalar(m_db, text(kUnitNameOf), {l.unit}, &e).toString();
        if (e)
            return e;
    }
    if (query.inStockOnly)
        dropEmptyLots(lots);
    return {};
}

std::optional<Currency> StockFigures::entryVatRate(const QString& code, Currency price, const QString& measure,
                                                   DbError* error) const
{
    Query q(m_db);
    // The bound price and measure must equal the lot's exactly for a row to be found.
    if (!q.exec(text(kEntryVatRate), {code, price.toVariant(), measure})) {
        if (error)
            *error = q.error();
        return std::nullopt;
    }
    // No row also gives std::nullopt but leaves *error untouched, so callers tell "not found" from
    // a failure by the error.
    if (!q.next())
        return std::nullopt;
    return Currency::fromVariant(q.value(0));
}

// ---- Stock list ------------------------------------------------------------------------------

DbError StockFigures::readStockRows(const StockListQuery& query, QList<StockRow>* rows, QList<bool>* nullUnits) const
{
    const int n = StockListQuery::levelLength(query.level);
    // Only entry lines feed this read; exits and custody come per row in stockRowsPerRow.
    ReportFilter f(QStringLiteral("T.TUR = 'G' OR T.TUR = 'D'"));
    if (n > 0)
        f.add(QStringLiteral("H.HKOD LIKE '%1'").arg(levelPattern(n)));
    f.add(stockKindCondition(query.kind, QStringLiteral("H.HKOD")));
    if (!query.codePrefix.trimmed().isEmpty())
        f.add(QStringLiteral("TH.HESKOD STARTING WITH ?"), {query.codePrefix.trimmed()});
    if (!query.namePart.trimmed().isEmpty())
        f.add(nameCondition(QStringLiteral("H.ACIK")), {namePattern(query.namePart)});
    if (!query.unitCode.isEmpty())
        f.add(QStringLiteral("T.BKOD = ?"), {query.unitCode});
    if (!query.warehouseCode.isEmpty())
        f.add(QStringLiteral("T.AKOD = ?"), {query.warehouseCode});

    // The line code is joined to the plan code by levelJoin, so entries roll up to the chosen
    // level's codes.
    const QString select = text(query.perUnit ? kStockEntriesPerUnit : kStockEntriesInstitution)
                               .arg(levelJoin(query.level, QStringLiteral("H.HKOD"), QStringLiteral("TH.HESKOD")));
    const QString group =
        query.perUnit ? QStringLiteral(" GROUP BY T.BKOD, H.HKOD, H.ACIK") : QStringLiteral(" GROUP BY H.HKOD, H.ACIK");
    Query q(m_db);
    if (!q.exec(select + f.where() + group + stockListOrder(query), f.values()))
        return q.error();
    rows->clear();
    nullUnits->clear();
    while (q.next()) {
        StockRow r;
        // Recorded before text() reads the value, since a null unit must stay distinct from an
        // empty one.
        nullUnits->append(q.value(0).isNull());
        r.unit = q.text(0);
        r.code = q.text(1);
        r.name = q.text(2);
        r.entered = Currency::fromVariant(q.value(3));
        rows->append(r);
    }
    return {};
}

DbError StockFigures::stockRows(const StockListQuery& query, QList<StockRow>* rows) const
{
    if (!typedPartsCanMatch(query.codePrefix, query.namePart)) {
        rows->clear();
        return {};
    }
    // Institution-wide, both branches take this constant empty unit, so each code's lines and
    // custody group into one row.
    const QString noUnit = QStringLiteral("CAST('' AS VARCHAR(6))");
    // Lines and custody get the same unit, warehouse and prefix rules from stockLineFilter, except
    // that custody has no warehouse.
    const ReportFilter lines = stockLineFilter(text(kStockListLines), query, QStringLiteral("T.BKOD"),
                                               QStringLiteral("T.AKOD"), QStringLiteral("TH.HESKOD"), query.unitCode);
    const ReportFilter custody = stockLineFilter(text(kCustodyLines), query, QStringLiteral("Z.BKOD"), {},
                                                 QStringLiteral("H.HESKOD"), query.unitCode);
    ReportFilter plan;
    // The level pattern and kind apply to the plan codes P.HKOD, the rows, not to the line codes.
    if (const int n = StockListQuery::levelLength(query.level); n > 0)
        plan.add(QStringLiteral("P.HKOD LIKE '%1'").arg(levelPattern(n)));
    plan.add(stockKindCondition(query.kind, QStringLiteral("P.HKOD")));
    if (!query.namePart.trimmed().isEmpty())
        plan.add(nameCondition(QStringLiteral("P.ACIK")), {namePattern(query.namePart)});

    // Measured on the large dataset: one unit's lines through its slips, a code prefix through
    // the code index, otherwise every line in one read.
    const LineAccess access = !query.unitCode.isEmpty()               ? LineAccess::FromSlips
                              : !query.codePrefix.trimmed().isEmpty() ? LineAccess::Optimiser
                                                                      : LineAccess::WholeTables;
    const QString lineUnit = query.perUnit ? QStringLiteral("T.BKOD") : noUnit;
    const QString custodyUnit = query.perUnit ? QStringLiteral("Z.BKOD") : noUnit;
    const QString statement = text(kStockList)
                                  .arg(lineUnit, lines.where(), custodyUnit, custody.where(),
                                       levelJoin(query.level, QStringLiteral("P.HKOD"), QStringLiteral("G.HESKOD")));
    const QString sql =
        withLineAccess(statement, access) + plan.where() + text(kStockListGroup) + stockListOrder(query);
    Query q(m_db);
    // The values follow the placeholders in statement order: lines (%2), custody (%4), then the
    // plan's WHERE.
    if (!q.exec(sql, lines.values() + custody.values() + plan.values()))
        return q.error();
    rows->clear();
    while (q.next()) {
        StockRow r;
        r.unit = q.text(0);
        r.code = q.text(1);
        r.name = q.text(2);
        r.entered = Currency::fromVariant(q.value(3));
        // Lines and custody without a unit belong to no unit's row.
        if (!query.perUnit || !q.value(0).isNull()) {
            // Column 4 is the 'Ç' sum and column 5 the registry-bearing write-offs and transfers;
            // column 6 is custody.
            r.exited = Currency::fromVariant(q.value(r.consumable() ? 4 : 5));
            r.custody = r.consumable() ? Currency() : Currency::fromVariant(q.value(6));
        }
        finishRow(r);
        rows->append(r);
    }
    if (query.perUnit) {
        QHash<QString, QString> unitNames;
        if (DbError e = readUnitNames(&unitNames))
            return e;
        for (StockRow& r : *rows)
            r.unitName = unitNames.value(keyText(r.unit));
    }
    if (query.inStockOnly)
        rows->removeIf([](const StockRow& r) { return r.stock <= Currency(); });
    return {};
}

DbError StockFigures::stockRowsPerRow(const StockListQuery& query, QList<StockRow>* rows) const
{
    if (!typedPartsCanMatch(query.codePrefix, query.namePart)) {
        rows->clear();
        return {};
    }
    QList<bool> nullUnits;
    if (DbError e = readStockRows(query, rows, &nullUnits))
        return e;
    // Sub-code levels match line codes by prefix, mirroring levelJoin's SUBSTRING in the
    // one-statement path.
    const bool prefix = StockListQuery::levelTakesSubCodes(query.level);
    for (qsizetype i = 0; i < rows->size(); ++i) {
        StockRow& r = (*rows)[i];
        // Per unit the row's unit (null when the row has none, which matches nothing).
        const QVariant unit = !query.perUnit    ? QVariant(query.unitCode)
                              : nullUnits.at(i) ? QVariant()
                                                : QVariant(r.unit);
        auto codeMatch = [&](const QString& column) {
            // At Level1, for example, row 150.01 with STARTING WITH counts lines on 150.01.03 as
            // well as on 150.01.
            return prefix ? column + QStringLiteral(" STARTING WITH ?") : column + QStringLiteral(" = ?");
        };
        DbError e;
        if (r.consumable()) {
            ReportFilter f = stockLineFilter(text(kConsumableExitLines), query, QStringLiteral("T.BKOD"),
                                             QStringLiteral("T.AKOD"), QStringLiteral("TH.HESKOD"), unit);
            f.add(codeMatch(QStringLiteral("TH.HESKOD")), {r.code});
            r.exited = Currency::fromVariant(Query::scalar(m_db, text(kStockExitsPerRow) + f.where(), f.values(), &e));
        } else {
            ReportFilter f = stockLineFilter(text(kDurableExitLines), query, QStringLiteral("T.BKOD"),
                                             QStringLiteral("T.AKOD"), QStringLiteral("TH.HESKOD"), unit);
            f.add(codeMatch(QStringLiteral("TH.HESKOD")), {r.code});
            r.exited = Currency::fromVariant(Query::scalar(m_db, text(kStockExitsPerRow) + f.where(), f.values(), &e));
            // Custody is queried only if the exits sum succeeded, as both report through e.
            if (!e) {
                ReportFilter c = stockLineFilter(text(kCustodyLines), query, QStringLiteral("Z.BKOD"), {},
                                                 QStringLiteral("H.HESKOD"), unit);
                c.add(codeMatch(QStringLiteral("H.HESKOD")), {r.code});
                r.custody =
                    Currency::fromVariant(Query::scalar(m_db, text(kStockCustodyPerRow) + c.where(), c.values(), &e));
            }
        }
        if (e)
            return e;
        finishRow(r);
        if (query.perUnit) {
            // Institution-wide rows have an empty unit and get no name.
            r.unitName = Query::scalar(m_db, text(kUnitNameOf), {r.unit}, &e).toString();
            if (e)
                return e;
        }
    }
    // The same rule as stockRows, so both paths return the same rows.
    if (query.inStockOnly)
        rows->removeIf([](const StockRow& r) { return r.stock <= Currency(); });
    return {};
}
