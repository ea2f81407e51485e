// Start-up: settings and their defaults, the connection parameter sets, the connection repair
// through the system settings window, and that window's checks.
#include "app/mainwindowlogic.h"
#include "app/systemsettingslogic.h"
#include "data/databasecreator.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDate>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The current calendar year as text, for example "2026". A first start must store it as YIL and
// find the database named with it.
const QString kYear = QString::number(QDate::currentDate().year());

// Empties the store; QSettings writes the change when the object is destroyed at the end of the
// function.
void clearStore()
{
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    store->clear();
}

// Replaces the whole store, so any key not listed is absent when AppSettings::read runs.
void setStore(const QHash<QString, QString>& values)
{
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    store->clear();
    for (auto it = values.begin(); it != values.end(); ++it)
        store->setValue(it.key(), it.value());
}

// Reads every key back as a string, so a test can compare the whole store, including defaults
// written at start.
QHash<QString, QString> storeContents()
{
    std::unique_ptr<QSettings> store(AppSettings::openStore());
    QHash<QString, QString> values;
    for (const QString& key : store->allKeys())
        values.insert(key, store->value(key).toString());
    return values;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    // Tests switch the working directory to temporary folders, so it is recorded here and restored
    // in cleanup, and each test starts from an empty store.
    void init()
    {
        clearStore();
        m_savedCwd = QDir::currentPath();
    }
    void cleanup() { QDir::setCurrent(m_savedCwd); }

    void firstStartWithEmptyStore();
    void parameterSets_data();
    void parameterSets();
    void failedConnectionOpensSettingsAndCancelEnds();
    void connectionErrorTexts_data();
    void connectionErrorTexts();
    void failedConnectionRepairedBySettingsWindow();
    void settingsWindowChecks();

private:
    QString m_savedCwd;
};

// With an empty store and the year's database copied into DATA under the working directory,
// connecting must succeed and write exactly the default keys, with YOL set to that DATA folder.
void TestStartup::firstStartWithEmptyStore()
{
    QTemporaryDir dir;
    QVERIFY(TestDatabase::copyTemplateTo(QDir(dir.path()).filePath(QStringLiteral("DATA/TSNR") + kYear + ".GDB")));
    QDir::setCurrent(dir.path());

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    QVERIFY2(!logic.connectionFailed, qPrintable(logic.lastConnectionError));
    QVERIFY(logic.dm().inTransaction());
    // The label is IB: plus the file's base name, for example IB:TSNR2026.
    QCOMPARE(logic.connectionLabel, QStringLiteral("IB:TSNR") + kYear);
    QCOMPARE(logic.serverLabel, QStringLiteral("Localhost"));

    const QHash<QString, QString> expected = {
        {"SRV", ""},           {"YIL", kYear}, {"YOL", QDir(dir.path()).filePath("DATA")},
        {"VT", "1"},           {"VTSM", "1"},  {"USR", "ZEMU"},
        {"ASitil", "Windows"}, {"PORT", ""}};
    QCOMPARE(storeContents(), expected); // BFORM is written only at program end

    QVERIFY(logic.firstActivation());
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(logic.session().tanim.oniz, QStringLiteral("E"));

    // Program end writes the window state and keeps the rest.
    QVERIFY(!logic.closeRequested(QStringLiteral("1")));
    logic.endProgram();
    QVERIFY(logic.closeRequested(QStringLiteral("1")));
    QCOMPARE(storeContents().value("BFORM"), QStringLiteral("1"));
}

void TestStartup::parameterSets_data()
{
    QTest::addColumn<QString>("vt");
    QTest::addColumn<QString>("vtsm");
    QTest::addColumn<QString>("srv");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("yil");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("supported");

    // VTSM 1 with no server gives only the per-year file under YOL, with no Server, Protocol or
    // Port entries.
    QTest::newRow("per-year local") << "1"
                                    << "1"
                                    << ""
                                    << ""
                                    << "2026"
                                    << QStringList{"DriverID=IB", "Database=/db/TSNR2026.GDB", "User_Name=SYSDBA",
                                                   "Password=masterkey", "CharacterSet=WIN1254"}
                                    << "IB:TSNR2026" << true;
    QTest::newRow("server and port") << "1"
                                     << "1"
                                     << "srv1"
                                     << "3050"
                                     << "2026" << QStringList{"DriverID=IB",        "Database=/db/TSNR2026.GDB",
                                                              "Server=srv1",        "Protocol=TCPIP",
                                                              "Port=3050",          "User_Name=SYSDBA",
                                                              "Password=masterkey", "CharacterSet=WIN1254"}
                                     << "IB:TSNR2026" << true;
    // A port of spaces counts as none: Server and Protocol are still given for srv1, but there is
    // no Port entry.
    QTest::newRow("port of spaces") << "1"
                                    << "1"
                                    << "srv1"
                                    << "   "
                                    << "2026" << QStringList{"DriverID=IB",         "Database=/db/TSNR2026.GDB",
                                                             "Server=srv1",         "Protocol=TCPIP",
                                                             "User_Name=SYSDBA",    "Password=masterkey",
                                                             "CharacterSet=WIN1254"}
                                    << "IB:TSNR2026" << true;
    // YIL "20245" gives TSNR2024, so only the first four characters of the year reach the file
    // name.
    QTest::newRow("five-digit year") << "1"
                                     << "1"
                                     << ""
                                     << ""
                                     << "20245"
                                     << QStringList{"DriverID=IB", "Database=/db/TSNR2024.GDB", "User_Name=SYSDBA",
                                                    "Password=masterkey", "CharacterSet=WIN1254"}
                                     << "IB:TSNR2024" << true;
    // VTSM 2 points at one file without a year, named after the name passed to build. Server and
    // Protocol are listed even with no server, while Port and CharacterSet are absent although
    // PORT is 3050.
    QTest::newRow("single file") << "1"
                                 << "2"
                                 << ""
                                 << "3050"
                                 << "2026" << QStringList{"DriverID=IB",      "Database=/db/ZENTARO.GDB",
                                                          "Server=",          "Protocol=TCPIP",
                                                          "User_Name=SYSDBA", "Password=masterkey"}
                                 << "IB:ZENTARO" << true;
    // VT 2 gives a full parameter list but is unsupported, so the test also requires a reason.
    QTest::newRow("oracle") << "2"
                            << "1"
                            << "ora"
                            << ""
                            << "2026"
                            << QStringList{"DriverID=ORA",
                                           "Database=ZEMUDATA",
                                           "Server=ora",
                                           "Protocol=TCPIP",
                                           "User_Name=SYSTEM",
                                           "Password=",
                                           "OracleAdvanced=CURRENT_SCHEMA = MUHASEBE",
                                           "CharacterSet=UTF8"}
                            << "Ora:ZENTARO" << false;
    // Any other kind gives no parameters, no label and no support.
    QTest::newRow("kind 3") << "3"
                            << "1"
                            << ""
                            << ""
                            << "2026" << QStringList{} << "" << false;
}

void TestStartup::parameterSets()
{
    QFETCH(QString, vt);
    QFETCH(QString, vtsm);
    QFETCH(QString, srv);
    QFETCH(QString, port);
    QFETCH(QString, yil);
    QFETCH(QStringList, params);
    QFETCH(QString, label);
    QFETCH(bool, supported);
    // Every row stores YOL as /db, which is why every expected path starts with /db.
    setStore({{"VT", vt}, {"VTSM", vtsm}, {"SRV", srv}, {"PORT", port}, {"YIL", yil}, {"YOL", "/db"}});
    const AppSettings s = AppSettings::read(QStringLiteral("/cwd"), 2026);
    const ConnectionParameters c = ConnectionParameters::build(s, QStringLiteral("ZENTARO"), QStringLiteral("TSNR"));
    QCOMPARE(c.params, params);
    QCOMPARE(c.label, label);
    QCOMPARE(c.supported, supported);
    if (!supported)
        QVERIFY(!c.unsupportedReason.isEmpty());
}

// With no DATA folder the connection fails silently. openSystemSettings is called once with mode
// 1; the stub returns 0, as a cancelled window would, so firstActivation fails and exit is
// permitted.
void TestStartup::failedConnectionOpensSettingsAndCancelEnds()
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path()); // no DATA folder, no database
    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    QList<int> modes;
    logic.openSystemSettings = [&modes](int mode) {
        modes << mode;
        return 0;
    };
    logic.connectDatabase();
    QVERIFY(logic.connectionFailed);
    QVERIFY(messages.shown.isEmpty()); // no message at connect time
    QVERIFY(!logic.firstActivation());
    QCOMPARE(modes, QList<int>{1});
    QVERIFY(logic.exitPermitted);
}

void TestStartup::failedConnectionRepairedBySettingsWindow()
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("elsewhere"));
    QVERIFY(TestDatabase::copyTemplateTo(QDir(folder).filePath(QStringLiteral("TSNR2025.GDB"))));

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    // The stub plays the window: it loads the current settings, points folder and year at the copy
    // elsewhere, saves, and returns the window's result.
    logic.openSystemSettings = [&](int mode) {
        SystemSettingsLogic window(logic.session(), logic.settings());
        window.mode = mode;
        window.activate();
        window.folder = folder;
        window.year = QStringLiteral("2025");
        window.save();
        return window.result;
    };
    logic.connectDatabase();
    // connectionFailed still records the first attempt; the repair shows in the live connection,
    // the working year and the stored YOL and YIL.
    QVERIFY(logic.connectionFailed);
    QVERIFY(logic.firstActivation());
    QVERIFY(logic.dm().connected());
    QCOMPARE(logic.session().workingYear, QStringLiteral("2025"));
    QCOMPARE(storeContents().value("YOL"), folder);
    QCOMPARE(storeContents().value("YIL"), QStringLiteral("2025"));
}

// Three refused saves must each show one message whose start names the case: a folder that does
// not exist, a folder without the year's file, and a bad server address. Each must leave YOL and
// the live connection as they were.
void TestStartup::settingsWindowChecks()
{
    QTemporaryDir dir;
    const QString good = QDir(dir.path()).filePath(QStringLiteral("good"));
    QVERIFY(TestDatabase::copyTemplateTo(QDir(good).filePath(QStringLiteral("TSNR2026.GDB"))));
    QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("empty")));
    setStore({{"YIL", "2026"}, {"YOL", good}, {"SRV", ""}, {"VT", "1"}});

    ScriptedMessages messages;
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    QVERIFY(!logic.connectionFailed);
    const QString connectedTo = logic.dm().location().path;
    SystemSettingsLogic window(logic.session(), logic.settings());

    struct Case {
        QString folder;
        QString server;
        QString message;
    };
    const QList<Case> refusals = {
        {QDir(dir.path()).filePath("missing"), "", "DİKKAT! Veritabanı Yolu Bulunamadı..!"},
        {QDir(dir.path()).filePath("empty"), "", "DİKKAT! Veritabanı Dosyası Bulunamadı..!"},
        {QStringLiteral("/nowhere"), QStringLiteral("127.0.0.1/1"), "Veritabanı Tanımlarında Hata Var"},
    };
    for (const Case& c : refusals) {
        messages.clear();
        // activate reloads the fields from the settings before each case, so the previous case's
        // folder and server do not carry over.
        window.activate();
        window.folder = c.folder;
        window.server = c.server;
        QVERIFY(!window.save());
        QCOMPARE(window.result, 0);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.last().startsWith(c.message), qPrintable(messages.last()));
        // Nothing stored, the connection in use kept.
        QCOMPARE(storeContents().value("YOL"), good);
        QCOMPARE(logic.dm().location().path, connectedTo);
        QVERIFY(logic.dm().connected());
    }

    messages.clear();
    // After the refusals, activate brings back the stored good folder and empty server, so this
    // save succeeds with result 1 and no message.
    window.activate();
    QVERIFY(window.save());
    QCOMPARE(window.result, 1);
    QVERIFY(messages.shown.isEmpty());
}

// The window's text first, then the engine's reason on a line of its own; a wrong password says so
// in Turkish, so that the IT person knows to type it in "Veritabanı Şifresi".
void TestStartup::connectionErrorTexts_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("shown");
    QTest::newRow("server not reachable")
        << "Unable to complete network request to host \"10.0.0.9\"."
        << "Veritabanı Tanımlarında Hata Var\nUnable to complete network request to host \"10.0.0.9\".";
    QTest::newRow("wrong password")
        << "Your user name and password are not defined. Ask your database administrator to set up a Firebird login."
        << "Veritabanı Tanımlarında Hata Var\nVeritabanı şifresi yanlış. Doğru şifreyi \"Veritabanı Şifresi\" alanına "
           "girin.";
}

void TestStartup::connectionErrorTexts()
{
    QFETCH(QString, engine);
    QFETCH(QString, shown);
    // The engine text goes in a DbError with code -902. The unreachable server keeps its reason
    // word for word, while the wrong password's reason is replaced by the Turkish hint.
    QCOMPARE(SystemSettingsLogic::errorMessage(DbError{engine, {}, -902}), shown);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
