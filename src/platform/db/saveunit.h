#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QVariantList>

class DataModule;

// One save inside the long main transaction: the one way every window writes.
//
// Construction takes a savepoint. Leaving the scope without release() or commit() rolls back to
// it, so a failed step leaves nothing of the save behind while the rest of the transaction (work
// other windows have not saved yet) stays as it was. commit() commits, keeping a transaction
// open; a failed commit is reported and its work stays in the open transaction, so the user can
// still cancel. release() keeps the work in the transaction without committing (a printed slip).
//
//   SaveUnit unit(session.dm());
//   if (auto e = unit.run(kDeleteRights, {hno})) return e;
//   if (auto e = unit.run(kDeleteUser, {hno}))   return e;
//   AuditLog::writeAudit(session, text, section, kind);
//   return unit.commit();
//
// A save of the books themselves (slips, custody, registry numbers) says so: it first passes the
// data module's books guard, which refuses it when the year's books are closed.
class SaveUnit {
public:
    enum class Writes { Other, Books };
    explicit SaveUnit(DataModule& dm, Writes writes = Writes::Other);
    ~SaveUnit();
    SaveUnit(const SaveUnit&) = delete;
    SaveUnit& operator=(const SaveUnit&) = delete;

    // Set when the savepoint could not be taken or the books guard refused; run() then refuses
    // with it.
    const DbError& error() const { return m_error; }
    QSqlDatabase db() const;

    // Runs one statement of the save; its error is returned (and the unit stays open, to be
    // undone when it goes out of scope).
    DbError run(const char* sql, const QVariantList& values = {});
    DbError run(const QString& sql, const QVariantList& values = {});

    void release();
    DbError commit();

private:
    void rollbackToSavepoint();

    DataModule& m_dm;
    QString m_name;
    DbError m_error;
    bool m_open = false;
};
