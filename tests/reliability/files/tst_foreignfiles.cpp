// Files in the place of a year's database that are not that database: a text file, zeros, an
// empty file, a database of another program, another year's books under this year's name, and a
// folder that cannot be written. Wherever the program opens a year's database (the start and its
// settings window, the command line, the year-end's next year) the user reads what is wrong in
// words they can act on, and the file is left as it was.
#include "app/mainwindowlogic.h"
#include "app/systemsettingslogic.h"
#include "cli/clicommands.h"
#include "data/databasebackup.h"
#include "data/databaseidentity.h"
#include "data/schemaupgrade.h"
#include "platform/db/fbadmin.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "reports/reportworkstation.h"
#include "support/testenvironment.h"
#include "yearend/carryforwardlogic.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

enum class Kind { Text, Zeros, Empty, OtherEngine, OtherProgram, OtherYear };

const QString kSettingsError = QStringLiteral("Veritabanı Tanımlarında Hata Var\n");

QString fileOf(const QString& folder, const QString& year)
{
    return QDir(folder).filePath(QStringLiteral("TSNR%1.GDB").arg(year));
}

// Puts a file of the kind at the year's place in `folder`.
bool makeFile(Kind kind, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (kind) {
    case Kind::Text:
    case Kind::Zeros:
    case Kind::Empty: {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        if (kind == Kind::Text)
            f.write("Taşınır listesi\nMasa 3 adet\nSandalye 12 adet\n");
        else if (kind == Kind::Zeros)
            f.write(QByteArray(64 * 1024, '\0'));
        return true;
    }
    case Kind::OtherEngine: {
        // A database whose header says an older on-disk structure (11 where the engine reads 12).
        if (!TestDatabase::copyTemplateTo(path))
            return false;
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite) || !f.seek(18))
            return false;
        const char ods11[2] = {0x0B, char(0x80)};
        return f.write(ods11, 2) == 2;
    }
    case Kind::OtherProgram: {
        DbLocation location;
        location.path = path;
        return !FbAdmin::createDatabase(location);
    }
    case Kind::OtherYear: {
        // The 2025 books copied under another year's name: their slips are dated 2025.
        if (!TestDatabase::copyTemplateTo(path))
            return false;
        DbLocation location;
        location.path = path;
        DbError e;
        {
            QSqlDatabase db = openConnection(location, QStringLiteral("other-year"), &e);
            if (!e)
                e = Query::run(db, QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD) "
                                                  "VALUES (1, 1, 'G', '2025-03-02', '01')"));
        }
        closeConnection(QStringLiteral("other-year"));
        return !e;
    }
    }
    return false;
}

QString expectedMessage(Kind kind, const QString& year)
{
    if (kind == Kind::OtherYear)
        return DatabaseIdentity::otherYearMessage(year, 2025);
    return kind == Kind::OtherEngine ? DbError::otherEngineMessage : DbError::notDatabaseMessage;
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

int slipsIn(const QString& path)
{
    DbLocation location;
    location.path = path;
    DbError e;
    int count = -1;
    {
        QSqlDatabase db = openConnection(location, QStringLiteral("slips"), &e);
        if (!e)
            count = Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt();
    }
    closeConnection(QStringLiteral("slips"));
    return count;
}

// The program's start on the year's database in `folder`: what the user is told, the settings
// window (its "Kaydet" on the same folder and year) and then its closing.
QStringList startOn(const QString& folder, const QString& year, bool* goesOn)
{
    {
        std::unique_ptr<QSettings> store(AppSettings::openStore());
        store->clear();
        store->setValue(QStringLiteral("YIL"), year);
        store->setValue(QStringLiteral("YOL"), folder);
    }
    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.openSystemSettings = [&](int mode) {
        SystemSettingsLogic window(logic.session(), logic.settings());
        window.mode = mode;
        window.activate();
        window.folder = folder;
        window.year = year;
        window.save();
        return window.result;
    };
    logic.connectDatabase();
    *goesOn = logic.firstActivation();
    return messages.shown;
}

struct CliRun {
    int code = 0;
    QString out, err;
};

CliRun cli(const QStringList& arguments)
{
    CliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = runCli(arguments, out, err);
    out.flush();
    err.flush();
    r.out = r.out.trimmed();
    r.err = r.err.trimmed();
    return r;
}

// A tmpfs mounted read-only over `dir`, with `files` copied in first; unmounted when it goes.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString& dir) : m_dir(dir) { QDir().mkpath(dir); }
    ~ReadOnlyMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir});
    }
    QString mount(const QStringList& files)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=16m", "tmpfs", m_dir});
        p.waitForFinished();
        if (p.exitCode() != 0)
            return QString::fromLocal8Bit(p.readAll()).trimmed() + QStringLiteral(" (exit %1)").arg(p.exitCode());
        m_mounted = true;
        for (const QString& f : files)
            if (!QFile::copy(f, QDir(m_dir).filePath(QFileInfo(f).fileName())))
                return QStringLiteral("cannot copy %1").arg(f);
        if (QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", m_dir}) != 0)
            return QStringLiteral("cannot remount read-only");
        return {};
    }

private:
    QString m_dir;
    bool m_mounted = false;
};

} // namespace

class TestForeignFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void cleanup()
    {
        std::unique_ptr<QSettings> store(AppSettings::openStore());
        store->clear();
    }

    void notTheYearsDatabase_data();
    void notTheYearsDatabase();
    void otherVersionAtTheCommandLine_data();
    void otherVersionAtTheCommandLine();
    void readOnlyFolder();
};

void TestForeignFiles::notTheYearsDatabase_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("text file") << Kind::Text;
    QTest::newRow("zeros") << Kind::Zeros;
    QTest::newRow("empty file") << Kind::Empty;
    QTest::newRow("database of another engine version") << Kind::OtherEngine;
    QTest::newRow("database of another program") << Kind::OtherProgram;
    QTest::newRow("another year's books") << Kind::OtherYear;
}

void TestForeignFiles::notTheYearsDatabase()
{
    QFETCH(Kind, kind);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = fileOf(folder, QStringLiteral("2026"));
    QVERIFY(makeFile(kind, path));
    // Only the engine can tell these two apart from its own files; a backup of them is no harm.
    const bool database = kind == Kind::OtherProgram || kind == Kind::OtherYear;
    const QByteArray before = digest(path);
    const QString message = expectedMessage(kind, QStringLiteral("2026"));

    // The start tells why, its settings window refuses the same file, and the program ends.
    bool goesOn = true;
    QCOMPARE(startOn(folder, QStringLiteral("2026"), &goesOn), (QStringList{message, kSettingsError + message}));
    QVERIFY(!goesOn);

    // The command line: the year-end refuses; a backup of a file that is no database too.
    const CliRun yearEnd = cli({"year-end", "--year", "2026", "--folder", folder});
    QCOMPARE(yearEnd.code, 1);
    QCOMPARE(yearEnd.err, message);
    const QString backupFile = QDir(folder).filePath(QStringLiteral("yedek.fbk"));
    const CliRun backup = cli({"backup", "--year", "2026", "--folder", folder, "--to", backupFile});
    if (!database) {
        QCOMPARE(backup.code, 1);
        QCOMPARE(backup.err, message);
    }
    if (kind == Kind::OtherYear)
        QCOMPARE(slipsIn(path), 1);
    else if (!database)
        QCOMPARE(digest(path), before);

    // The year-end's next year: the same file as the database of 2027.
    const QString nextPath = fileOf(folder, QStringLiteral("2027"));
    QVERIFY(QFile::rename(path, nextPath));
    TestDatabase current(QStringLiteral("2026"));
    QVERIFY2(current.isValid(), qPrintable(current.error()));
    ReportWorkstation ws;
    QVERIFY(ws.connect(current));
    CarryForwardLogic carry(ws.session);
    DbLocation next;
    next.path = nextPath;
    carry.setNextLocation(next);
    QVERIFY(!carry.activate());
    QCOMPARE(ws.messages.shown,
             QStringList{QStringLiteral("DİKKAT! 2027 Taşınır Veritabanı Açılırken Bir Hata Oluştu...\n") +
                         expectedMessage(kind, QStringLiteral("2027"))});
    if (!database)
        QCOMPARE(digest(nextPath), before);
}

void TestForeignFiles::otherVersionAtTheCommandLine_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("message");
    QTest::newRow("newer program's") << "25.002" << SchemaUpgrade::tooNewMessage();
    QTest::newRow("too old") << "14.001" << SchemaUpgrade::tooOldMessage();
    QTest::newRow("to be upgraded") << "19.001" << SchemaUpgrade::tooOldMessage();
}

// The start refuses these (see the version check's own test); the year-end command as well, before
// it makes or writes the next year.
void TestForeignFiles::otherVersionAtTheCommandLine()
{
    QFETCH(QString, version);
    QFETCH(QString, message);
    TestDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error()));
    QVERIFY(!Query::run(database.db(), QStringLiteral("UPDATE TANIM SET VER = ?"), {version}));
    database.close();
    const CliRun yearEnd = cli({"year-end", "--year", "2026", "--folder", database.folder()});
    QCOMPARE(yearEnd.code, 1);
    QCOMPARE(yearEnd.err, message);
    QVERIFY(!QFileInfo::exists(fileOf(database.folder(), QStringLiteral("2027"))));
}

void TestForeignFiles::readOnlyFolder()
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("ro"));
    const QString source = QDir(dir.path()).filePath(QStringLiteral("src/TSNR2026.GDB"));
    QVERIFY(TestDatabase::copyTemplateTo(source));
    ReadOnlyMount mount(folder);
    if (const QString refused = mount.mount({source}); !refused.isEmpty())
        QSKIP(qPrintable(QStringLiteral("a read-only tmpfs cannot be mounted here: ") + refused));
    const QString& message = DbError::readOnlyMessage;

    // Opening the year's database there: at the start and in its settings window.
    bool goesOn = true;
    QCOMPARE(startOn(folder, QStringLiteral("2026"), &goesOn), (QStringList{message, kSettingsError + message}));
    QVERIFY(!goesOn);

    // The settings store there: the settings window connects, and says the settings stay as they were.
    {
        const QString writableFolder = QFileInfo(source).absolutePath();
        {
            std::unique_ptr<QSettings> store(AppSettings::openStore());
            store->clear();
        }
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        ScriptedMessages messages;
        MainWindowLogic logic(messages);
        logic.connectDatabase(); // the defaults: nothing stored, so no database found
        SystemSettingsLogic window(logic.session(), logic.settings());
        window.activate();
        window.folder = writableFolder;
        window.year = QStringLiteral("2026");
        const bool saved = window.save();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, TestEnvironment::settingsFolder());
        QVERIFY2(saved, qPrintable(messages.shown.join(QLatin1Char('|'))));
        QVERIFY(logic.dm().connected());
        QCOMPARE(messages.shown, QStringList{SystemSettingsLogic::settingsNotWrittenMessage()});
    }

    // Creating a database there, restoring one there, and a backup written there.
    const CliRun create = cli({"create-db", "--year", "2027", "--folder", folder});
    QCOMPARE(create.code, 1);
    QCOMPARE(create.err, message);
    const QString writable = QDir(dir.path()).filePath(QStringLiteral("src"));
    const CliRun backup = cli(
        {"backup", "--year", "2026", "--folder", writable, "--to", QDir(folder).filePath(QStringLiteral("yedek.fbk"))});
    QCOMPARE(backup.code, 1);
    QCOMPARE(backup.err, DatabaseBackup::targetNotWritableMessage());
    const QString fbk = QDir(dir.path()).filePath(QStringLiteral("yedek.fbk"));
    QCOMPARE(cli({"backup", "--year", "2026", "--folder", writable, "--to", fbk}).code, 0);
    const CliRun restore = cli({"restore", "--from", fbk, "--year", "2028", "--folder", folder});
    QCOMPARE(restore.code, 1);
    QCOMPARE(restore.err, message);

    // The year-end making the next year's database there.
    TestDatabase current(QStringLiteral("2026"));
    QVERIFY2(current.isValid(), qPrintable(current.error()));
    ReportWorkstation ws;
    QVERIFY(ws.connect(current));
    ws.messages.answers = {Messages::Answer::Yes};
    CarryForwardLogic carry(ws.session);
    DbLocation next;
    next.path = fileOf(folder, QStringLiteral("2027"));
    carry.setNextLocation(next);
    QVERIFY(!carry.activate());
    QCOMPARE(ws.messages.shown,
             QStringList{QStringLiteral("DİKKAT! 2027 Taşınır Veritabanı Açılırken Bir Hata Oluştu...\n") + message});
}

QTEST_GUILESS_MAIN(TestForeignFiles)
#include "tst_foreignfiles.moc"
