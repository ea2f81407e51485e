// "Yedekleme" from the running program: the embedded database is handed to the backup tool and
// taken back; without a connection there is nothing to back up.
#include "app/appsettings.h"
#include "app/mainwindow.h"
#include "app/mainwindowlogic.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QAction>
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
    void menuEntryWritesTheFileOnlyWithNoOtherWindowOpen();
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

void TestBackupEntry::menuEntryWritesTheFileOnlyWithNoOtherWindowOpen()
{
    TestDatabase db(QString::number(QDate::currentDate().year()));
    QVERIFY2(db.isValid(), qPrintable(db.error()));
    db.close();
    {
        std::unique_ptr<QSettings> store(AppSettings::openStore());
        store->clear();
        store->setValue(QStringLiteral("YIL"), QString::number(QDate::currentDate().year()));
        store->setValue(QStringLiteral("YOL"), db.folder());
    }
    ScriptedMessages messages;
    MainWindow window(messages);
    window.show();
    QTRY_VERIFY(window.logic().activatedOnce);
    QAction* entry = window.action(QStringLiteral("Yedekleme"));
    QVERIFY(entry && entry->isEnabled());

    QWidget other;
    other.show();
    const QString refused = QDir(db.folder()).filePath(QStringLiteral("refused.fbk"));
    messages.fileNames << refused;
    entry->trigger();
    QCOMPARE(messages.last(), MainWindowLogic::backupNeedsClosedWindows());
    QVERIFY(!QFileInfo::exists(refused));
    other.close();

    const QString file = QDir(db.folder()).filePath(QStringLiteral("menu.fbk"));
    messages.fileNames = {file};
    entry->trigger();
    QCOMPARE(messages.last(), QStringLiteral("Yedek alındı: %1").arg(file));
    QVERIFY(QFileInfo(file).size() > 0);
    QVERIFY(window.session().dm().connected());

    window.logic().endProgram();
    window.close();
}

QTEST_MAIN(TestBackupEntry)
#include "tst_backupentry.moc"
