#pragma once

#include "platform/db/dblocation.h"
#include "platform/db/query.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The data module: the one connection of the run (mainConnection), its long main transaction,
// and a second connection to the same database whose statements commit at once
// (committedConnection). "Commit retaining" is a commit followed at once by a new transaction.
//
// The main transaction reads committed data (see TransactionParameters::setReadCommitted): each
// statement sees what other workstations have committed up to then, so a list queried again shows
// their slips, and a change waits for a record another workstation holds at most the lock timeout.
// The connections to a server are watched (ServerWatch), so that a server that stops answering
// cuts them instead of freezing the program.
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
    // After a lost connection: opens the same database again on the same connection (every
    // handle to mainConnection() stays valid) and starts a new main transaction. What the lost
    // transaction had written is gone; the caller writes again what it still holds.
    DbError reconnect();
    const DbLocation& location() const { return m_spec; }

    QSqlDatabase mainConnection() const;
    // The main connection's attachment on the database (CURRENT_CONNECTION, read once when it
    // connects); it names this workstation in MON$ATTACHMENTS for as long as it is connected.
    qint64 attachmentId() const { return m_attachmentId; }
    // The second connection, opened on first use.
    QSqlDatabase committedConnection(DbError* error = nullptr);

    // Main transaction.
    bool startTransaction();
    bool inTransaction() const { return m_inTransaction; }
    DbError commit();   // commit and start again
    DbError rollback(); // roll back and start again

    // The check every write of the books (slips, custody, registry numbers) passes before it
    // starts (see SaveUnit::Writes::Books): empty, or the refusal. Installed by whoever keeps the
    // session over this data module; `owner` names it, so that only the owner takes it away.
    void setBooksGuard(const void* owner, std::function<DbError()> guard);
    void clearBooksGuard(const void* owner);
    DbError checkBooksWrite() const;

private:
    void closeSecond();

    const void* m_booksGuardOwner = nullptr;
    std::function<DbError()> m_booksGuard;
    QString m_name;
    DbLocation m_spec;
    bool m_connected = false;
    bool m_inTransaction = false;
    bool m_secondOpen = false;
    qint64 m_attachmentId = 0;
};
