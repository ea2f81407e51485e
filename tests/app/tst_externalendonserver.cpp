// The desktop program working on a server database is ended by SIGTERM while the network path to
// its server is stalled: its own end waits for the server, so the server watch cuts the
// connection it waits on, and the program still ends as its end command would.
#include "support/pausablerelay.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class TestExternalEndOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void endsOnSignalWhileTheServerDoesNotAnswer();
};

void TestExternalEndOnServer::endsOnSignalWhileTheServerDoesNotAnswer()
{
    ServerDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error));
    PausableRelay relay;
    QVERIFY(relay.port() > 0);

    // The program's settings name the database on the server, reached through the relay.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("work")));
    {
        QSettings settings(QDir(home.path()).filePath(QStringLiteral("config/ZEMU/ZENTARO.conf")),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("SRV"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("PORT"), QString::number(relay.port()));
        settings.setValue(QStringLiteral("YOL"), QFileInfo(database.location.path).path());
        settings.setValue(QStringLiteral("YIL"), database.year);
        settings.setValue(QStringLiteral("VT"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("VTSM"), QStringLiteral("1"));
        settings.setValue(QStringLiteral("DBUSER"), database.location.user);
        settings.setValue(QStringLiteral("DBPASS"), database.location.password);
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QDir(home.path()).filePath(QStringLiteral("work")));
    program.start(QStringLiteral(ZENTARO_BINARY), {});
    QVERIFY(program.waitForStarted());

    // Connected once its attachment shows on the server.
    const auto attached = [&] {
        return !database.rows("SELECT 1 FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = ?", {program.processId()})
                    .isEmpty();
    };
    QVERIFY2(QTest::qWaitFor(attached, 60000), program.readAllStandardError().constData());
    QTest::qWait(3000); // let the first activation finish: the program waits in its event loop

    relay.pause(true);
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    QElapsedTimer ending;
    ending.start();
    if (!program.waitForFinished(90000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end");
    }
    qInfo("ended %lld ms after the signal", ending.elapsed());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // Its end ran: the settings of a session end are written.
    QSettings written(QDir(home.path()).filePath(QStringLiteral("config/ZEMU/ZENTARO.conf")), QSettings::IniFormat);
    QVERIFY(!written.value(QStringLiteral("BFORM")).toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestExternalEndOnServer)
#include "tst_externalendonserver.moc"
