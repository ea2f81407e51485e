// "Yedekleme" and "Geri Yükleme" from the running program: the embedded database is handed to the
// backup tool and taken back; without a connection there is nothing to back up. A restore puts the
// backup in place only after it has been restored and opened beside the database, and keeps the
// file it replaces.
#include "app/appsettings.h"
#include "app/mainwindow.h"
#include "app/mainwindowlogic.h"
#include "data/databaseidentity.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestBackupEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void backsUpAndKeepsWorking();
    void menuEntryWritesTheFileOnlyWithNoOtherWindowOpen();
    void restoreReplacesTheDatabaseAndKeepsTheOldOne();
};

namespace {

// The menu, shown and through its start-up, on a fresh database of the current year in a folder
// of its own; it is ended as the user ends it.
struct RunningMenu {
    // The fixture's database is named after the current year, the year the settings below give the
    // menu.
    TestDatabase db{QString::number(QDate::currentDate().year())};
    ScriptedMessages messages;
    std::unique_ptr<MainWindow> window;

    bool start()
    {
        if (!db.isValid())
            return false;
        // The fixture's own connection is closed before the window opens the same database through
        // its settings.
        db.close();
        {
            // The store lives only in this block, so the settings are written out before
            // MainWindow reads them.
            std::unique_ptr<QSettings> store(AppSettings::openStore());
            store->clear();
            store->setValue(QStringLiteral("YIL"), QString::number(QDate::currentDate().year()));
            store->setValue(QStringLiteral("YOL"), db.folder());
        }
        window = std::make_unique<MainWindow>(messages);
        window->show();
        // False if the first activation has not finished before qWaitFor times out.
        return QTest::qWaitFor([this] { return window->logic().activatedOnce; });
    }

    // A menu that never started has nothing to end; otherwise the program is ended through its
    // logic before the window closes.
    ~RunningMenu()
    {
        if (!window)
            return;
        window->logic().endProgram();
        window->close();
    }
};

// -1 when the query fails, so a broken connection is told apart from an empty ILCE table.
int districts(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM ILCE")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

// With the settings cleared, the database is looked for below the working folder, which is why the
// template is copied to DATA/TSNR<year>.GDB in a temporary folder that is then made current.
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
    // The backup leaves the main connection open and usable, shown by the query on RDB$RELATIONS.
    QVERIFY(logic.dm().connected());
    QSqlQuery q(logic.dm().mainConnection());
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")) && q.next());
    // The query is finished so that it no longer holds the connection that disconnect closes next.
    q.finish();

    logic.dm().disconnect();
    // Without a connection backupTo returns an error and writes no file.
    QVERIFY(logic.backupTo(QDir(dir.path()).filePath(QStringLiteral("again.fbk"))));
    QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("again.fbk"))));
    QDir::setCurrent(saved);
}

void TestBackupEntry::menuEntryWritesTheFileOnlyWithNoOtherWindowOpen()
{
    RunningMenu menu;
    QVERIFY2(menu.start(), qPrintable(menu.db.error()));
    TestDatabase& db = menu.db;
    ScriptedMessages& messages = menu.messages;
    MainWindow& window = *menu.window;
    QAction* entry = window.action(QStringLiteral("Yedekleme"));
    QVERIFY(entry && entry->isEnabled());

    // Any other window shown makes the menu entry refuse before the file is written.
    QWidget other;
    other.show();
    const QString refused = QDir(db.folder()).filePath(QStringLiteral("refused.fbk"));
    // The scripted file name is queued for the file dialog; the later assignment replaces the
    // queue.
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
    // The session stays connected after a backup taken from the menu.
    QVERIFY(window.session().dm().connected());
}

void TestBackupEntry::restoreReplacesTheDatabaseAndKeepsTheOldOne()
{
    RunningMenu menu;
    QVERIFY2(menu.start(), qPrintable(menu.db.error()));
    TestDatabase& db = menu.db;
    ScriptedMessages& messages = menu.messages;
    MainWindow& window = *menu.window;
    MainWindowLogic& logic = window.logic();
    const int before = districts(logic.dm().mainConnection());
    QVERIFY(before > 0);
    const QString backup = QDir(db.folder()).filePath(QStringLiteral("geri.fbk"));
    // The backup is taken while ILCE still has its rows, so a restore can be checked by the row
    // count.
    QVERIFY(!logic.backupTo(backup));
    // The rows are deleted and committed, so the live database differs from the backup.
    QSqlQuery(logic.dm().mainConnection()).exec(QStringLiteral("DELETE FROM ILCE"));
    QVERIFY(!logic.dm().commit());
    QCOMPARE(districts(logic.dm().mainConnection()), 0);

    QAction* entry = window.action(QStringLiteral("Geri Yükleme"));
    QVERIFY(entry && entry->isEnabled());
    // Failed restores are later checked to leave exactly these files in the folder.
    const QStringList filesBefore = QDir(db.folder()).entryList(QDir::Files);
    // Refused with another window open, and when the question is answered "Hayır".
    QWidget other;
    other.show();
    messages.fileNames = {backup};
    entry->trigger();
    QCOMPARE(messages.last(), MainWindowLogic::restoreNeedsClosedWindows());
    other.close();
    messages.fileNames = {backup};
    // Answering No to the restore question leaves the emptied table as it is.
    messages.answers = {Messages::Answer::No};
    entry->trigger();
    QCOMPARE(messages.asked.last(), logic.restoreQuestion());
    QCOMPARE(districts(logic.dm().mainConnection()), 0);

    // A file that is no backup leaves the database in place, connected, and no file behind.
    const QString notABackup = QDir(db.folder()).filePath(QStringLiteral("not.fbk"));
    {
        QFile f(notABackup);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QString kept;
    // A file of 4096 'x' bytes is not a backup: restoreFrom returns an error, names no kept file
    // and stays connected.
    QVERIFY(logic.restoreFrom(notABackup, &kept));
    QVERIFY(kept.isEmpty());
    QVERIFY(logic.dm().connected());
    QCOMPARE(districts(logic.dm().mainConnection()), 0);
    QFile::remove(notABackup);
    QCOMPARE(QDir(db.folder()).entryList(QDir::Files), filesBefore);

    // Nor is a backup of another year's books: its only slip is dated last year.
    const int year = QDate::currentDate().year();
    const QString otherYear = QDir(db.folder()).filePath(QStringLiteral("other-year.fbk"));
    {
        QSqlQuery slip(logic.dm().mainConnection());
        // A slip with KAYNO -1 dated in the previous year is written, backed up and deleted again,
        // so only the backup carries it.
        QVERIFY(slip.prepare(QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, TUTAR) "
                                            "VALUES (-1, 1, 'G', ?, '', 0)")));
        slip.addBindValue(QDate(year - 1, 5, 5));
        QVERIFY(slip.exec());
        QVERIFY(!logic.dm().commit());
        QVERIFY(!logic.backupTo(otherYear));
        QSqlQuery(logic.dm().mainConnection()).exec(QStringLiteral("DELETE FROM TISLEM WHERE KAYNO = -1"));
        QVERIFY(!logic.dm().commit());
    }
    const DbError refused = logic.restoreFrom(otherYear, &kept);
    // The year check refuses the backup with the message naming the expected year and the slip's
    // year.
    QCOMPARE(refused.text(), DatabaseIdentity::otherYearMessage(QString::number(year), year - 1));
    QVERIFY(logic.dm().connected());
    QFile::remove(otherYear);
    QCOMPARE(QDir(db.folder()).entryList(QDir::Files), filesBefore);

    messages.fileNames = {backup};
    messages.answers = {Messages::Answer::Yes};
    entry->trigger();
    QVERIFY2(messages.last().startsWith(QStringLiteral("Geri yükleme yapıldı. Önceki veritabanı: ")),
             qPrintable(messages.last()));
    // The kept file's path is everything after the first ": " of the success message.
    kept = messages.last().section(QStringLiteral(": "), 1);
    QVERIFY(logic.dm().connected());
    QCOMPARE(districts(logic.dm().mainConnection()), before);
    // The replaced database is kept as it was.
    DbLocation old;
    old.path = kept;
    {
        DbError e;
        // Opened on a connection of its own; an empty ILCE shows the replaced file holds the
        // database as it was before the restore.
        QSqlDatabase keptDb = openConnection(old, QStringLiteral("kept"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        QCOMPARE(districts(keptDb), 0);
    }
    // Closed only after the block, once no QSqlDatabase handle to "kept" is left.
    closeConnection(QStringLiteral("kept"));
}

QTEST_MAIN(TestBackupEntry)
#include "tst_backupentry.moc"
