// The workstations of a server connect as the program's own database user: it works on the year's
// tables and generators and has nothing on the server itself. An older settings file (DBPASS alone)
// still connects as the administrator; zentaro-cli create-db makes the user without its password
// ever being on the command line.
#include "app/appsettings.h"
#include "app/systemsettingslogic.h"
#include "cli/clicommands.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/dbusers.h"
#include "platform/db/generators.h"
#include "slips/slipnumbering.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <memory>

namespace {

// Another database on the same server that the program user was never granted: the accounting
// module's, for one.
struct ForeignDatabase {
    // Builds a second database in the folder of the year's file, named KORVEL plus that file's
    // base name (for TSNR2026.GDB it is KORVELTSNR2026.GDB), with the administrator's login. It
    // holds one table with one row, so a refused read later comes from missing rights and not from
    // a missing table. On failure, error keeps the reason and the constructor stops, so callers
    // check error before using location.
    explicit ForeignDatabase(const DbLocation& admin)
    {
        location = admin;
        location.path = QDir(QFileInfo(admin.path).absolutePath())
                            .filePath(QStringLiteral("KORVEL%1.GDB").arg(QFileInfo(admin.path).baseName()));
        FbAdmin::dropDatabase(location); // left by an earlier run that was killed
        error = FbAdmin::createDatabase(location);
        if (error)
            return;
        {
            // The handle lives only in this block so it is gone before closeConnection removes the
            // named connection. Each statement runs only while nothing earlier has failed, so
            // error keeps the first failure.
            QSqlDatabase db = openConnection(location, QStringLiteral("foreign"), &error);
            for (const char* sql : {"CREATE TABLE HESAP (KOD VARCHAR(10))", "INSERT INTO HESAP VALUES ('100')"})
                if (!error)
                    error = Query::run(db, QString::fromUtf8(sql));
        }
        closeConnection(QStringLiteral("foreign"));
    }
    // Drops the file with the administrator's login whatever the test's outcome, also when
    // creation failed part way.
    ~ForeignDatabase() { FbAdmin::dropDatabase(location); }
    DbLocation location;
    DbError error;
};

// Empties the settings store the program reads at start and writes that to storage at once, so the
// next AppSettings::read in the test finds no keys.
void clearStore()
{
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    store->clear();
    store->sync();
}

} // namespace

// Each test makes its own ServerDatabase: location logs in as the program user ZENTARO, and
// adminLocation logs in as the administrator on the same file.
class TestProgramUserOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void worksOnTheYearAndHasNothingOnTheServer();
    void refusedWhatOnlyTheAdministratorMayDo_data();
    void refusedWhatOnlyTheAdministratorMayDo();
    void settingsFileNamesTheUser_data();
    void settingsFileNamesTheUser();
    void settingsWindowStoresTheUser();
    void createDbTakesThePasswordFromStandardInput();
    void slipNumberClaimsOfAnotherUserAreKept_data();
    void slipNumberClaimsOfAnotherUserAreKept();
};

// Two connections as the program user: a generator set on one must be read on the other, and the
// first must find the second's attachment. A database made by the administrator must then refuse
// this login.
void TestProgramUserOnServer::worksOnTheYearAndHasNothingOnTheServer()
{
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    QCOMPARE(server.location.user, QStringLiteral("ZENTARO"));
    DbError e;
    QSqlDatabase one = openConnection(server.location, QStringLiteral("one"), &e);
    QVERIFY2(!e, qPrintable(e.text()));
    QSqlDatabase two = openConnection(server.location, QStringLiteral("two"), &e);
    QVERIFY2(!e, qPrintable(e.text()));
    // The guard drops both handles before removing the named connections, so both close even when
    // a QVERIFY returns early; Qt expects no handle to remain when a named connection is removed.
    const auto closeBoth = qScopeGuard([&] {
        one = two = QSqlDatabase();
        closeConnection(QStringLiteral("one"));
        closeConnection(QStringLiteral("two"));
    });
    QCOMPARE(Query::scalar(one, QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(),
             QStringLiteral("ZENTARO"));
    // Rows and generators of the year.
    e = Query::run(one, QStringLiteral("INSERT INTO OLCU (OLCU) VALUES ('DENEME')"));
    QVERIFY2(!e, qPrintable(e.text()));
    QVERIFY(Generators::next(one, QStringLiteral("GEN_TKAYNO")).has_value());
    // Setting the generator to 500 on one connection and reading 500 on the other shows the value
    // lives on the server, not in either attachment.
    QVERIFY2(Generators::set(one, QStringLiteral("GEN_TKAYNO"), 500, &e), qPrintable(e.text()));
    QCOMPARE(Generators::current(two, QStringLiteral("GEN_TKAYNO")).value_or(0), qint64(500));
    // Its own attachments, every workstation's, in MON$ATTACHMENTS (the slip-number claims rely on it).
    const QVariant twoId = Query::scalar(two, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    QCOMPARE(
        Query::scalar(one, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {twoId})
            .toInt(),
        1);

    // Nothing in a database it was not granted.
    ForeignDatabase foreign(server.adminLocation);
    QVERIFY2(!foreign.error, qPrintable(foreign.error.text()));
    // Same login and server, pointed at the foreign file. Either connecting or reading HESAP may
    // fail, and e holds whichever step did; the check only asks for "no permission" in the
    // message.
    DbLocation foreignAsProgram = server.location;
    foreignAsProgram.path = foreign.location.path;
    {
        QSqlDatabase db = openConnection(foreignAsProgram, QStringLiteral("foreign-program"), &e);
        if (!e)
            Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM HESAP"), {}, &e);
    }
    closeConnection(QStringLiteral("foreign-program"));
    QVERIFY2(e.message.contains(QStringLiteral("no permission")), qPrintable(e.text()));
    // A DbError with a message means the drop as the program user failed; the administrator still
    // attaching afterwards shows the file is still there.
    QVERIFY(!FbAdmin::dropDatabase(foreignAsProgram).message.isEmpty());
    QVERIFY(FbAdmin::canAttach(foreign.location));
}

void TestProgramUserOnServer::refusedWhatOnlyTheAdministratorMayDo_data()
{
    // The statement, and what the administrator finds afterwards where it was refused (a user's
    // change is refused when it commits, so the outcome is what counts).
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("check");
    QTest::newRow("make a user") << QStringLiteral("CREATE USER ZENTARO_X PASSWORD 'x'")
                                 << QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'ZENTARO_X'");
    QTest::newRow("change a table") << QStringLiteral("ALTER TABLE TANIM ADD X INTEGER")
                                    << QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                                      "WHERE RDB$RELATION_NAME = 'TANIM' AND RDB$FIELD_NAME = 'X'");
    // The dropped table must still exist, so 1 minus its count turns "still there" into 0, and
    // every row's check expects 0 when the statement was refused.
    QTest::newRow("drop a table") << QStringLiteral("DROP TABLE OLCU")
                                  << QStringLiteral("SELECT 1 - COUNT(*) FROM RDB$RELATIONS "
                                                    "WHERE RDB$RELATION_NAME = 'OLCU'");
    QTest::newRow("make a table") << QStringLiteral("CREATE TABLE X (A INTEGER)")
                                  << QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'X'");
    QTest::newRow("grant itself more") << QStringLiteral("GRANT RDB$ADMIN TO ZENTARO")
                                       << QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES "
                                                         "WHERE RDB$RELATION_NAME = 'RDB$ADMIN' "
                                                         "AND RDB$USER = 'ZENTARO'");
}

void TestProgramUserOnServer::refusedWhatOnlyTheAdministratorMayDo()
{
    QFETCH(QString, sql);
    QFETCH(QString, check);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    DbError e;
    {
        QSqlDatabase db = openConnection(server.location, QStringLiteral("ws"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        Query::run(db, sql);
    }
    closeConnection(QStringLiteral("ws"));
    // The check runs through server.rows after the workstation's connection is closed, and must
    // give exactly one row whose value is 0.
    const QList<QVariantList> found = server.rows(qPrintable(check));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().value(0).toInt(), 0);
    // Nor can it drop the year's database.
    QVERIFY(FbAdmin::dropDatabase(server.location));
    QVERIFY(FbAdmin::canAttach(server.adminLocation));
}

void TestProgramUserOnServer::settingsFileNamesTheUser_data()
{
    QTest::addColumn<bool>("older");
    QTest::addColumn<QString>("connectedAs");
    QTest::newRow("an older file: DBPASS alone") << true << QStringLiteral("SYSDBA");
    QTest::newRow("DBUSER and DBPASS") << false << QStringLiteral("ZENTARO");
}

// Writes the keys as a settings file holds them: server, port, folder of the year's file, and
// year. DBUSER is written only in the newer form. ConnectionParameters::build must then choose
// SYSDBA with the administrator's password for the older row, and ZENTARO for the newer.
void TestProgramUserOnServer::settingsFileNamesTheUser()
{
    QFETCH(bool, older);
    QFETCH(QString, connectedAs);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    clearStore();
    {
        // The store is destroyed at the end of this block, writing its values, before
        // AppSettings::read opens the store again.
        std::unique_ptr<QSettings> store(AppSettings::openStore());
        store->setValue(QStringLiteral("SRV"), server.location.server);
        store->setValue(QStringLiteral("PORT"), QString::number(server.location.port));
        store->setValue(QStringLiteral("YOL"), QFileInfo(server.location.path).absolutePath());
        store->setValue(QStringLiteral("YIL"), server.year);
        if (older) {
            store->setValue(QStringLiteral("DBPASS"), server.adminLocation.password);
        } else {
            store->setValue(QStringLiteral("DBUSER"), server.location.user);
            store->setValue(QStringLiteral("DBPASS"), server.location.password);
        }
    }
    const AppSettings s = AppSettings::read(QDir::currentPath(), 2026);
    const ConnectionParameters params =
        ConnectionParameters::build(s, QStringLiteral("ZENTARO"), QStringLiteral("TSNR"));
    QVERIFY(params.supported);
    QCOMPARE(params.location.user, connectedAs);
    DataModule dm;
    // Connecting through DataModule and asking CURRENT_USER checks the login actually used on the
    // server, not only the parameters built.
    const DbError e = dm.connect(params.location);
    QVERIFY2(!e, qPrintable(e.text()));
    QCOMPARE(Query::scalar(dm.mainConnection(), QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(),
             connectedAs);
    dm.disconnect();
}

// With an empty store the window shows SYSDBA. Saving the server's details with the program user
// must reconnect the DataModule as ZENTARO and write DBUSER and DBPASS. A fresh activate shows
// that user but leaves the password field empty, while the store still holds the password.
void TestProgramUserOnServer::settingsWindowStoresTheUser()
{
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    clearStore();
    AppSettings settings = AppSettings::read(QDir::currentPath(), 2026);
    DataModule dm;
    // ScriptedMessages collects what the logic would show, so a failed save reports those texts
    // through QVERIFY2.
    ScriptedMessages messages;
    Session session(dm, messages);
    SystemSettingsLogic logic(session, settings);
    logic.activate();
    QCOMPARE(logic.dbUser, QStringLiteral("SYSDBA"));
    logic.server = server.location.server;
    logic.port = QString::number(server.location.port);
    logic.folder = QFileInfo(server.location.path).absolutePath();
    logic.year = server.year;
    logic.dbUser = server.location.user;
    logic.password = server.location.password;
    QVERIFY2(logic.save(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
    QCOMPARE(dm.location().user, QStringLiteral("ZENTARO"));
    // What the next start reads.
    const AppSettings stored = AppSettings::read(QDir::currentPath(), 2026);
    QCOMPARE(stored.DBUSER, QStringLiteral("ZENTARO"));
    QCOMPARE(stored.DBPASS, server.location.password);
    logic.activate();
    QCOMPARE(logic.dbUser, QStringLiteral("ZENTARO"));
    QVERIFY(logic.password.isEmpty());
    dm.disconnect();
}

void TestProgramUserOnServer::createDbTakesThePasswordFromStandardInput()
{
    // A user of this run's own, so that it is surely made here; dropped at the end.
    ServerDatabase server; // for the folder and the administrator's login
    QVERIFY2(server.isValid(), qPrintable(server.error));
    // For a server year of 2026 the user is ZTEST2026 and the password geçici-2026, a password
    // with a non-ASCII letter.
    const QString user = QStringLiteral("ZTEST%1").arg(server.year);
    const QString password = QStringLiteral("geçici-%1").arg(server.year);
    const QString folder = QFileInfo(server.location.path).absolutePath();
    const QString address = QStringLiteral("%1:%2").arg(server.location.server).arg(server.location.port);
    // The command makes the year after the server's, so it never touches the server's own file:
    // for 2026 it makes TSNR2027.GDB in the same folder.
    const QString year = QString::number(server.year.toInt() + 1);
    DbLocation created = server.adminLocation;
    created.path = QDir(folder).filePath(QStringLiteral("TSNR%1.GDB").arg(year));
    FbAdmin::dropDatabase(created);
    const auto cleanUp = qScopeGuard([&] {
        FbAdmin::dropDatabase(created);
        server.run(qPrintable(QStringLiteral("DROP USER %1").arg(user)));
    });

    // Standard input holds only the password and a newline; args carry none, so the command can
    // get the password only from this stream, and neither output may contain it.
    QString input = password + QLatin1Char('\n');
    QString outText, errText;
    QTextStream in(&input), out(&outText), err(&errText);
    const QStringList args{QStringLiteral("create-db"),
                           QStringLiteral("--year"),
                           year,
                           QStringLiteral("--folder"),
                           folder,
                           QStringLiteral("--server"),
                           address,
                           QStringLiteral("--db-user"),
                           user};
    // Exit code 0 and a message naming the user show the command made both the database and the
    // user.
    QCOMPARE(runCli(args, out, err, in), 0);
    QVERIFY2(outText.contains(QStringLiteral("the workstations connect as ") + user), qPrintable(outText + errText));
    QVERIFY(!(outText + errText).contains(password));

    // Logging in as the new user and reading TISLEM shows the user was granted the new year's
    // tables.
    DbLocation workstation = created;
    workstation.user = user;
    workstation.password = password;
    DbError e;
    {
        QSqlDatabase db = openConnection(workstation, QStringLiteral("made"), &e);
        if (!e)
            Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TISLEM"), {}, &e);
    }
    closeConnection(QStringLiteral("made"));
    QVERIFY2(!e, qPrintable(e.text()));
    // The user cannot be made without its password, and the failure shows none.
    QVERIFY(FbAdmin::dropDatabase(created).message.isEmpty());
    // The user is dropped before the second run, so the command must create it again and needs a
    // password that the empty stream does not give.
    server.run(qPrintable(QStringLiteral("DROP USER %1").arg(user)));
    QString none;
    QTextStream empty(&none);
    outText.clear();
    errText.clear();
    // With nothing on standard input the command must exit with 1, and no database may be left
    // that the administrator could attach.
    QCOMPARE(runCli(args, out, err, empty), 1);
    QVERIFY2(errText.contains(QStringLiteral("does not exist")), qPrintable(errText));
    QVERIFY(!FbAdmin::canAttach(created));
}

void TestProgramUserOnServer::slipNumberClaimsOfAnotherUserAreKept_data()
{
    // Who claimed a number first, whether that workstation is still connected, and whether the
    // program user's workstation may take the same number.
    QTest::addColumn<bool>("firstIsAdministrator");
    QTest::addColumn<bool>("firstGone");
    QTest::addColumn<bool>("sameNumber");
    // Only the row where the program user's first workstation has disconnected may reuse the
    // number. The administrator's claim must be kept even though the program user cannot see that
    // attachment.
    QTest::newRow("SYSDBA, still saving") << true << false << false;
    QTest::newRow("the program user, still saving") << false << false << false;
    QTest::newRow("the program user, gone") << false << true << true;
}

void TestProgramUserOnServer::slipNumberClaimsOfAnotherUserAreKept()
{
    QFETCH(bool, firstIsAdministrator);
    QFETCH(bool, firstGone);
    QFETCH(bool, sameNumber);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    // A workstation with an older settings file (SYSDBA) beside one connected as the program user:
    // the program user does not see the other's attachment in MON$ATTACHMENTS.
    Workstation first;
    QVERIFY(first.connect(firstIsAdministrator ? server.adminLocation : server.location, server.year));
    Workstation second;
    QVERIFY(second.connect(server.location, server.year));
    DbError e;
    // Both claims are for the same kind and "01", with different values 9001 and 9002. The numbers
    // are compared by value and must be equal only in the row with firstGone.
    const auto firstNumber = SlipNumbering(first.session).assign({SlipKind::Entry, QStringLiteral("01"), 9001, {}}, &e);
    QVERIFY2(firstNumber, qPrintable(e.text()));
    // Disconnecting before the second assign is what the "gone" row relies on to get the same
    // number.
    if (firstGone)
        first.dm.disconnect();
    const auto secondNumber =
        SlipNumbering(second.session).assign({SlipKind::Entry, QStringLiteral("01"), 9002, {}}, &e);
    QVERIFY2(secondNumber, qPrintable(e.text()));
    QCOMPARE(*secondNumber == *firstNumber, sameNumber);
}

QTEST_GUILESS_MAIN(TestProgramUserOnServer)
#include "tst_programuseronserver.moc"
