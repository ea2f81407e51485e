#pragma once

#include "platform/db/dblocation.h"

#include <QString>
#include <QStringList>

// Creates a new, empty database of the current version: the full schema, the seed reference data
// and the service user. Used by zentaro-cli, the run script, the tests and the year-end
// carry-forward. Never overwrites an existing database.
class DatabaseCreator {
public:
    struct Options {
        QString year;            // four digits
        QString folder;          // local folder, or the folder on the server
        QString server;          // empty: embedded; "HOST" or "HOST:PORT"
        QString password;        // the administrator's (SYSDBA) password; ignored by the embedded engine
        QString servicePassword; // empty: the service user cannot log in until one is set
        // On a server: the program's database user, made when it is missing (then with
        // programPassword) and granted the new database's tables and generators (see DbUsers);
        // alsoGrant names users that exist already and get the same rights (the program users of
        // the year before). The embedded engine has no users and ignores all three.
        QString programUser;
        QString programPassword;
        QStringList alsoGrant;
    };

    // File name of a working year's database: TSNR<year>.GDB
    static QString fileName(const QString& year);

    // On success returns the location of the new database; on failure a one-line error.
    static DbError create(const Options& options, DbLocation* created = nullptr);

    // Runs the schema script and the seed on an open, empty connection.
    static DbError buildSchema(QSqlDatabase db, const QString& servicePassword);

    // What a creation cut short leaves on a server (a local database keeps its making name until
    // it is whole): a database without a single table, or with the tables but without their seed
    // (no settings row and no slip). Neither holds anything, so it may be finished and used.
    enum class Unfinished { No, NoTables, NoSeed };
    static Unfinished unfinished(QSqlDatabase db, DbError* error);
    // Finishes such a database: the schema and the seed, or the seed alone.
    static DbError finish(QSqlDatabase db, Unfinished state, const QString& servicePassword);
};
