/*
 * Describes where a Firebird database lives and opens or closes named Qt connections to it through
 * the QIBASE driver. target() builds the string the engine attaches to, and setServer() fills
 * server and port from a typed "host" or "host:port". openConnection() and closeConnection() pair
 * up around a connection name: the first registers and opens it and unregisters it again on
 * failure, and the second closes and unregisters it.
 */
#include "platform/db/dblocation.h"

#include <QSqlError>

QString DbLocation::target() const
{
    if (embedded())
        return path;
    QString host = server;
    // For example, server "srv", port 3051 and path "/data/a.fdb" give "srv/3051:/data/a.fdb";
    // port 0 gives "srv:/data/a.fdb".
    if (port > 0)
        host += QLatin1Char('/') + QString::number(port);
    return host + QLatin1Char(':') + path;
}

bool DbLocation::setServer(const QString& hostAndPort)
{
    const QString text = hostAndPort.trimmed();
    // The last colon is taken, so "host:3050" splits into "host" and 3050.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        server = text;
        port = 0;
        return !server.isEmpty();
    }
    bool ok = false;
    const int p = text.mid(colon + 1).toInt(&ok);
    // A non-numeric or out-of-range port returns false and leaves server and port as they were.
    if (!ok || p <= 0 || p > 65535)
        return false;
    server = text.left(colon);
    port = p;
    return !server.isEmpty();
}

QSqlDatabase openConnection(const DbLocation& location, const QString& connectionName, DbError* error)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
        if (!location.embedded()) {
            db.setHostName(location.server);
            if (location.port > 0)
                db.setPort(location.port);
        }
        db.setDatabaseName(location.path);
        db.setUserName(location.user);
        db.setPassword(location.password);
        // The client talks UTF-8 to the engine whatever the database's own character set is.
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (db.open())
            return db;
        if (error)
            *error = DbError::fromSqlError(db.lastError());
    }
    QSqlDatabase::removeDatabase(connectionName);
    return {};
}

void closeConnection(const QString& connectionName)
{
    {
        // Passing false looks the connection up without opening it.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}
