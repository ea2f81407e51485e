#pragma once

#include "platform/db/dberror.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// A code with its name: a spending unit (BKOD, BIRIM), a sub-unit (BDKOD, BIRDET), a warehouse
// (AKOD, AMBAR) or a firm (FKOD, FIRMA).
struct CodeName {
    QString code;
    QString name;
    bool operator==(const CodeName&) const = default;
};

// The one place that looks up spending units, sub-units, warehouses and firms by code or by name,
// and lists them for the choosers. Every window and service that needs such a name asks here.
//
//   ReferenceLookup lookup(session.dm().mainConnection());
//   const QString name = lookup.unitName(slip.bkod);        // empty when there is no such unit
//   for (const CodeName& u : lookup.units(ReferenceLookup::Order::Name)) …
class ReferenceLookup {
public:
    explicit ReferenceLookup(QSqlDatabase db) : m_db(db) {}

    enum class Order { Code, Name, Stored }; // Stored: as the database returns them

    // Spending units.
    QString unitName(const QString& bkod, DbError* error = nullptr) const;
    QString unitCode(const QString& name, DbError* error = nullptr) const;
    QList<CodeName> units(Order order, DbError* error = nullptr) const;
    QHash<QString, QString> unitNames(DbError* error = nullptr) const; // code → name
    // The unit's control official: name (KKYET) and title (KKGOR).
    CodeName controlOfficial(const QString& bkod, DbError* error = nullptr) const;

    // Sub-units of a spending unit (all when bkod is empty).
    QList<CodeName> subUnits(const QString& bkod, DbError* error = nullptr) const;
    QString subUnitName(int bdkod, DbError* error = nullptr) const;

    // Warehouses.
    QString warehouseName(const QString& akod, DbError* error = nullptr) const;
    QString warehouseCode(const QString& name, DbError* error = nullptr) const;
    QList<CodeName> warehouses(Order order, DbError* error = nullptr) const;

    // Firms and institutions.
    QString firmName(int fkod, DbError* error = nullptr) const;
    int firmCode(const QString& name, DbError* error = nullptr) const; // 0 when there is none
    QList<CodeName> firms(Order order, DbError* error = nullptr) const;
    QHash<QString, QString> firmNames(DbError* error = nullptr) const; // code → name

private:
    QString text(const char* sql, const QVariant& key, DbError* error) const;
    QList<CodeName> list(const char* sql, const QVariantList& values, DbError* error) const;

    QSqlDatabase m_db;
};
