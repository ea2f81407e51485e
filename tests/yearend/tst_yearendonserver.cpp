// zentaro-cli year-end on the local server: the first run makes the next year's database and
// carries into it, and a next year's database whose making was cut short (no tables) is finished
// and used instead of blocking every later run.
#include "cli/clicommands.h"
#include "data/databasebackup.h"
#include "platform/db/fbadmin.h"
#include "reports/stockfixture.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"
#include "yearend/carryforwardlogic.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <memory>

// Each test needs a server database whose next year's file is absent at first, and removes that
// file again however the test ends.
class TestYearEndOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }

    void firstRunCarries_data()
    {
        // halfMade creates an empty database at the next year's path first, so the run must finish
        // it instead of refusing.
        QTest::addColumn<bool>("halfMade");
        QTest::newRow("next year missing") << false;
        QTest::newRow("next year's making cut short") << true;
    }
    void firstRunCarries()
    {
        QFETCH(bool, halfMade);
        // A working year whose next year has no database on the server yet.
        std::unique_ptr<ServerDatabase> server;
        // The next location keeps the administrator's credentials and takes the path of the next
        // year's file beside the working one.
        DbLocation next;
        // Up to ten fresh server databases are tried; a server is kept only when its next year's
        // file does not yet exist, and after ten misses server is null and the QVERIFY below
        // fails.
        for (int tries = 0; tries < 10; ++tries) {
            server = std::make_unique<ServerDatabase>();
            QVERIFY2(server->isValid(), qPrintable(server->error));
            next = server->adminLocation;
            // For example, with year 2026 the next path is TSNR2027.GDB in the working database's
            // folder.
            next.path = QDir(QFileInfo(server->location.path).absolutePath())
                            .filePath(QStringLiteral("TSNR%1.GDB").arg(server->year.toInt() + 1));
            if (!DatabaseBackup::exists(next))
                break;
            server.reset();
        }
        QVERIFY(server);
        // The guard drops the next year's database on every exit from the test, including a failed
        // QVERIFY's early return.
        const auto dropNext = qScopeGuard([&] { FbAdmin::dropDatabase(next); });
        if (halfMade)
            QVERIFY(!FbAdmin::createDatabase(next));

        // 10 March of the server's working year.
        const QDate day(server->year.toInt(), 3, 10);
        DbError e;
        {
            // Connection and fixture errors are gathered into e, so one check after
            // closeConnection covers both.
            QSqlDatabase db = openConnection(server->location, QStringLiteral("fill"), &e);
            StockFixture fx(db);
            if (!e) {
                StockFixture::Line desk{QStringLiteral("255.01.01.01.01"), 2, 100};
                desk.registry = 1001;
                fx.move(QStringLiteral("G"), QStringLiteral("01"), desk, day);
                fx.move(QStringLiteral("G"), QStringLiteral("01"),
                        StockFixture::Line{QStringLiteral("150.01.01.01"), 10, 5}, day);
                if (!fx.error.isEmpty())
                    e = DbError::plain(fx.error);
            }
        }
        closeConnection(QStringLiteral("fill"));
        QVERIFY2(!e, qPrintable(e.text()));

        // The server address is "host", or "host:port" when a port above 0 is set.
        QString address = server->location.server;
        if (server->location.port > 0)
            address += QLatin1Char(':') + QString::number(server->location.port);
        const QString nextYear = QString::number(server->year.toInt() + 1);
        QString outText, errText;
        int code = 0;
        {
            QTextStream out(&outText), err(&errText);
            code =
                runCli({QStringLiteral("year-end"), QStringLiteral("--year"), server->year, QStringLiteral("--folder"),
                        QFileInfo(server->location.path).absolutePath(), QStringLiteral("--server"), address},
                       out, err);
        }
        // Standard output and error are joined into the failure text.
        QVERIFY2(code == 0, qPrintable(outText + errText));
        QVERIFY2(errText.isEmpty(), qPrintable(errText));
        QVERIFY2(outText.contains(nextYear + QStringLiteral(" Devir işlemleri Yapıldı..")), qPrintable(outText));
        QVERIFY2(outText.contains(QStringLiteral("closing = opening: 2 groups compared, 0 differences")),
                 qPrintable(outText));
        // In the cut-short case the printed question must be followed by "Evet" in the output.
        if (halfMade)
            QVERIFY2(outText.contains(QStringLiteral("DİKKAT! ") + nextYear +
                                      QStringLiteral(" Taşınır Veritabanı var ama boş; oluşturulması yarım kalmış, "
                                                     "içinde fiş yok. Eksikleri tamamlanarak bu veritabanı "
                                                     "kullanılsın mı? Evet")),
                     qPrintable(outText));
        // The workstations open the year made by the administrator as the program user.
        DbLocation nextAsProgram = server->location;
        // The program user's credentials with the next year's path.
        nextAsProgram.path = next.path;
        {
            // The count on TISLEM succeeds only if the program user can open the new database and
            // the table exists; any error lands in e.
            QSqlDatabase db = openConnection(nextAsProgram, QStringLiteral("next"), &e);
            if (!e)
                Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TISLEM"), {}, &e);
        }
        closeConnection(QStringLiteral("next"));
        QVERIFY2(!e, qPrintable(e.text()));
    }

    // The year-end window at a workstation connected as the program user: making or finishing the
    // next year's database on the server asks for the administrator's password once, and nothing
    // keeps it.
    void windowAsksForTheAdministratorsPassword_data()
    {
        // halfMade as above; given says whether the administrator's password is supplied when
        // asked.
        QTest::addColumn<bool>("halfMade");
        QTest::addColumn<bool>("given");
        QTest::newRow("next year missing, password given") << false << true;
        QTest::newRow("next year's making cut short, password given") << true << true;
        QTest::newRow("next year missing, cancelled") << false << false;
    }
    void windowAsksForTheAdministratorsPassword()
    {
        QFETCH(bool, halfMade);
        QFETCH(bool, given);
        std::unique_ptr<ServerDatabase> server;
        DbLocation next;
        for (int tries = 0; tries < 10; ++tries) {
            server = std::make_unique<ServerDatabase>();
            QVERIFY2(server->isValid(), qPrintable(server->error));
            next = server->adminLocation;
            next.path = QDir(QFileInfo(server->location.path).absolutePath())
                            .filePath(QStringLiteral("TSNR%1.GDB").arg(server->year.toInt() + 1));
            if (!DatabaseBackup::exists(next))
                break;
            server.reset();
        }
        QVERIFY(server);
        const auto dropNext = qScopeGuard([&] { FbAdmin::dropDatabase(next); });
        if (halfMade)
            QVERIFY(!FbAdmin::createDatabase(next));
        // Kept so the checks at the end can search messages and settings for it.
        const QString adminPassword = server->adminLocation.password;

        Workstation ws;
        // The workstation connects with the program user's credentials, not the administrator's.
        QVERIFY(ws.connect(server->location, server->year));
        {
            StockFixture fx(ws.dm.mainConnection());
            fx.move(QStringLiteral("G"), QStringLiteral("01"),
                    StockFixture::Line{QStringLiteral("150.01.01.01"), 10, 5}, QDate(server->year.toInt(), 3, 10));
            QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
            // A falsy result from commit means it went through.
            QVERIFY(!ws.dm.commit());
        }
        // Yes answers the question about the cut-short database; the password is queued only when
        // given.
        ws.messages.answers = {Messages::Answer::Yes};
        if (given)
            ws.messages.secrets = {adminPassword};
        CarryForwardLogic carry(ws.session);
        // activate succeeds only when the password is supplied.
        QCOMPARE(carry.activate(), given);
        const QStringList asked = ws.messages.prompts.filter(QStringLiteral("Sunucu Yöneticisi Şifresi"));
        // The password prompt comes exactly once, whether or not it is answered.
        QCOMPARE(asked.size(), 1);
        // An empty queue means a given password was used up by the prompt.
        QVERIFY(ws.messages.secrets.isEmpty());
        // Made (or finished) by the administrator, opened as the program user.
        QCOMPARE(carry.nextLocation().user, server->location.user);
        QCOMPARE(carry.nextLocation().password, server->location.password);
        if (given) {
            // CURRENT_USER on the next year's connection is the program user.
            QCOMPARE(Query::scalar(carry.nextDb(), QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(),
                     server->location.user);
            ws.messages.answers = {Messages::Answer::Yes};
            QVERIFY2(carry.run(), qPrintable(ws.messages.shown.join(QLatin1Char('\n'))));
            carry.close();
        } else {
            // Cancelled: nothing is made, so the next year's database exists only where it was
            // made empty beforehand.
            QCOMPARE(DatabaseBackup::exists(next), halfMade);
        }
        // Kept by nothing: not in the settings, not in a message.
        for (const QString& text : std::as_const(ws.messages.shown))
            QVERIFY(!text.contains(adminPassword));
        // The user-scope native settings under these two names are searched key by key for the
        // password.
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ZEMU"),
                        QStringLiteral("ZENTARO"));
        for (const QString& key : store.allKeys())
            QVERIFY(store.value(key).toString() != adminPassword);
        // The workstation's own connection still carries the program user's password.
        QCOMPARE(ws.dm.location().password, server->location.password);
    }
};

// QTEST_GUILESS_MAIN: the window's logic is driven without creating widgets.
QTEST_GUILESS_MAIN(TestYearEndOnServer)
#include "tst_yearendonserver.moc"
