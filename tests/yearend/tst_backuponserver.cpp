// zentaro-cli backup and restore of a database on the local server: the backup lands on this
// machine, or is written by the server through its service manager; the restore makes a new
// database on the server with the same rows, and a restore onto a database the server already has
// is refused unless told to replace it.
#include "cli/clicommands.h"
#include "data/databasebackup.h"
#include "platform/db/fbadmin.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestBackupOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void backsUpAndRestoresThroughTheServer_data();
    void backsUpAndRestoresThroughTheServer();
};

namespace {

int cli(const QStringList& args, QString* errText)
{
    QString o;
    QTextStream out(&o), err(errText);
    const int code = runCli(args, out, err);
    err.flush();
    return code;
}

QMap<QString, qint64> rowCounts(const DbLocation& where)
{
    QMap<QString, qint64> rows;
    DbError e;
    {
        QSqlDatabase db = openConnection(where, QStringLiteral("counts"), &e);
        QSqlQuery tables(db);
        tables.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                   "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
        while (tables.next())
            rows.insert(tables.value(0).toString(), 0);
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            QSqlQuery count(db);
            count.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(it.key()));
            it.value() = count.next() ? count.value(0).toLongLong() : -1;
        }
    }
    closeConnection(QStringLiteral("counts"));
    return rows;
}

} // namespace

void TestBackupOnServer::backsUpAndRestoresThroughTheServer_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::newRow("file on this computer") << false;
    // The server is on this machine, so the file it writes can be looked at here as well.
    QTest::newRow("file written by the server") << true;
}

void TestBackupOnServer::backsUpAndRestoresThroughTheServer()
{
    QFETCH(bool, onServer);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    QTemporaryDir here;
    const QString folder = QFileInfo(server.location.path).absolutePath();
    const QString backup = onServer ? QDir(folder).filePath(QFileInfo(server.location.path).baseName() + ".fbk")
                                    : QDir(here.path()).filePath(QStringLiteral("sunucu.fbk"));
    const auto removeBackup = qScopeGuard([&] { QFile::remove(backup); });
    QString address = server.location.server;
    if (server.location.port > 0)
        address += QLatin1Char(':') + QString::number(server.location.port);
    const QStringList where = onServer ? QStringList{QStringLiteral("--server"), address, QStringLiteral("--on-server")}
                                       : QStringList{QStringLiteral("--server"), address};
    QString err;
    QCOMPARE(cli(QStringList{QStringLiteral("backup"), QStringLiteral("--year"), server.year,
                             QStringLiteral("--folder"), folder, QStringLiteral("--to"), backup}
                     << where,
                 &err),
             0);
    QVERIFY2(QFileInfo(backup).size() > 0, qPrintable(err));

    // Restored as another year of the same server folder: a year no database has yet.
    DbLocation restored = server.location;
    QString year;
    for (int y = 9001; y < 9999 && year.isEmpty(); ++y) {
        restored.path = QDir(folder).filePath(QStringLiteral("TSNR%1.GDB").arg(y));
        if (!DatabaseBackup::exists(restored))
            year = QString::number(y);
    }
    QVERIFY(!year.isEmpty());
    const QStringList restore{QStringLiteral("restore"),
                              QStringLiteral("--from"),
                              backup,
                              QStringLiteral("--year"),
                              year,
                              QStringLiteral("--folder"),
                              folder};
    QCOMPARE(cli(QStringList(restore) << where, &err), 0);
    const QMap<QString, qint64> before = rowCounts(server.location);
    QVERIFY(!before.isEmpty());
    QCOMPARE(rowCounts(restored), before);

    QCOMPARE(cli(QStringList(restore) << where, &err), 1);
    QVERIFY2(err.contains(QLatin1String("--replace")), qPrintable(err));
    QCOMPARE(cli(QStringList(restore) << where << QStringLiteral("--replace"), &err), 0);
    QCOMPARE(rowCounts(restored), before);
    DbLocation restoredAdmin = server.adminLocation;
    restoredAdmin.path = restored.path;
    FbAdmin::dropDatabase(restoredAdmin);
}

QTEST_GUILESS_MAIN(TestBackupOnServer)
#include "tst_backuponserver.moc"
