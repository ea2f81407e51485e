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
    const QString name = QStringLiteral("zentaro-exists-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    bool opened = false;
    {
        QSqlDatabase db = openConnection(database, name, &error);
        opened = !error && db.isOpen();
    }
    closeConnection(name);
    return opened;
}

QString DatabaseBackup::existsMessage(const DbLocation& database)
{
    return QStringLiteral("%1 veritabanı zaten var; geri yükleme onun üzerine yazılmadı.").arg(database.target());
}

DatabaseBackup::Outcome DatabaseBackup::backup(const DbLocation& database, const QString& file)
{
    if (database.embedded() && !QFileInfo::exists(database.path))
        return {DbError::plain(QStringLiteral("%1 veritabanı bulunamadı.").arg(database.path)), {}};
    // The tool says only that it cannot open the file; the folder is looked at first.
    if (!QFileInfo(QFileInfo(file).absolutePath()).isWritable())
        return {DbError::plain(targetNotWritableMessage()), {}};
    return run({QStringLiteral("-b"), database.target(), QFileInfo(file).absoluteFilePath()}, database);
}

DatabaseBackup::Outcome DatabaseBackup::restore(const QString& file, const DbLocation& database, bool replace)
{
    if (!QFileInfo::exists(file))
        return {DbError::plain(QStringLiteral("%1 yedek dosyası bulunamadı.").arg(file)), {}};
    if (!replace && exists(database))
        return {DbError::plain(existsMessage(database)), {}};
    if (database.embedded())
        QDir().mkpath(QFileInfo(database.path).absolutePath());
    return run({replace ? QStringLiteral("-rep") : QStringLiteral("-c"), QFileInfo(file).absoluteFilePath(),
                database.target()},
               database);
}

DatabaseBackup::Outcome DatabaseBackup::run(const QStringList& arguments, const DbLocation& database)
{
    const QString tool = toolPath();
    if (tool.isEmpty())
        return {DbError::plain(QStringLiteral("Yedekleme aracı (gbak) bulunamadı.")), {}};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), database.user);
    if (database.embedded())
        env.remove(QStringLiteral("ISC_PASSWORD"));
    else
        env.insert(QStringLiteral("ISC_PASSWORD"), database.password);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool, arguments);
    if (!p.waitForStarted())
        return {DbError::plain(QStringLiteral("Yedekleme aracı başlatılamadı: %1").arg(tool)), {}};
    p.closeWriteChannel();
    p.waitForFinished(-1);
    Outcome outcome;
    outcome.toolOutput = QString::fromLocal8Bit(p.readAll());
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
