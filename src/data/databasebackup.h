#pragma once

#include "platform/db/dblocation.h"

#include <QString>

// Backup and restore of a year's database through the database engine's own backup tool (gbak),
// run as a child process with an argument list. The password goes to the tool through its
// environment (ISC_USER/ISC_PASSWORD), never on its command line. A server database is read and
// written over the network ("host/port:path"), so the backup file is always on this machine.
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

    // Writes a backup of `database` to `file` (an existing file is overwritten by the tool).
    static Outcome backup(const DbLocation& database, const QString& file);
    // Restores `file` into `database`. Without `replace`, an existing database is refused with
    // existsMessage(); with it, the database is replaced (nobody may be connected to it).
    static Outcome restore(const QString& file, const DbLocation& database, bool replace);

    // True when the database file is there (embedded: on disk; server: it opens).
    static bool exists(const DbLocation& database);
    static QString existsMessage(const DbLocation& database);
    // The backup file's folder cannot be written (read-only, or no right to it).
    static QString targetNotWritableMessage();

    // The backup tool: $ZENTARO_GBAK, else gbak on the PATH or in Firebird's folders.
    static QString toolPath();

private:
    static Outcome run(const QStringList& arguments, const DbLocation& database);
};
