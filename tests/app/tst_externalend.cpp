// The real desktop binary, started offscreen on a fresh database, is ended from outside by each
// of the signals a session end or a user's kill sends, and by its X display going away: it must
// leave as its own end command would, with its settings written and the database free for the
// next program.
#include "platform/db/dblocation.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

class TestExternalEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void endsCleanlyOnSignal_data();
    void endsCleanlyOnSignal();
    void endsCleanlyWhenTheDisplayGoesAway();
};

namespace {

// True once the process holds the file open (its start-up chain has connected).
bool holdsFile(qint64 pid, const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == canonical)
            return true;
    return false;
}

// One run of the program in a home of its own, on a fresh database of the current year.
struct Run {
    QTemporaryDir home;
    QString year = QString::number(QDate::currentDate().year());
    QString file = QDir(home.path()).filePath(QStringLiteral("work/DATA/TSNR") + year + ".GDB");
    QProcess program;

    // Starts the program and waits until it has opened its database.
    bool start(const QList<QPair<QString, QString>>& settings)
    {
        if (!TestDatabase::copyTemplateTo(file))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TMPDIR"), home.path());
        for (const auto& [name, value] : settings)
            env.insert(name, value);
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(QDir(home.path()).filePath(QStringLiteral("work")));
        program.start(QStringLiteral(ZENTARO_BINARY), {});
        if (!program.waitForStarted() ||
            !QTest::qWaitFor([this] { return holdsFile(program.processId(), file); }, 60000))
            return false;
        QTest::qWait(500); // let the first activation finish painting the menu
        return true;
    }

    // It ended with 0, wrote the settings of a session end and left the database free.
    void checkEnd()
    {
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        checkSettings();
        checkDatabaseFree();
    }

    void checkSettings()
    {
        QCOMPARE(program.exitCode(), 0);

        // Style and window state are written only at the end of a session.
        QSettings written(QDir(home.path()).filePath(QStringLiteral("config/ZEMU/ZENTARO.conf")), QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("YIL")).toString(), year);
        QVERIFY(written.contains(QStringLiteral("ASitil")));
        QVERIFY(!written.value(QStringLiteral("BFORM")).toString().isEmpty());
    }

    void checkDatabaseFree()
    {
        // Nothing holds the database: another program opens and reads it at once.
        DbLocation where;
        where.path = file;
        DbError error;
        {
            QSqlDatabase db = openConnection(where, QStringLiteral("after-end"), &error);
            QVERIFY2(db.isOpen(), qPrintable(error.message));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")) && q.next());
        }
        closeConnection(QStringLiteral("after-end"));
    }
};

} // namespace

void TestExternalEnd::endsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestExternalEnd::endsCleanlyOnSignal()
{
    QFETCH(int, signal);
    Run run;
    QVERIFY(run.start({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}}));
    ::kill(static_cast<pid_t>(run.program.processId()), signal);
    run.checkEnd();
}

void TestExternalEnd::endsCleanlyWhenTheDisplayGoesAway()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("no Xvfb here to take a display away from the program");
    QProcess display;
    display.start(
        xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(display.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(display.canReadLine(), 30000);
    const QString number = QString::fromLatin1(display.readLine()).trimmed();
    QVERIFY(!number.isEmpty());

    Run run;
    const bool started = run.start({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                    {QStringLiteral("DISPLAY"), QLatin1Char(':') + number}});
    display.terminate();
    display.waitForFinished();
    QVERIFY(started);
    run.checkEnd();
}

QTEST_GUILESS_MAIN(TestExternalEnd)
#include "tst_externalend.moc"
