#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>
#include <vector>

// Bulk inserts of generated data: one prepared statement per table, values bound by position,
// and one long transaction committed every so many rows (the statements are prepared again on
// each new transaction).
class DatasetWriter {
public:
    enum Table { Birim, Birdet, Ambar, Faal, Firma, Tislem, Tashar, Dusum, Zimmet, Zimhar, Istek, Ishar, TableCount };

    explicit DatasetWriter(QSqlDatabase db, int rowsPerCommit = 100000);
    ~DatasetWriter();
    DatasetWriter(const DatasetWriter&) = delete;
    DatasetWriter& operator=(const DatasetWriter&) = delete;

    DbError begin();
    // Values in the column order of the table's insert statement.
    DbError insert(Table table, const QVariantList& values);
    // A one-off statement inside the current transaction.
    DbError exec(const char* sql, const QVariantList& values = {});
    DbError commit();
    void rollback();

    // Typed nulls for unset columns.
    static QVariant nullInt();
    static QVariant nullText();
    static QVariant nullDate();
    static QVariant nullDouble();

private:
    DbError prepare();

    QSqlDatabase m_db;
    int m_rowsPerCommit;
    int m_pending = 0;
    bool m_active = false;
    std::vector<std::unique_ptr<QSqlQuery>> m_queries;
};
