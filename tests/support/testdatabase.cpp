/*
 * Builds one template database per set of schema and seed resources and hands out copies of it to
 * tests. The template's file name carries a digest of those resources, so changing the schema or
 * seed yields a new file. A lock file makes concurrent test processes wait while one of them
 * builds. Each TestDatabase copies the template into its own temporary folder and opens
 * connections under a unique name, closing them all when destroyed.
 */
#include "support/testdatabase.h"

#include "data/databasecreator.h"
#include "data/dataresources.h"
#include "platform/db/fbadmin.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlError>
#include <QStandardPaths>
#include <QUuid>

namespace {

QByteArray resourceDigest()
{
    initDataResources();
    QCryptographicHash h(QCryptographicHash::Sha1);
    // A resource that cannot be opened adds nothing to the hash and causes no failure.
    for (const char* name : {":/sql/schema.sql", ":/seed/kod_listesi.csv", ":/seed/islem_cesitleri.csv",
                             ":/seed/iller.csv", ":/seed/ilceler.csv", ":/seed/yiufe.csv"}) {
        QFile f(QString::fromLatin1(name));
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    // The first 16 hex digits of the SHA-1 name the template.
    return h.result().toHex().left(16);
}

QString cacheFolder()
{
    // ZENTARO_TEST_CACHE overrides the shared folder; mkpath creates it when missing.
    QString dir = qEnvironmentVariable("ZENTARO_TEST_CACHE");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zentaro-test-cache"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace

QString TestDatabase::templatePath(QString* error, bool rebuild)
{
    const QString folder = cacheFolder();
    const QString digest = QString::fromLatin1(resourceDigest());
    const QString finalPath = QDir(folder).filePath(QStringLiteral("template-%1.gdb").arg(digest));
    // Without a rebuild, an existing template for this digest is used without taking the lock.
    if (!rebuild && QFile::exists(finalPath))
        return finalPath;

    QLockFile lock(QDir(folder).filePath(QStringLiteral("template.lock")));
    // With a stale time of 0, another process never takes over the lock because of its age, so a
    // slow build is not cut short; lock() blocks until the holder releases it.
    lock.setStaleLockTime(0);
    if (!lock.lock()) {
        if (error)
            *error = QStringLiteral("cannot lock the template folder %1").arg(folder);
        return {};
    }
    // Checked again under the lock, since another process may have finished the build while this
    // one waited. A rebuild removes the old file first, because QFile::rename refuses to replace
    // an existing file.
    if (rebuild)
        QFile::remove(finalPath);
    else if (QFile::exists(finalPath))
        return finalPath;

    // The build runs in a work folder named by the digest, and its file is moved into place only
    // when complete. Any leftovers of an earlier failed build are removed first.
    const QString work = QDir(folder).filePath(QStringLiteral("build-%1").arg(digest));
    QDir(work).removeRecursively();
    DatabaseCreator::Options o;
    // Every copy, whatever year its file name carries, holds the content built here for this year.
    o.year = QStringLiteral("2026");
    o.folder = work;
    DbLocation created;
    if (DbError e = DatabaseCreator::create(o, &created)) {
        if (error)
            *error = e.text();
        return {};
    }
    // Test copies need speed, not durability.
    FbAdmin::setForcedWrites(created, false);
    if (!QFile::rename(created.path, finalPath)) {
        if (error)
            *error = QStringLiteral("cannot move the template to %1").arg(finalPath);
        return {};
    }
    QDir(work).removeRecursively();
    return finalPath;
}

bool TestDatabase::copyTemplateTo(const QString& path, QString* error)
{
    const QString source = templatePath(error);
    if (source.isEmpty())
        return false;
    // QFile::copy does not overwrite, so an existing file at path makes this fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::copy(source, path)) {
        if (error)
            *error = QStringLiteral("cannot copy the template to %1").arg(path);
        return false;
    }
    // The copy is made owner read-write whatever mode the template has.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

TestDatabase::TestDatabase(const QString& year)
{
    const QString source = templatePath(&m_error);
    if (source.isEmpty())
        return;
    // The copy lives in this object's temporary folder, which goes away with the object.
    m_spec.path = QDir(m_dir.path()).filePath(DatabaseCreator::fileName(year));
    if (!QFile::copy(source, m_spec.path)) {
        m_error = QStringLiteral("cannot copy the template to %1").arg(m_spec.path);
        return;
    }
    QFile::setPermissions(m_spec.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The UUID keeps the connections of several TestDatabase objects in one process apart.
    m_connection = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128);
    m_valid = true;
}

TestDatabase::~TestDatabase()
{
    for (const QString& name : std::as_const(m_extra))
        closeConnection(name);
    if (!m_connection.isEmpty())
        closeConnection(m_connection);
}

QSqlDatabase TestDatabase::db()
{
    // An open connection under this name is reused. Otherwise one is opened, and a failure only
    // warns, returning the connection as it is.
    if (QSqlDatabase::contains(m_connection))
        return QSqlDatabase::database(m_connection);
    DbError e;
    QSqlDatabase d = openConnection(m_spec, m_connection, &e);
    if (e)
        qWarning("cannot open test database: %s", qPrintable(e.text()));
    return d;
}

void TestDatabase::close()
{
    closeConnection(m_connection);
}

QSqlDatabase TestDatabase::openExtra(const QString& suffix)
{
    const QString name = m_connection + QLatin1Char('-') + suffix;
    // The name is recorded before opening, so the destructor closes it even when opening fails.
    m_extra << name;
    DbError e;
    QSqlDatabase d = openConnection(m_spec, name, &e);
    if (e)
        qWarning("cannot open test database: %s", qPrintable(e.text()));
    return d;
}

QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    // Values bind by position. A failed prepare or exec, or an empty result, warns with the
    // statement and returns an invalid QVariant.
    if (!q.prepare(sql)) {
        qWarning("prepare failed: %s [%s]", qPrintable(q.lastError().text()), qPrintable(sql));
        return {};
    }
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec() || !q.next()) {
        qWarning("query failed: %s [%s]", qPrintable(q.lastError().text()), qPrintable(sql));
        return {};
    }
    return q.value(0);
}
