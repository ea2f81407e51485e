/*
 * Creates a working year's database, builds its schema and seed data, and recognises and completes
 * a database whose creation stopped partway. create() checks the year and the folder, builds an
 * embedded database under a name carrying this process's id, and opens a connection of its own to
 * it. On that connection it adds and grants the server's users, runs buildSchema(), then closes it
 * and renames the file to the year's name. Any failure before the rename drops what was built.
 * unfinished() and finish() work as a pair: the first classifies a server database by its tables
 * and seed rows, and the second runs the schema and seed, or the seed alone.
 */
#include "data/databasecreator.h"

#include "data/dataresources.h"
#include "data/seeddata.h"
#include "platform/db/dbusers.h"
#include "platform/db/fbadmin.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/db/transactionguard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// A local database is made under a name of its own beside the final one, "TSNR2027.GDB.making-<pid>",
// and takes the year's name only when its schema and seed are committed.
QString makingPrefix(const QString& finalName)
{
    // create() appends the process id right after this prefix, and removeAbandoned() reads it back
    // from the same position, so both must use this one function.
    return finalName + QStringLiteral(".making-");
}

// Files left under the making name by programs that ended before renaming them (killed, power
// cut): removed, unless the program that is making it still runs.
void removeAbandoned(const QString& folder, const QString& finalName)
{
    const QString prefix = makingPrefix(finalName);
    const QDir dir(folder);
    // Each match must carry a positive number after the prefix; names whose suffix does not parse
    // as one are left untouched.
    for (const QString& name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files)) {
        bool ok = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        // kill() with signal 0 only probes for the process. Success, or any error other than ESRCH
        // (such as EPERM for another user's process), means the process may still run, so only
        // ESRCH leads to removal. A failed remove is ignored.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // still being made
        QFile::remove(dir.filePath(name));
    }
}

// Counts tables that are not system tables; zero means the schema script never ran.
const char* const kUserTables = R"(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0)";
// Gives 3 only when all three of the program's tables exist.
const char* const kOwnTables = R"(
    SELECT COUNT(*) FROM RDB$RELATIONS
    WHERE RDB$RELATION_NAME IN ('TANIM', 'TISLEM', 'TASHAR') AND RDB$SYSTEM_FLAG = 0)";
// Settings rows plus at most one slip, since the FIRST 1 subquery caps the second term at 1. A
// result of 0 means neither exists, found without counting every slip.
const char* const kSeeded = R"(
    SELECT (SELECT COUNT(*) FROM TANIM) + (SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM TISLEM))
    FROM RDB$DATABASE)";

// The resources are registered before the read. An unreadable resource gives an empty script, and
// buildSchema() reports an empty statement list as missing.
QString schemaScript()
{
    initDataResources();
    QFile f(QStringLiteral(":/sql/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Example: year "2027" gives "TSNR2027.GDB". The year is not checked here; create() requires four
// digits.
QString DatabaseCreator::fileName(const QString& year)
{
    return QStringLiteral("TSNR%1.GDB").arg(year);
}

DbError DatabaseCreator::buildSchema(QSqlDatabase db, const QString& servicePassword)
{
    // Statements run in script order on one query object, and the first one that fails ends the
    // build before the commit.
    const QStringList statements = splitSqlScript(schemaScript());
    if (statements.isEmpty())
        return DbError::plain(QStringLiteral("schema script missing from the program"));
    {
        // Tables must be committed before rows can go into them.
        TransactionGuard ddl(db);
        QSqlQuery q(db);
        for (const QString& sql : statements) {
            if (!q.exec(sql))
                return DbError::fromQuery(q);
        }
        if (!ddl.commit())
            return DbError::fromSqlError(db.lastError(), QStringLiteral("COMMIT"));
    }
    // The seed runs in its own transaction, after the tables committed above.
    TransactionGuard tx(db);
    if (DbError e = SeedData::seed(db, servicePassword))
        return e;
    if (!tx.commit())
        return DbError::fromSqlError(db.lastError(), QStringLiteral("COMMIT"));
    return {};
}

// A failing query makes the result No, with the error passed back, so a caller never finishes a
// database it could not inspect. NoTables needs a count of zero. NoSeed needs all three own tables
// and a seed count of 0. Example: the three tables with no rows give NoSeed; only foreign tables
// give No.
DatabaseCreator::Unfinished DatabaseCreator::unfinished(QSqlDatabase db, DbError* error)
{
    DbError e;
    Unfinished state = Unfinished::No;
    if (Query::scalar(db, QString::fromUtf8(kUserTables), {}, &e).toInt() == 0 && !e)
        state = Unfinished::NoTables;
    else if (!e && Query::scalar(db, QString::fromUtf8(kOwnTables), {}, &e).toInt() == 3 && !e &&
             Query::scalar(db, QString::fromUtf8(kSeeded), {}, &e).toInt() == 0 && !e)
        state = Unfinished::NoSeed;
    if (error)
        *error = e;
    // The error overrides any state reached before the failing query.
    return e ? Unfinished::No : state;
}

// No does nothing, NoTables runs the full buildSchema(), and NoSeed falls through to the seed
// alone in one transaction.
DbError DatabaseCreator::finish(QSqlDatabase db, Unfinished state, const QString& servicePassword)
{
    switch (state) {
    case Unfinished::No:
        return {};
    case Unfinished::NoTables:
        return buildSchema(db, servicePassword);
    case Unfinished::NoSeed:
        break;
    }
    TransactionGuard tx(db);
    if (DbError e = SeedData::seed(db, servicePassword))
        return e;
    if (!tx.commit())
        return DbError::fromSqlError(db.lastError(), QStringLiteral("COMMIT"));
    return {};
}

DbError DatabaseCreator::create(const Options& options, DbLocation* created)
{
    // Compiled once. Example: "2027" matches; "27" and "2027a" are refused before anything is
    // touched.
    static const QRegularExpression yearPattern(QStringLiteral("^[0-9]{4}$"));
    if (!yearPattern.match(options.year).hasMatch())
        return DbError::plain(QStringLiteral("year must be four digits: %1").arg(options.year));

    DbLocation location;
    location.password = options.password;
    // An empty server means the embedded engine; a non-empty one must parse as an address.
    if (!options.server.isEmpty() && !location.setServer(options.server))
        return DbError::plain(QStringLiteral("bad server address: %1").arg(options.server));

    // Without a folder, "DATA" under the current working directory is used.
    QString folder = options.folder.isEmpty() ? QDir::current().filePath(QStringLiteral("DATA")) : options.folder;
    // Only a local folder is made absolute, created and checked. A server's folder is a path on
    // the server and is not examined here.
    if (location.embedded()) {
        folder = QFileInfo(folder).absoluteFilePath();
        const QFileInfo dir(folder);
        if (!dir.exists() && !QDir().mkpath(folder))
            return DbError::plain(QStringLiteral("cannot create folder %1").arg(folder));
        if (!QFileInfo(folder).isDir())
            return DbError::plain(QStringLiteral("cannot write to folder %1").arg(folder));
        if (!QFileInfo(folder).isWritable())
            return DbError::plain(DbError::readOnlyMessage);
    }
    location.path = QDir(folder).filePath(fileName(options.year));
    // A local file under the final name is refused early; the rename below refuses one that
    // appears later.
    if (location.embedded() && QFileInfo::exists(location.path))
        return DbError::plain(QStringLiteral("%1 already exists").arg(location.path));
    // Where the database is built: a local one under its making name (see makingPrefix), so that
    // the year's name never stands for half a database; on a server, the file is the server's.
    DbLocation building = location;
    // Abandoned making files are swept first. A leftover file under this process's own making
    // name, from an earlier run that had the same pid, is removed so that creation starts clean.
    if (location.embedded()) {
        removeAbandoned(folder, fileName(options.year));
        building.path = QDir(folder).filePath(makingPrefix(fileName(options.year)) +
                                              QString::number(QCoreApplication::applicationPid()));
        if (QFileInfo::exists(building.path) && !QFile::remove(building.path))
            return DbError::plain(QStringLiteral("cannot remove %1").arg(building.path));
    }
    // On a server the file is the server's: ask the server whether it opens (a database in use
    // would otherwise be refused as "in use").
    if (!location.embedded() && FbAdmin::canAttach(location))
        return DbError::plain(QStringLiteral("%1 already exists").arg(location.target()));

    // Engine messages mentioning "exist" or "in use" are reported as an existing database; other
    // errors get the target prefixed.
    if (DbError e = FbAdmin::createDatabase(building)) {
        if (e.message.contains(QStringLiteral("exist"), Qt::CaseInsensitive) ||
            e.message.contains(QStringLiteral("in use"), Qt::CaseInsensitive))
            return DbError::plain(QStringLiteral("%1 already exists").arg(location.path));
        if (!e.isClear())
            e.message = QStringLiteral("cannot create %1: %2").arg(location.target(), e.message);
        return e;
    }

    // A fresh UUID keeps this connection's name from clashing with any other open connection.
    const QString connection = QStringLiteral("zentaro-create-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    {
        QSqlDatabase db = openConnection(building, connection, &error);
        QStringList users;
        // Each step runs only while no error is recorded, so the first error is kept. The program
        // user is made and listed first, then alsoGrant. Grants come after buildSchema() because
        // the tables must exist to be granted.
        if (!location.embedded() && !options.programUser.trimmed().isEmpty()) {
            users << options.programUser;
            if (!error)
                error = DbUsers::ensureUser(db, options.programUser, options.programPassword);
        }
        if (!location.embedded())
            users << options.alsoGrant;
        if (!error)
            error = buildSchema(db, options.servicePassword);
        for (const QString& user : std::as_const(users))
            if (!error)
                error = DbUsers::grant(db, user);
    }
    closeConnection(connection);
    if (error) {
        // Any failure drops the building database: locally the making file, on a server the
        // server's file.
        FbAdmin::dropDatabase(building);
        return error;
    }
    // rename() never replaces: a database another program made meanwhile stays.
    if (building.path != location.path && !QFile::rename(building.path, location.path)) {
        // The making file is removed whether the rename failed because the target appeared or for
        // another reason.
        QFile::remove(building.path);
        return DbError::plain(
            QFileInfo::exists(location.path)
                ? QStringLiteral("%1 already exists").arg(location.path)
                : QStringLiteral("cannot create %1: the new file could not be renamed").arg(location.path));
    }
    if (created)
        *created = location;
    return {};
}
