// A database on the local Firebird server, as several workstations use it: created over TCP/IP
// and opened by two connections at once.
#include "data/databasecreator.h"
#include "platform/db/fbadmin.h"
#include "platform/db/query.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDateTime>
#include <QTest>

class TestServerDatabase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void createAndShare();
};

void TestServerDatabase::createAndShare()
{
    const QString folder = qEnvironmentVariable("ZENTARO_SERVER_DATA", QStringLiteral("/tmp/zentaro-server-data"));
    const QString password = qEnvironmentVariable("ZENTARO_DB_PASSWORD", QStringLiteral("masterkey"));
    // A year of its own per run, so that no earlier file is in the way.
    const QString year = QString::number(3000 + QDateTime::currentSecsSinceEpoch() % 6000);
    DatabaseCreator::Options o;
    o.year = year;
    o.folder = folder;
    o.server = QStringLiteral("127.0.0.1:3050");
    o.password = password;
    DbLocation location;
    const DbError e = DatabaseCreator::create(o, &location);
    QVERIFY2(!e, qPrintable(e.text()));
    QCOMPARE(location.target(), QStringLiteral("127.0.0.1/3050:%1/TSNR%2.GDB").arg(folder, year));

    DbError openError;
    QSqlDatabase first = openConnection(location, QStringLiteral("ws1"), &openError);
    QVERIFY2(!openError, qPrintable(openError.text()));
    QSqlDatabase second = openConnection(location, QStringLiteral("ws2"), &openError);
    QVERIFY2(!openError, qPrintable(openError.text()));
    QCOMPARE(Query::scalar(first, QStringLiteral("SELECT VER FROM TANIM")).toString(), QStringLiteral("25.001"));
    QVERIFY(!Query::run(first, QStringLiteral("INSERT INTO OLCU (OLCU) VALUES ('DENEME')")));
    QCOMPARE(Query::scalar(second, QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = 'DENEME'")).toInt(), 1);
    // Creating it again while workstations have it open says that it exists.
    const QString inUse = DatabaseCreator::create(o).text();
    QVERIFY2(inUse.contains(QStringLiteral("already exists")), qPrintable(inUse));

    first = QSqlDatabase();
    second = QSqlDatabase();
    closeConnection(QStringLiteral("ws1"));
    closeConnection(QStringLiteral("ws2"));
    // The same file again is refused.
    const QString again = DatabaseCreator::create(o).text();
    QVERIFY2(again.contains(QStringLiteral("already exists")), qPrintable(again));
    QVERIFY(!FbAdmin::dropDatabase(location));
}

QTEST_GUILESS_MAIN(TestServerDatabase)
#include "tst_serverdatabase.moc"
