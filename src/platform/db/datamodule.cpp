#include "platform/db/datamodule.h"

#include <QUuid>

DataModule::DataModule() : m_name(QStringLiteral("tdm-") + QUuid::createUuid().toString(QUuid::Id128))
{
    resetQueries();
}

DataModule::~DataModule()
{
    disconnect();
}

void DataModule::resetQueries()
{
    for (auto& q : m_queries)
        q = std::make_unique<Query>(FDConnection1());
}

DbError DataModule::connect(const DbLocation& location)
{
    // Open the new connection first: when it fails, the one in use stays.
    const QString name = QStringLiteral("tdm-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    openConnection(location, name, &error);
    if (error)
        return error;
    disconnect();
    m_name = name;
    m_spec = location;
    m_connected = true;
    resetQueries();
    if (!startTransaction())
        return DbError::fromSqlError(FDConnection1().lastError(), QStringLiteral("START TRANSACTION"));
    return {};
}

void DataModule::disconnect()
{
    for (auto& q : m_queries)
        q.reset();
    if (m_inTransaction && m_connected)
        FDConnection1().rollback();
    m_inTransaction = false;
    if (m_secondOpen)
        closeConnection(m_name + QStringLiteral("-2"));
    m_secondOpen = false;
    if (m_connected)
        closeConnection(m_name);
    m_connected = false;
    resetQueries();
}

bool DataModule::connected() const
{
    return m_connected && FDConnection1().isOpen();
}

QSqlDatabase DataModule::FDConnection1() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlDatabase DataModule::FDTransaction2(DbError* error)
{
    const QString name = m_name + QStringLiteral("-2");
    if (!m_secondOpen) {
        DbError e;
        QSqlDatabase db = openConnection(m_spec, name, &e);
        if (e) {
            if (error)
                *error = e;
            return {};
        }
        m_secondOpen = true;
        return db;
    }
    return QSqlDatabase::database(name, false);
}

bool DataModule::startTransaction()
{
    if (!m_connected)
        return false;
    if (!m_inTransaction)
        m_inTransaction = FDConnection1().transaction();
    return m_inTransaction;
}

DbError DataModule::commit()
{
    QSqlDatabase db = FDConnection1();
    if (m_inTransaction && !db.commit())
        return DbError::fromSqlError(db.lastError(), QStringLiteral("COMMIT"));
    m_inTransaction = false;
    startTransaction();
    return {};
}

DbError DataModule::rollback()
{
    QSqlDatabase db = FDConnection1();
    if (m_inTransaction && !db.rollback())
        return DbError::fromSqlError(db.lastError(), QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
    startTransaction();
    return {};
}
