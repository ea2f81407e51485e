// The version check and the upgrade steps, on databases made old by altering a fresh one.
#include "app/mainwindowlogic.h"
#include "data/schemaupgrade.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QSettings>
#include <QTest>
#include <memory>

namespace {

// Counts the rows in Firebird's RDB$RELATION_FIELDS catalog that match the table and column names,
// passed as bound parameters, and reports true when there is at least one.
bool hasColumn(QSqlDatabase db, const QString& table, const QString& column)
{
    return Query::scalar(db,
                         QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                        "AND RDB$FIELD_NAME = ?"),
                         {table, column})
               .toInt() > 0;
}

} // namespace

// Each data-driven slot is paired with its _data slot, which supplies one row per case.
class TestSchemaUpgrade : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }

    void versionNumbers_data();
    void versionNumbers();
    void decisions_data();
    void decisions();
    void refusals_data();
    void refusals();
    void from19001OverTwoStarts();
    void failingMainGroupRollsBack();
    void writeOffsBecomeK();

private:
    // One program start on the database: settings row, version check. Returns the go-on result.
    bool start(TestDatabase& db, ScriptedMessages& messages, QString* version = nullptr);
};

// Plays one program start: it rewrites the settings store, connects through MainWindowLogic and
// runs firstActivation, whose result is returned. An upgrade run makes this false, so one start
// performs one upgrade step.
bool TestSchemaUpgrade::start(TestDatabase& db, ScriptedMessages& messages, QString* version)
{
    {
        // The store lives only inside this block, so it is destroyed and its values are written
        // before MainWindowLogic reads the settings.
        std::unique_ptr<QSettings> store(AppSettings::openStore());
        store->clear();
        store->setValue(QStringLiteral("YIL"), QStringLiteral("2026"));
        store->setValue(QStringLiteral("YOL"), db.folder());
    }
    MainWindowLogic logic(messages);
    logic.connectDatabase();
    // A failed connection is only logged, and the test then fails through the returned result or
    // the shown messages.
    if (logic.connectionFailed)
        qWarning("%s", qPrintable(logic.lastConnectionError));
    const bool goOn = logic.firstActivation();
    // VER is read after firstActivation, so it holds the version any upgrade step wrote.
    if (version)
        *version = Query::scalar(logic.dm().mainConnection(), QStringLiteral("SELECT VER FROM TANIM")).toString();
    return goOn;
}

// The dotted text "25.001" gives 25 × 1000 + 1 = 25001, text without a dot is read as the number
// itself, and empty text counts as 8001.
void TestSchemaUpgrade::versionNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("current") << "25.001" << 25001;
    QTest::newRow("old") << "11.002" << 11002;
    QTest::newRow("empty") << "" << 8001;
    QTest::newRow("no dot") << "25001" << 25001;
}

void TestSchemaUpgrade::versionNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(SchemaUpgrade::versionNumber(text), number);
}

// An Upgrade decision names the one step to run next, and the other actions carry an empty step:
// 14001 up to 19000 are too old, 25001 goes on and 25002 is too new.
void TestSchemaUpgrade::decisions_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("step");
    using A = SchemaUpgrade::Action;
    QTest::newRow("8001") << 8001 << int(A::Upgrade) << "VER11002";
    QTest::newRow("11002") << 11002 << int(A::Upgrade) << "VER14001";
    QTest::newRow("14001") << 14001 << int(A::TooOld) << "";
    QTest::newRow("19000") << 19000 << int(A::TooOld) << "";
    QTest::newRow("19001") << 19001 << int(A::Upgrade) << "VER19002";
    QTest::newRow("19002") << 19002 << int(A::Upgrade) << "VER25001";
    QTest::newRow("25001") << 25001 << int(A::GoOn) << "";
    QTest::newRow("25002") << 25002 << int(A::TooNew) << "";
}

void TestSchemaUpgrade::decisions()
{
    QFETCH(int, version);
    QFETCH(int, action);
    QFETCH(QString, step);
    const SchemaUpgrade::Decision d = SchemaUpgrade::decide(version);
    // The action is compared as an int because the data rows store the enum that way.
    QCOMPARE(int(d.action), action);
    QCOMPARE(d.step, step);
}

// An empty message means the start goes on and shows nothing. The dotless "25001" is read as
// 25001, so it counts as current.
void TestSchemaUpgrade::refusals_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("message");
    QTest::newRow("14.001") << "14.001"
                            << QStringLiteral("DİKKAT! Veritabanı Versiyonu Eski Olduğundan Çalışamazsınız..");
    QTest::newRow("25.002") << "25.002" << QStringLiteral("DİKKAT! Program Versiyonu Eski Olduğundan Çalışamazsınız..");
    QTest::newRow("no dot goes on") << "25001"
                                    << "";
}

void TestSchemaUpgrade::refusals()
{
    QFETCH(QString, version);
    QFETCH(QString, message);
    TestDatabase db;
    // The version is written as text, and the test connection is closed so that start opens the
    // file itself.
    QVERIFY(!Query::run(db.db(), QStringLiteral("UPDATE TANIM SET VER = ?"), {version}));
    db.close();
    ScriptedMessages messages;
    const bool goOn = start(db, messages);
    QCOMPARE(goOn, message.isEmpty());
    QCOMPARE(messages.shown, message.isEmpty() ? QStringList{} : QStringList{message});
}

void TestSchemaUpgrade::from19001OverTwoStarts()
{
    TestDatabase db;
    {
        QSqlDatabase c = db.db();
        for (const char* sql :
             {"ALTER TABLE TANIM DROP BFISNODUR", "ALTER TABLE TASHAR DROP KISAAD", "ALTER TABLE TASHAR DROP ARTIS",
              "ALTER TABLE EKAYDUS DROP TUR", "ALTER TABLE EKAYDUS DROP ARTIS"})
            QVERIFY(!Query::run(c, QString::fromLatin1(sql)));
        QVERIFY(!Query::run(c, QStringLiteral("UPDATE TANIM SET VER = '19.001'")));
        // The handle is released before close so that no copy of the connection is left in use.
        c = QSqlDatabase();
        db.close();
    }
    ScriptedMessages messages;
    QString version;
    QVERIFY(!start(db, messages, &version));
    QCOMPARE(messages.shown, QStringList{"19.002 Güncellemeleri Başarıyla Yapıldı."});
    QCOMPARE(version, QStringLiteral("19.002"));

    messages.clear();
    QVERIFY(!start(db, messages, &version));
    QCOMPARE(messages.shown, QStringList{"25.001 Güncellemeleri Başarıyla Yapıldı."});
    QCOMPARE(version, QStringLiteral("25.001"));

    messages.clear();
    QVERIFY(start(db, messages, &version));
    QVERIFY(messages.shown.isEmpty());

    // A separate connection checks the result, apart from the one that start used.
    QSqlDatabase c = db.openExtra(QStringLiteral("check"));
    for (const auto& [table, column] : {std::pair{"TANIM", "BFISNODUR"},
                                        {"TASHAR", "KISAAD"},
                                        {"TASHAR", "ARTIS"},
                                        {"EKAYDUS", "TUR"},
                                        {"EKAYDUS", "ARTIS"}})
        QVERIFY2(hasColumn(c, QString::fromLatin1(table), QString::fromLatin1(column)), column);
    // SICIL's position shows the upgrade left TASHAR's columns in a fixed order.
    QCOMPARE(Query::scalar(c, QStringLiteral("SELECT RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS "
                                             "WHERE RDB$RELATION_NAME = 'TASHAR' AND RDB$FIELD_NAME = 'SICIL'"))
                 .toInt(),
             8); // zero-based: the ninth column
}

// With YMAKT dropped and VER set to 10.001, the decision is VER11002. That step adds YMAKT and
// then fails on TEKLIF.YM, so the whole group is undone. VER stays 10.001, the failure message is
// shown and start returns false.
void TestSchemaUpgrade::failingMainGroupRollsBack()
{
    // Version 10: VER11002 adds TEKLIF.YM, which this database already has.
    TestDatabase db;
    QVERIFY(!Query::run(db.db(), QStringLiteral("UPDATE TANIM SET VER = '10.001'")));
    QVERIFY(!Query::run(db.db(), QStringLiteral("ALTER TABLE TANIM DROP YMAKT")));
    db.close();
    ScriptedMessages messages;
    QString version;
    QVERIFY(!start(db, messages, &version));
    QCOMPARE(messages.shown, QStringList{QStringLiteral("DİKKAT! Hata oluştuğundan Güncelleme işlemi Yapılamadı.")});
    QCOMPARE(version, QStringLiteral("10.001"));
    // The statement before the failing one was rolled back with it.
    QVERIFY(!hasColumn(db.openExtra(QStringLiteral("check")), QStringLiteral("TANIM"), QStringLiteral("YMAKT")));
}

// At 19.002 the next step is VER25001. Two TISLEM rows of type 'Ç' are inserted and only KAYNO 2
// has a DUSUM row, so only that row is turned into 'K' by the upgrade.
void TestSchemaUpgrade::writeOffsBecomeK()
{
    TestDatabase db;
    {
        QSqlDatabase c = db.db();
        QVERIFY(!Query::run(c, QStringLiteral("ALTER TABLE TASHAR DROP ARTIS")));
        QVERIFY(!Query::run(c, QStringLiteral("ALTER TABLE EKAYDUS DROP TUR")));
        QVERIFY(!Query::run(c, QStringLiteral("ALTER TABLE EKAYDUS DROP ARTIS")));
        QVERIFY(!Query::run(c, QStringLiteral("UPDATE TANIM SET VER = '19.002'")));
        // k serves as both KAYNO and FISNO, so the rows are 1/1 and 2/2.
        for (int k : {1, 2})
            QVERIFY(
                !Query::run(c, QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR) VALUES (?, ?, 'Ç')"), {k, k}));
        QVERIFY(!Query::run(c, QStringLiteral("INSERT INTO DUSUM (KAYNO) VALUES (2)")));
        c = QSqlDatabase();
        db.close();
    }
    ScriptedMessages messages;
    QVERIFY(!start(db, messages));
    QSqlDatabase c = db.openExtra(QStringLiteral("check"));
    QCOMPARE(Query::scalar(c, QStringLiteral("SELECT TUR FROM TISLEM WHERE KAYNO = 1")).toString(),
             QStringLiteral("Ç"));
    QCOMPARE(Query::scalar(c, QStringLiteral("SELECT TUR FROM TISLEM WHERE KAYNO = 2")).toString(),
             QStringLiteral("K"));
}

QTEST_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
