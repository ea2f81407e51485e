#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The database users of a server. The server's administrator (SYSDBA) makes the databases,
// changes their schema and makes the program's own user; the workstations connect as that program
// user, which holds rights on the tables, generators and procedures of the year's databases it was
// granted and nothing on the server itself (it cannot drop a database, make a user or read a
// database it has no grant on). The embedded engine has no users: none of this applies to it.
namespace DbUsers {
inline const QString administrator = QStringLiteral("SYSDBA");
// The program user's name when none is given.
inline const QString defaultProgramUser = QStringLiteral("ZENTARO");

// A user name as the server keeps it (upper case, trimmed); empty when it is not a plain
// identifier (letters, digits, '_' and '$', starting with a letter).
QString normalName(const QString& name);
bool isAdministrator(const QString& name);

// Makes the user on the server of the open connection when it is missing (the connection must be
// the administrator's); an existing user keeps its password. A missing user without a password is
// refused. The password appears in no error text.
DbError ensureUser(QSqlDatabase adminDb, const QString& name, const QString& password, bool* created = nullptr);
// Grants the user every right on every table and view, the use of every generator and the
// execution of every procedure of the connection's database. Run by the administrator after
// the schema was made or changed; granting again what is granted changes nothing.
DbError grant(QSqlDatabase adminDb, const QString& name);
// The users other than the administrator and the owner that hold rights on the database's settings
// table: its program users.
QStringList grantees(QSqlDatabase db, DbError* error = nullptr);
// Grants every object again to each of grantees(): after the schema gained a table or generator.
// Does nothing on a connection that may not grant (a program user's).
DbError grantToGrantees(QSqlDatabase db);
} // namespace DbUsers
