#pragma once

#include "platform/db/dblocation.h"
#include "platform/db/query.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

// The data module: the one connection of the run (FDConnection1), its long main transaction
// (FDTransaction1), a second transaction on a second connection to the same database
// (FDTransaction2) and four general-purpose queries. "Commit retaining" is a commit followed
// at once by a new transaction.
class DataModule {
public:
    DataModule();
    ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    // Replaces an existing connection only when the new one opens; starts the main transaction
    // after connecting.
    DbError connect(const DbLocation& location);
    void disconnect();
    bool connected() const;
    const DbLocation& location() const { return m_spec; }

    QSqlDatabase FDConnection1() const;
    // The second connection, opened on first use.
    QSqlDatabase FDTransaction2(DbError* error = nullptr);

    // Main transaction.
    bool startTransaction();
    bool inTransaction() const { return m_inTransaction; }
    DbError commit();   // commit and start again
    DbError rollback(); // roll back and start again

    Query& FDSORGU() { return *m_queries[0]; }
    Query& FDSORGU1() { return *m_queries[1]; }
    Query& FDSORGU2() { return *m_queries[2]; }
    Query& FDSORGU3() { return *m_queries[3]; }

private:
    void resetQueries();

    QString m_name;
    DbLocation m_spec;
    bool m_connected = false;
    bool m_inTransaction = false;
    bool m_secondOpen = false;
    std::unique_ptr<Query> m_queries[4];
};
