/*
 * Backs up and restores a Firebird database by running its gbak tool as a child process. backup
 * and restore first check what they can locally: that the database file is present, that the
 * target folder is writable, that the backup file is present, and that the target database is
 * absent unless replacing. They then build arguments through databaseArgument and fileArgument and
 * hand them to run. run adds the service-manager switch for files on the server, passes the
 * credentials through the environment, waits for the tool and turns a failed exit into a DbError.
 * Both the error and the tool's full output come back in Outcome.
 */
#include "data/databasebackup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

namespace {

QString shortText(const QString& output)
{
    const QStringList lines = output.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(qMax(0, int(lines.size()) - 4)).join(QLatin1Char('\n')).trimmed();
}

} // namespace

QString DatabaseBackup::toolPath()
{
    // ZENTARO_GBAK, when set, overrides the search, which tries PATH first and then two fixed
    // Firebird folders.
    const QString fromEnv = qEnvironmentVariable("ZENTARO_GBAK");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString found = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            QStringLiteral("gbak"), {QStringLiteral("/usr/lib/firebird/3.0/bin"), QStringLiteral("/opt/firebird/bin")});
    return found;
}

bool DatabaseBackup::exists(const DbLocation& database)
{
    if (database.embedded())
        return QFileInfo::exists(database.path);
    // A fresh unique connection name keeps this probe from clashing with any connection already
    // open.
    const QString name = QStringLiteral("zentaro-exists-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    bool opened = false;
    {
        // The inner block ends the QSqlDatabase copy before closeConnection, so no handle to the
        // probe connection is still held when it is closed.
        QSqlDatabase db = openConnection(database, name, &error);
        // Any failure to open counts as "does not exist" here.
        opened = !error && db.isOpen();
    }
    closeConnection(name);
    return opened;
}

QString DatabaseBackup::existsMessage(const DbLocation& database)
{
    return QStringLiteral("%1 veritabanı zaten var; geri yükleme onun üzerine yazılmadı.").arg(database.target());
}

DatabaseBackup::Outcome DatabaseBackup::backup(const DbLocation& database, const QString& file, FileOn fileOn)
{
    // Only an embedded database's file can be checked here; a missing server database is left for
    // the tool to report.
    if (database.embedded() && !QFileInfo::exists(database.path))
        return {DbError::plain(QStringLiteral("%1 veritabanı bulunamadı.").arg(database.path)), {}};
    // The tool says only that it cannot open the file; a folder here is looked at first.
    if (fileOn == FileOn::ThisComputer && !QFileInfo(QFileInfo(file).absolutePath()).isWritable())
        return {DbError::plain(targetNotWritableMessage()), {}};
    return run(QStringLiteral("-b"), databaseArgument(database, fileOn), fileArgument(file, fileOn), database, fileOn);
}

DatabaseBackup::Outcome DatabaseBackup::restore(const QString& file, const DbLocation& database, bool replace,
                                                FileOn fileOn)
{
    // A file on the server is looked for by the server itself.
    if (fileOn == FileOn::ThisComputer && !QFileInfo::exists(file))
        return {DbError::plain(QStringLiteral("%1 yedek dosyası bulunamadı.").arg(file)), {}};
    // Without replace, the tool is run with -c to create the database, so an existing target stops
    // the restore before the tool runs.
    if (!replace && exists(database))
        return {DbError::plain(existsMessage(database)), {}};
    // The folder of an embedded target is created first, so the tool has somewhere to write the
    // new file.
    if (database.embedded())
        QDir().mkpath(QFileInfo(database.path).absolutePath());
    return run(replace ? QStringLiteral("-rep") : QStringLiteral("-c"), fileArgument(file, fileOn),
               databaseArgument(database, fileOn), database, fileOn);
}

QString DatabaseBackup::databaseArgument(const DbLocation& database, FileOn fileOn)
{
    // Through the service manager the server is named once, by -se, and the database by its path there.
    return fileOn == FileOn::Server && !database.embedded() ? database.path : database.target();
}

QString DatabaseBackup::fileArgument(const QString& file, FileOn fileOn)
{
    // A server path is passed untouched because it names a place on the server; a local path is
    // made absolute.
    return fileOn == FileOn::Server ? file : QFileInfo(file).absoluteFilePath();
}

DatabaseBackup::Outcome DatabaseBackup::run(const QString& operation, const QString& from, const QString& to,
                                            const DbLocation& database, FileOn fileOn)
{
    // Routing through the service manager needs a server, so an embedded database cannot use it.
    if (fileOn == FileOn::Server && database.embedded())
        return {DbError::plain(QStringLiteral("Sunucuda yedekleme yalnız sunucudaki bir veritabanı için yapılır.")),
                {}};
    QStringList arguments{operation};
    if (fileOn == FileOn::Server) {
        DbLocation manager = database;
        manager.path = QStringLiteral("service_mgr");
        // target() of a copy whose path is "service_mgr" names the server's service manager, with
        // the rest of the location kept.
        arguments << QStringLiteral("-se") << manager.target();
    }
    arguments << from << to;
    const QString tool = toolPath();
    if (tool.isEmpty())
        return {DbError::plain(QStringLiteral("Yedekleme aracı (gbak) bulunamadı.")), {}};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Credentials go through ISC_USER and ISC_PASSWORD, not the arguments. For an embedded
    // database, any inherited ISC_PASSWORD is removed.
    env.insert(QStringLiteral("ISC_USER"), database.user);
    if (database.embedded())
        env.remove(QStringLiteral("ISC_PASSWORD"));
    else
        env.insert(QStringLiteral("ISC_PASSWORD"), database.password);
    p.setProcessEnvironment(env);
    // With the channels merged, one readAll collects both normal and error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, arguments);
    if (!p.waitForStarted())
        return {DbError::plain(QStringLiteral("Yedekleme aracı başlatılamadı: %1").arg(tool)), {}};
    // Closing stdin keeps the tool from waiting on input.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    Outcome outcome;
    outcome.toolOutput = QString::fromLocal8Bit(p.readAll());
    // A crash and a non-zero exit code both count as failure. If fromEngineText finds a clear
    // message, that message is used; otherwise the error shows the exit code and the last four
    // output lines.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // A file that is not a database, a read-only folder or a full disk: the tool's text says
        // it in the engine's words, which the clear message replaces.
        const DbError clear = DbError::fromEngineText(outcome.toolOutput, 0);
        const QString why = shortText(outcome.toolOutput);
        if (clear.isClear())
            outcome.error = clear;
        else
            outcome.error = DbError::plain(QStringLiteral("Yedekleme aracı hata verdi (%1).%2")
                                               .arg(p.exitCode())
                                               .arg(why.isEmpty() ? QString() : QLatin1Char('\n') + why));
    }
    return outcome;
}

QString DatabaseBackup::targetNotWritableMessage()
{
    return QStringLiteral("DİKKAT! Yedek dosyasının klasörüne yazılamıyor (salt okunur). Başka bir klasör seçiniz..");
}
