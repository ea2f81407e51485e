/*
 * Runs one save as a named savepoint inside the data module's main transaction. The constructor
 * checks the books guard, opens a transaction if none is open, then takes the savepoint. run()
 * passes statements on only while that savepoint is open and no setup error was recorded. The
 * destructor rolls back any savepoint still open.
 */
#include "platform/db/saveunit.h"

#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/savehooks.h"

#include <atomic>

namespace {
// Savepoint names are unique within the run, so units may nest.
QString nextName()
{
    // Pre-increment makes the first name SAVEUNIT1, and the atomic keeps names distinct across
    // threads.
    static std::atomic<int> counter{0};
    return QStringLiteral("SAVEUNIT%1").arg(++counter);
}
} // namespace

SaveUnit::SaveUnit(DataModule& dm, Writes writes) : m_dm(dm), m_name(nextName())
{
    // The guard runs before anything is opened, so a refused books save leaves m_open false and
    // the destructor does nothing.
    if (writes == Writes::Books && (m_error = m_dm.checkBooksWrite()))
        return;
    if (!m_dm.inTransaction() && !m_dm.startTransaction()) {
        m_error = DbError::plain(QStringLiteral("no open transaction"));
        return;
    }
    m_error = Query::run(db(), QStringLiteral("SAVEPOINT ") + m_name);
    m_open = !m_error;
}

SaveUnit::~SaveUnit()
{
    if (m_open)
        rollbackToSavepoint();
}

QSqlDatabase SaveUnit::db() const
{
    return m_dm.mainConnection();
}

DbError SaveUnit::run(const char* sql, const QVariantList& values)
{
    return run(QString::fromUtf8(sql), values);
}

DbError SaveUnit::run(const QString& sql, const QVariantList& values)
{
    if (m_error)
        return m_error;
    if (!m_open)
        return DbError{QStringLiteral("the save is already closed"), sql, 0, false};
    return Query::run(db(), sql, values);
}

void SaveUnit::rollbackToSavepoint()
{
    Query::run(db(), QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    // ROLLBACK TO keeps the savepoint itself, so it is released afterwards.
    Query::run(db(), QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    m_open = false;
}

void SaveUnit::release()
{
    if (!m_open)
        return;
    Query::run(db(), QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    m_open = false;
}

DbError SaveUnit::commit()
{
    if (m_error)
        return m_error;
    // Releasing first keeps the work in the transaction, so a refused commit leaves it there for
    // the user to cancel.
    release();
    if (SaveHooks::beforeCommit)
        SaveHooks::beforeCommit();
    return m_dm.commit();
}
