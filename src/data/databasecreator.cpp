#include "data/databasecreator.h"

#include "data/dataresources.h"
#include "data/seeddata.h"
#include "platform/db/fbadmin.h"
#include "platform/db/sqlscript.h"
#include "platform/db/transactionguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString schemaScript()
{
    initDataResources();
    QFile f(QStringLiteral(":/sql/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString DatabaseCreator::fileName(const QString& year)
{
    return QStringLiteral("TSNR%1.GDB").arg(year);
}

DbError DatabaseCreator::buildSchema(QSqlDatabase db, const QString& servicePassword)
{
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
    TransactionGuard tx(db);
    if (DbError e = SeedData::seed(db, servicePassword))
        return e;
    if (!tx.commit())
        return DbError::fromSqlError(db.lastError(), QStringLiteral("COMMIT"));
    return {};
}

DbError DatabaseCreator::create(const Options& options, DbLocation* created)
{
    static const QRegularExpression yearPattern(QStringLiteral("^[0-9]{4}$"));
    if (!yearPattern.match(options.year).hasMatch())
        return DbError::plain(QStringLiteral("year must be four digits: %1").arg(options.year));

    DbLocation location;
    location.password = options.password;
    if (!options.server.isEmpty() && !location.setServer(options.server))
        return DbError::plain(QStringLiteral("bad server address: %1").arg(options.server));

    QString folder = options.folder.isEmpty() ? QDir::current().filePath(QStringLiteral("DATA")) : options.folder;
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
    if (location.embedded() && QFileInfo::exists(location.path))
        return DbError::plain(QStringLiteral("%1 already exists").arg(location.path));
    // On a server the file is the server's: ask the server whether it opens (a database in use
    // would otherwise be refused as "in use").
    if (!location.embedded() && FbAdmin::canAttach(location))
        return DbError::plain(QStringLiteral("%1 already exists").arg(location.target()));

    if (DbError e = FbAdmin::createDatabase(location)) {
        if (e.message.contains(QStringLiteral("exist"), Qt::CaseInsensitive) ||
            e.message.contains(QStringLiteral("in use"), Qt::CaseInsensitive))
            return DbError::plain(QStringLiteral("%1 already exists").arg(location.path));
        if (!e.isClear())
            e.message = QStringLiteral("cannot create %1: %2").arg(location.target(), e.message);
        return e;
    }

    const QString connection = QStringLiteral("zentaro-create-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    {
        QSqlDatabase db = openConnection(location, connection, &error);
        if (!error)
            error = buildSchema(db, options.servicePassword);
    }
    closeConnection(connection);
    if (error) {
        FbAdmin::dropDatabase(location);
        return error;
    }
    if (created)
        *created = location;
    return {};
}
