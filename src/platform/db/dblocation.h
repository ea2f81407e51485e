#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>

// Where a database lives and how to reach it. An empty server means the embedded engine opens
// the file in-process; otherwise the file path is the path on that server.
struct DbLocation {
    QString server;
    int port = 0; // 0: the server's default port
    QString path;
    QString user = QStringLiteral("SYSDBA");
    QString password; // from the settings; the embedded engine ignores it

    bool embedded() const { return server.isEmpty(); }
    // "host/port:path" for a server, the bare path for the embedded engine.
    QString target() const;
    // Parses "HOST" or "HOST:PORT"; returns false on a malformed port.
    bool setServer(const QString& hostAndPort);
};

// Opens a QIBASE connection under the given name. On failure the connection is removed again and
// the error says why in one line.
QSqlDatabase openConnection(const DbLocation& location, const QString& connectionName, DbError* error);

// Closes and removes a named connection.
void closeConnection(const QString& connectionName);
