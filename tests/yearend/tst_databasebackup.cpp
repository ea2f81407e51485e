// zentaro-cli backup and restore through the engine's backup tool: a restored demo database holds
// the same rows and the same stock as the original, and a restore never overwrites a database
// that is already there unless told to.
#include "cli/clicommands.h"
#include "data/databasebackup.h"
#include "data/datasetgenerator.h"
#include "reports/stockfigures.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTest>

// Every slot works on the one demo database that initTestCase builds under m_dir, so the slots
// read it but never change it.
class TestDatabaseBackup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void restoredCopyHoldsTheSameData();
    void refusals_data();
    void refusals();

private:
    // Holds the original database, the backup file and the restored folder. QTemporaryDir deletes
    // it and everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Set by initTestCase to original/TSNR2026.GDB. The commands are given only the folder and the
    // year 2026, and the restored file is looked up as TSNR2026.GDB, so the file name follows from
    // the year.
    QString m_original;
};

namespace {

// Runs the command line in the same process on two string-backed streams and returns its exit
// code. The texts are copied out only when a pointer is given.
int cli(const QStringList& args, QString* outText = nullptr, QString* errText = nullptr)
{
    QString o, e;
    QTextStream out(&o), err(&e);
    const int code = runCli(args, out, err);
    // QTextStream buffers what it is given, so without these flushes o and e could still miss the
    // last output.
    out.flush();
    err.flush();
    if (outText)
        *outText = o;
    if (errText)
        *errText = e;
    return code;
}

// Rows per user table, and the stock list per unit and code, as comparable texts.
struct Contents {
    QMap<QString, qint64> rows;
    QStringList stock;
};

// Fills contents from the database at path and returns true only when opening and the stock query
// both succeed. error is set in every case and is the text of the last DbError.
bool readContents(const QString& path, Contents* contents, QString* error)
{
    // The connection name comes from the file's folder, so each folder gets its own name:
    // .../original/TSNR2026.GDB gives "contents-original" and .../restored/TSNR2026.GDB gives
    // "contents-restored".
    const QString name = QStringLiteral("contents-") + QFileInfo(path).absolutePath().section(QLatin1Char('/'), -1);
    DbLocation where;
    where.path = path;
    DbError e;
    {
        QSqlDatabase db = openConnection(where, name, &e);
        if (!e) {
            QSqlQuery tables(db);
            // Lists user tables only: a system flag of 0 leaves out the engine's own relations,
            // and a null view BLR leaves out views. TRIM removes the blank padding of the
            // fixed-width name.
            tables.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                       "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
            while (tables.next())
                contents->rows.insert(tables.value(0).toString(), 0);
            // The name is quoted so that COUNT(*) addresses the table exactly as it is stored in
            // RDB$RELATIONS.
            for (auto it = contents->rows.begin(); it != contents->rows.end(); ++it)
                it.value() = scalar(db, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(it.key())).toLongLong();
            QList<StockRow> rows;
            // e now holds the stock query's result, so a failure here makes readContents return
            // false even though the counts were read.
            e = StockFigures(db).stockRows(StockListQuery(), &rows);
            // Each row becomes one '|'-joined text, so comparing two QStringLists compares unit,
            // code and all four figures in order.
            for (const StockRow& r : std::as_const(rows))
                contents->stock << QStringList{r.unit,
                                               r.code,
                                               r.entered.toString(),
                                               r.exited.toString(),
                                               r.custody.toString(),
                                               r.stock.toString()}
                                       .join(QLatin1Char('|'));
        }
    }
    // Runs whether or not opening succeeded, so the connection name is always released.
    closeConnection(name);
    *error = e.text();
    return !e;
}

} // namespace

// Runs once before the slots. It needs the backup tool, copies the template database into
// original/ and fills it with generated demo data.
void TestDatabaseBackup::initTestCase()
{
    TestEnvironment::init();
    // Without the engine's backup tool, neither backup nor restore can run.
    QVERIFY(!DatabaseBackup::toolPath().isEmpty());
    m_original = QDir(m_dir.path()).filePath(QStringLiteral("original/TSNR2026.GDB"));
    QString error;
    QVERIFY(QDir().mkpath(QFileInfo(m_original).absolutePath()));
    QVERIFY2(TestDatabase::copyTemplateTo(m_original, &error), qPrintable(error));
    DbLocation where;
    where.path = m_original;
    DbError e;
    {
        QSqlDatabase db = openConnection(where, QStringLiteral("demo"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        e = DatasetGenerator::generate(db, DatasetGenerator::Options());
    }
    closeConnection(QStringLiteral("demo"));
    // The generator's error is checked only after the connection is closed.
    QVERIFY2(!e, qPrintable(e.text()));
}

void TestDatabaseBackup::restoredCopyHoldsTheSameData()
{
    // The backup goes to the root of m_dir, and the restore goes to a restored/ folder that does
    // not exist yet.
    const QString backup = QDir(m_dir.path()).filePath(QStringLiteral("yedek.fbk"));
    const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("restored"));
    QString out, err;
    QCOMPARE(cli({QStringLiteral("backup"), QStringLiteral("--year"), QStringLiteral("2026"),
                  QStringLiteral("--folder"), QFileInfo(m_original).absolutePath(), QStringLiteral("--to"), backup},
                 &out, &err),
             0);
    // The exit code alone is not trusted: the backup file must exist and hold bytes. err is shown
    // on failure.
    QVERIFY2(QFileInfo(backup).size() > 0, qPrintable(err));

    // The same argument list is used for the first restore, the refused one and the one with
    // --replace.
    const QStringList restore{QStringLiteral("restore"), QStringLiteral("--from"),   backup, QStringLiteral("--year"),
                              QStringLiteral("2026"),    QStringLiteral("--folder"), folder};
    QCOMPARE(cli(restore, &out, &err), 0);

    Contents before, after;
    QString error;
    QVERIFY2(readContents(m_original, &before, &error), qPrintable(error));
    const QString restored = QDir(folder).filePath(QStringLiteral("TSNR2026.GDB"));
    QVERIFY2(readContents(restored, &after, &error), qPrintable(error));
    QCOMPARE(after.rows, before.rows);
    // Without this check, two empty stock lists would compare equal and the test would prove
    // nothing.
    QVERIFY(!before.stock.isEmpty());
    QCOMPARE(after.stock, before.stock);

    // A second restore onto the restored file is refused and leaves it as it was.
    const QDateTime written = QFileInfo(restored).lastModified();
    // Exit code 1 marks a refusal made while running. The refusals slot expects 2 for argument
    // lists that are incomplete or contradictory.
    QCOMPARE(cli(restore, &out, &err), 1);
    QVERIFY2(err.contains(QLatin1String("--replace")), qPrintable(err));
    QCOMPARE(QFileInfo(restored).lastModified(), written);
    DbLocation restoredLocation;
    restoredLocation.path = restored;
    // Called directly with false, the library returns exactly the message existsMessage builds for
    // that location.
    QCOMPARE(DatabaseBackup::restore(backup, restoredLocation, false).error.message,
             DatabaseBackup::existsMessage(restoredLocation));

    // Told to replace, it does.
    QCOMPARE(cli(QStringList(restore) << QStringLiteral("--replace"), &out, &err), 0);
    Contents replaced;
    QVERIFY2(readContents(restored, &replaced, &error), qPrintable(error));
    // After the replacement only the row counts are compared again.
    QCOMPARE(replaced.rows, before.rows);
}

// Each row gives a command line and its exit code: 2 when the arguments are missing or conflict,
// as with --on-server and no --folder; 1 when they are complete but the database or backup file
// does not exist.
void TestDatabaseBackup::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    const QString y = QStringLiteral("--year");
    QTest::newRow("backup without a file") << QStringList{QStringLiteral("backup"), y, QStringLiteral("2026")} << 2;
    QTest::newRow("restore without a year")
        << QStringList{QStringLiteral("restore"), QStringLiteral("--from"), QStringLiteral("x.fbk")} << 2;
    QTest::newRow("backup of a missing database") << QStringList{QStringLiteral("backup"),
                                                                 y,
                                                                 QStringLiteral("2026"),
                                                                 QStringLiteral("--folder"),
                                                                 QStringLiteral("/nonexistent-zentaro"),
                                                                 QStringLiteral("--to"),
                                                                 QStringLiteral("/tmp/x.fbk")}
                                                  << 1;
    QTest::newRow("restore of a missing backup") << QStringList{QStringLiteral("restore"),
                                                                QStringLiteral("--from"),
                                                                QStringLiteral("/nonexistent-zentaro.fbk"),
                                                                y,
                                                                QStringLiteral("2026"),
                                                                QStringLiteral("--folder"),
                                                                QStringLiteral("/nonexistent-zentaro")}
                                                 << 1;
    QTest::newRow("a file on the server of an embedded database")
        << QStringList{QStringLiteral("backup"), y,
                       QStringLiteral("2026"),   QStringLiteral("--to"),
                       QStringLiteral("x.fbk"),  QStringLiteral("--on-server")}
        << 2;
}

void TestDatabaseBackup::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // Only the exit code is checked; the printed texts are not captured.
    QCOMPARE(cli(args), exitCode);
}

// Runs without a GUI, since the test uses no widgets.
QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
