/*
 * Owns one main connection under a unique name, plus a second connection named after it with "-2"
 * that opens on first use. commit() and rollback() end the main connection's transaction and at
 * once start a new one. Each opened connection is handed to ServerWatch and unwatched after it
 * closes. TransactionParameters::setReadCommitted is switched on before the main transaction
 * starts and off before the connection closes. A books guard installed by its owner is run by
 * checkBooksWrite().
 */
#include "platform/db/datamodule.h"

#include "platform/db/serverwatch.h"
#include "platform/db/transactionparameters.h"

#include <QSqlError>
#include <QUuid>

namespace {

const char* const kAttachment = R"(
    SELECT CURRENT_CONNECTION FROM RDB$DATABASE)";

} // namespace

// The name is unique even before connect(), so mainConnection() returns an invalid handle until a
// connection opens.
DataModule::DataModule() : m_name(QStringLiteral("tdm-") + QUuid::createUuid().toString(QUuid::Id128)) {}

DataModule::~DataModule()
{
    disconnect();
}

DbError DataModule::connect(const DbLocation& location)
{
    // Open the new connection first: when it fails, the one in use stays.
    const QString name = QStringLiteral("tdm-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    QSqlDatabase db = openConnection(location, name, &error);
    if (error)
        return error;
    const QVariant attachment = Query::scalar(db, QString::fromUtf8(kAttachment), {}, &error);
    // Drops this handle before the failure path closes the named connection, so no copy of it is
    // held at that point.
    db = QSqlDatabase();
    if (error) {
        closeConnection(name);
        return error;
    }
    // The old connection and its second connection are closed while m_name still names them; only
    // then does the new name take over.
    disconnect();
    m_name = name;
    m_spec = location;
    m_connected = true;
    m_attachmentId = attachment.toLongLong();
    TransactionParameters::setReadCommitted(mainConnection(), true);
    ServerWatch::watch(mainConnection(), m_spec);
    if (!startTransaction())
        return DbError::fromSqlError(mainConnection().lastError(), QStringLiteral("START TRANSACTION"));
    return {};
}

DbError DataModule::reconnect()
{
    QSqlDatabase db = mainConnection();
    if (!db.isValid())
        return DbError::plain(QStringLiteral("no connection to open again"));
    // The second connection is closed too; it opens again with m_spec on its next use.
    closeSecond();
    TransactionParameters::setReadCommitted(db, false);
    // On a lost connection the rollback fails; the driver forgets the transaction either way.
    const unsigned watched = ServerWatch::handle(db);
    if (m_inTransaction)
        db.rollback();
    m_inTransaction = false;
    db.close();
    ServerWatch::unwatch(watched);
    m_connected = false;
    m_attachmentId = 0;
    // On failure the module stays disconnected under the same name, so connected() is false and
    // reconnect() can be tried again.
    if (!db.open())
        return DbError::fromSqlError(db.lastError());
    DbError error;
    const QVariant attachment = Query::scalar(db, QString::fromUtf8(kAttachment), {}, &error);
    if (error) {
        db.close();
        return error;
    }
    m_connected = true;
    m_attachmentId = attachment.toLongLong();
    TransactionParameters::setReadCommitted(db, true);
    ServerWatch::watch(db, m_spec);
    if (!startTransaction())
        return DbError::fromSqlError(db.lastError(), QStringLiteral("START TRANSACTION"));
    return {};
}

void DataModule::closeSecond()
{
    if (m_secondOpen) {
        const QString name = m_name + QStringLiteral("-2");
        const unsigned watched = ServerWatch::handle(QSqlDatabase::database(name, false));
        closeConnection(name);
        ServerWatch::unwatch(watched);
    }
    m_secondOpen = false;
}

void DataModule::disconnect()
{
    if (m_inTransaction && m_connected)
        mainConnection().rollback();
    m_inTransaction = false;
    closeSecond();
    if (m_connected) {
        TransactionParameters::setReadCommitted(mainConnection(), false);
        const unsigned watched = ServerWatch::handle(mainConnection());
        closeConnection(m_name);
        ServerWatch::unwatch(watched);
    }
    m_connected = false;
    m_attachmentId = 0;
}

bool DataModule::connected() const
{
    return m_connected && mainConnection().isOpen();
}

QSqlDatabase DataModule::mainConnection() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlDatabase DataModule::committedConnection(DbError* error)
{
    const QString name = m_name + QStringLiteral("-2");
    // Opened once, on first use. If opening fails, m_secondOpen stays false and the next call
    // tries again, while this caller gets an invalid handle and the error.
    if (!m_secondOpen) {
        DbError e;
        QSqlDatabase db = openConnection(m_spec, name, &e);
        if (e) {
            if (error)
                *error = e;
            return {};
        }
        m_secondOpen = true;
        ServerWatch::watch(db, m_spec);
        return db;
    }
    return QSqlDatabase::database(name, false);
}

bool DataModule::startTransaction()
{
    if (!m_connected)
        return false;
    // Does nothing while a transaction is already open, so repeated calls keep the same one; the
    // flag records whether transaction() succeeded.
    if (!m_inTransaction)
        m_inTransaction = mainConnection().transaction();
    return m_inTransaction;
}

DbError DataModule::commit()
{
    QSqlDatabase db = mainConnection();
    DbError error;
    if (m_inTransaction && !db.commit())
        error = DbError::fromSqlError(db.lastError(), QStringLiteral("COMMIT"));
    // After a refused commit this takes up the same transaction again, with its work (see
    // TransactionParameters), so the user can correct and save again or cancel.
    m_inTransaction = false;
    startTransaction();
    return error;
}

DbError DataModule::rollback()
{
    QSqlDatabase db = mainConnection();
    DbError error;
    if (m_inTransaction && !db.rollback())
        error = DbError::fromSqlError(db.lastError(), QStringLiteral("ROLLBACK"));
    // Whatever happened to the old one, the work goes on in a new transaction.
    m_inTransaction = false;
    startTransaction();
    return error;
}

void DataModule::setBooksGuard(const void* owner, std::function<DbError()> guard)
{
    // A new guard replaces any earlier one, together with its owner.
    m_booksGuardOwner = owner;
    m_booksGuard = std::move(guard);
}

void DataModule::clearBooksGuard(const void* owner)
{
    // A clear from any owner but the installer is ignored, so one owner cannot remove a guard
    // another has installed.
    if (owner != m_booksGuardOwner)
        return;
    m_booksGuardOwner = nullptr;
    m_booksGuard = nullptr;
}

DbError DataModule::checkBooksWrite() const
{
    // With no guard installed, every write is allowed.
    return m_booksGuard ? m_booksGuard() : DbError{};
}
