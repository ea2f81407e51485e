/*
 * Answers reference lookups on one database connection through two helpers: text runs a
 * one-parameter query and returns its first value as a string, and list runs a query and collects
 * its first two columns as CodeName pairs. The public methods only choose the SQL and pass their
 * key along. unitNames and firmNames reuse the code-ordered lists and turn them into code-to-name
 * hashes.
 */
#include "reference/referencelookup.h"

#include "platform/db/query.h"

namespace {
const char* const kUnitName = R"(SELECT BIRIM FROM BIRIM WHERE BKOD = ?)";
const char* const kUnitCode = R"(SELECT BKOD FROM BIRIM WHERE BIRIM = ?)";
const char* const kUnitsByCode = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BKOD)";
const char* const kUnitsByName = R"(SELECT BKOD, BIRIM FROM BIRIM ORDER BY BIRIM)";
const char* const kUnitsStored = R"(SELECT BKOD, BIRIM FROM BIRIM)";
const char* const kControlOfficial = R"(SELECT KKYET, KKGOR FROM BIRIM WHERE BKOD = ?)";

const char* const kSubUnitsOfUnit = R"(SELECT BDKOD, BIRDET FROM BIRDET WHERE BKOD = ? ORDER BY BIRDET)";
const char* const kSubUnits = R"(SELECT BDKOD, BIRDET FROM BIRDET ORDER BY BIRDET)";
const char* const kSubUnitName = R"(SELECT BIRDET FROM BIRDET WHERE BDKOD = ?)";

const char* const kWarehouseName = R"(SELECT AMBAR FROM AMBAR WHERE AKOD = ?)";
const char* const kWarehouseCode = R"(SELECT AKOD FROM AMBAR WHERE AMBAR = ?)";
const char* const kWarehousesByCode = R"(SELECT AKOD, AMBAR FROM AMBAR ORDER BY AKOD)";
const char* const kWarehousesByName = R"(SELECT AKOD, AMBAR FROM AMBAR ORDER BY AMBAR)";

const char* const kFirmName = R"(SELECT FIRMA FROM FIRMA WHERE FKOD = ?)";
const char* const kFirmCode = R"(SELECT FKOD FROM FIRMA WHERE FIRMA = ?)";
const char* const kFirmsByCode = R"(SELECT FKOD, FIRMA FROM FIRMA ORDER BY FKOD)";
const char* const kFirmsByName = R"(SELECT FKOD, FIRMA FROM FIRMA ORDER BY FIRMA)";

// A later duplicate code overwrites an earlier one; an empty list gives an empty hash.
QHash<QString, QString> toHash(const QList<CodeName>& list)
{
    QHash<QString, QString> hash;
    hash.reserve(list.size());
    for (const CodeName& c : list)
        hash.insert(c.code, c.name);
    return hash;
}
} // namespace

QString ReferenceLookup::text(const char* sql, const QVariant& key, DbError* error) const
{
    // The key travels as a QVariant, so the int keys (bdkod, fkod) and the string keys share this
    // path.
    return Query::scalar(m_db, QString::fromUtf8(sql), {key}, error).toString();
}

QList<CodeName> ReferenceLookup::list(const char* sql, const QVariantList& values, DbError* error) const
{
    QList<CodeName> rows;
    Query q(m_db);
    if (!q.exec(QString::fromUtf8(sql), values)) {
        // error may be null; a failed query then returns the same empty list as a table with no
        // rows.
        if (error)
            *error = q.error();
        return rows;
    }
    while (q.next())
        rows << CodeName{q.text(0), q.text(1)};
    return rows;
}

QString ReferenceLookup::unitName(const QString& bkod, DbError* error) const
{
    return text(kUnitName, bkod, error);
}

QString ReferenceLookup::unitCode(const QString& name, DbError* error) const
{
    return text(kUnitCode, name, error);
}

QList<CodeName> ReferenceLookup::units(Order order, DbError* error) const
{
    // Stored, the only remaining order, uses the query without ORDER BY.
    return list(order == Order::Code ? kUnitsByCode : order == Order::Name ? kUnitsByName : kUnitsStored, {}, error);
}

QHash<QString, QString> ReferenceLookup::unitNames(DbError* error) const
{
    return toHash(units(Order::Code, error));
}

CodeName ReferenceLookup::controlOfficial(const QString& bkod, DbError* error) const
{
    // value(0) gives a CodeName with two empty strings when the list is empty.
    return list(kControlOfficial, {bkod}, error).value(0);
}

QList<CodeName> ReferenceLookup::subUnits(const QString& bkod, DbError* error) const
{
    // An empty bkod selects every sub-unit instead of binding an empty code.
    return bkod.isEmpty() ? list(kSubUnits, {}, error) : list(kSubUnitsOfUnit, {bkod}, error);
}

QString ReferenceLookup::subUnitName(int bdkod, DbError* error) const
{
    return text(kSubUnitName, bdkod, error);
}

QString ReferenceLookup::warehouseName(const QString& akod, DbError* error) const
{
    return text(kWarehouseName, akod, error);
}

QString ReferenceLookup::warehouseCode(const QString& name, DbError* error) const
{
    return text(kWarehouseCode, name, error);
}

QList<CodeName> ReferenceLookup::warehouses(Order order, DbError* error) const
{
    // Only Name picks the name order; Code and Stored both sort by code here, as in firms.
    return list(order == Order::Name ? kWarehousesByName : kWarehousesByCode, {}, error);
}

QString ReferenceLookup::firmName(int fkod, DbError* error) const
{
    return text(kFirmName, fkod, error);
}

int ReferenceLookup::firmCode(const QString& name, DbError* error) const
{
    // toInt gives 0 for empty or non-numeric text, so a missing firm yields 0.
    return text(kFirmCode, name, error).toInt();
}

QList<CodeName> ReferenceLookup::firms(Order order, DbError* error) const
{
    return list(order == Order::Name ? kFirmsByName : kFirmsByCode, {}, error);
}

QHash<QString, QString> ReferenceLookup::firmNames(DbError* error) const
{
    return toHash(firms(Order::Code, error));
}
