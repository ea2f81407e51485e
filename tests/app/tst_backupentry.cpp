// "Yedekleme" from the running program: the embedded database is handed to the backup tool and
// taken back; without a connection there is nothing to back up.
#include "app/appsettings.h"
#include "app/mainwindowlogic.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestBackupEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void backsUpAndKeepsWorking();
};

void TestBackupEntry::backsUpAndKeepsWorking()
{
    {
        std::unique_ptr<QSettings> store(AppSettings::openStore());
        store->clear();
    }
    const QString saved = QDir::currentPath();
    QTemporaryDir dir;
    const QString year = QString::number(QDate::currentDate().year());
    QVERIFY(TestDatabase::copyTemplateTo(QDir(dir.path()).filePath(QStringLiteral("DATA/TSNR") + year + ".GDB")));
    QDir::setCurrent(dir.path());

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    QVERIFY2(!logic.connectionFailed, qPrintable(logic.lastConnectionError));

    const QString file = logic.backupSuggestion();
    QVERIFY(file.endsWith(QStringLiteral(".fbk")));
    const DbError e = logic.backupTo(file);
    QVERIFY2(!e, qPrintable(e.text()));
    QVERIFY(QFileInfo(file).size() > 0);
    QVERIFY(logic.dm().connected());
    QSqlQuery q(logic.dm().mainConnection());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")) && q.next());
    q.finish();

    logic.dm().disconnect();
    QVERIFY(logic.backupTo(QDir(dir.path()).filePath(QStringLiteral("again.fbk"))));
    QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("again.fbk"))));
    QDir::setCurrent(saved);
}

QTEST_GUILESS_MAIN(TestBackupEntry)
#include "tst_backupentry.moc"
