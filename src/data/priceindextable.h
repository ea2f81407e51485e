#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <optional>

class DataModule;

// The monthly domestic producer price index (Yİ-ÜFE, 2003 = 100) the inflation adjustment reads,
// kept in the database's own table YIUFE (YIL, AY, ENDEKS). The program ships the published series
// (resources/seed/yiufe.csv) and puts it into every new database; a database made without the
// table gets it, and the shipped months it lacks, when the program meets it. Newly published
// months are added by hand (PriceIndexLogic). Nothing here ever derives a month that is not in the
// table: a month without a row has no index.
class PriceIndexTable {
public:
    struct Month {
        int year = 0;
        int month = 0;
        Currency value;
    };

    // The series shipped with the program, oldest first.
    static QList<Month> shipped();

    // Creates the table where it is missing and adds the shipped months it lacks; a month already
    // in the table keeps its value. Commits on the main connection (called where no work is open).
    static DbError install(DataModule& dm);
    // The same on a connection of its own (the database creator's transaction).
    static DbError fill(QSqlDatabase db);

    // Reads the whole table.
    static DbError read(QSqlDatabase db, PriceIndexTable* table);

    // The value of a month, when the table has it.
    std::optional<Currency> value(int year, int month) const;
    int size() const { return int(m_values.size()); }
    // Every month of the table, oldest first.
    QList<Month> months() const;
    // The newest month of the table (0, 0 when empty).
    Month newest() const;

    // Stores a month's value (a new row, or the new value of an existing one) on the given
    // connection.
    static DbError store(QSqlDatabase db, int year, int month, Currency value);

private:
    static int key(int year, int month) { return year * 100 + month; }
    QMap<int, Currency> m_values;
};
