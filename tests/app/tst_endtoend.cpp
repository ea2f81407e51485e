// Starts the real desktop binary on a fresh database, waits for the main window and leaves it
// through the menu command.
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void startsAndEndsThroughTheMenu();
};

void TestEndToEnd::startsAndEndsThroughTheMenu()
{
    QTemporaryDir home;
    const QString year = QString::number(QDate::currentDate().year());
    QVERIFY(TestDatabase::copyTemplateTo(QDir(home.path()).filePath(QStringLiteral("work/DATA/TSNR") + year + ".GDB")));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.insert(QStringLiteral("ZENTARO_END_AFTER_START"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir(home.path()).filePath(QStringLiteral("work")));
    p.start(QStringLiteral(ZENTARO_BINARY), {});
    QVERIFY(p.waitForStarted());
    QVERIFY2(p.waitForFinished(60000), "the program did not end through the menu");
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    // The run left its settings: the default folder below the working folder and the window state.
    QSettings written(QDir(home.path()).filePath(QStringLiteral("config/ZEMU/ZENTARO.conf")), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("YOL")).toString(), QDir(home.path()).filePath(QStringLiteral("work/DATA")));
    QCOMPARE(written.value(QStringLiteral("YIL")).toString(), year);
    QVERIFY(!written.value(QStringLiteral("BFORM")).toString().isEmpty());
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
