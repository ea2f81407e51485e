#pragma once

#include "platform/db/dblocation.h"

#include <QString>

// Backup and restore of a year's database through the database engine's own backup tool (gbak),
// run as a child process with an argument list. The password goes to the tool through its
// environment (ISC_USER/ISC_PASSWORD), never on its command line. A server database is read and
// written over the network ("host/port:path") with the backup file on this machine, or, with
// FileOn::Server, by the server itself through its service manager: the file is then a path on
// the server and no data crosses the network.
//
// A restore never replaces an existing database unless asked to: the file is checked first (for
// a server database, whether it can be opened), and the tool itself is told to create, not to
// replace, so that a database appearing meanwhile is refused as well.
class DatabaseBackup {
public:
    struct Outcome {
        DbError error;
        QString toolOutput; // what the tool printed, for the log or the message
    };

    enum class FileOn { ThisComputer, Server };

    // Writes a backup of `database` to `file` (an existing file is overwritten by the tool).
    static Outcome backup(const DbLocation& database, const QString& file, FileOn fileOn = FileOn::ThisComputer);
    // Restores `file` into `database`. Without `replace`, an existing database is refused with
    // existsMessage(); with it, the database is replaced (nobody may be connected to it).
    static Outcome restore(const QString& file, const DbLocation& database, bool replace,
                           FileOn fileOn = FileOn::ThisComputer);

    // True when the database file is there (embedded: on disk; server: it opens).
    static bool exists(const DbLocation& database);
    static QString existsMessage(const DbLocation& database);
    // The backup file's folder cannot be written (read-only, or no right to it).
    static QString targetNotWritableMessage();

    // The backup tool: $ZENTARO_GBAK, else gbak on the PATH or in Firebird's folders.
    static QString toolPath();

private:
    // `operation` is -b, -c or -rep; `from` and `to` are the database and the file in its order.
    static Outcome run(const QString& operation, const QString& from, const QString& to, const DbLocation& database,
                       FileOn fileOn);
    static QString databaseArgument(const DbLocation& database, FileOn fileOn);
    static QString fileArgument(const QString& file, FileOn fileOn);
};
