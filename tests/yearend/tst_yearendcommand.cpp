// zentaro-cli year-end: the carry-forward headless, the next year's database made when missing,
// the proof printed, and every refusal a non-zero exit.
#include "app/mainwindowlogic.h"
#include "cli/clicommands.h"
#include "platform/ui/messages.h"
#include "reports/stockfixture.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <memory>

namespace {

// A 2026 database in the folder, filled by the function.
bool makeYear(const QString& folder, const std::function<void(StockFixture&)>& fill)
{
    // The file is named for 2026 because yearEnd asks for year 2026 and looks for its database in
    // this folder.
    const QString path = QDir(folder).filePath(QStringLiteral("TSNR2026.GDB"));
    QString error;
    if (!TestDatabase::copyTemplateTo(path, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    bool ok = false;
    {
        DbLocation location;
        location.path = path;
        DbError e;
        QSqlDatabase db = openConnection(location, QStringLiteral("fill"), &e);
        if (!e) {
            StockFixture fx(db);
            // fill runs even when the unit could not be made, but ok then stays false.
            ok = fx.unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER"));
            fill(fx);
            // Any error the fixture recorded while filling makes the whole setup fail.
            ok = ok && fx.error.isEmpty();
        }
    }
    closeConnection(QStringLiteral("fill"));
    return ok;
}

// Runs year-end for 2026 on the folder and returns the exit code; outText receives standard output
// followed by the error text.
int yearEnd(const QString& folder, QString* outText)
{
    const QStringList args{QStringLiteral("year-end"), QStringLiteral("--year"), QStringLiteral("2026"),
                           QStringLiteral("--folder"), folder};
    QString errText;
    QTextStream out(outText), err(&errText);
    const int code = runCli(args, out, err);
    // Output is flushed before the error text is appended, so the buffered standard output comes
    // first in outText.
    out.flush();
    *outText += errText;
    return code;
}

} // namespace

class TestYearEndCommand : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }

    // Only durables carried: the next year holds carried-over slips dated in earlier years and no
    // slip of its own. It opens as the working year through the program's start, and a second
    // year-end finds the first one instead of another year's books.
    void nextYearOfCarriedDurablesOpens()
    {
        QTemporaryDir dir;
        // Registry 1001 is moved with kind D on 4 May 2023 and registry 1002 with kind G and no
        // date given.
        QVERIFY(makeYear(dir.path(), [](StockFixture& fx) {
            StockFixture::Line desk{QStringLiteral("255.01.01.01.01"), 2, 100};
            desk.registry = 1001;
            fx.move(QStringLiteral("D"), QStringLiteral("B01"), desk, QDate(2023, 5, 4));
            desk.registry = 1002;
            fx.move(QStringLiteral("G"), QStringLiteral("B01"), desk);
        }));
        QString out;
        QCOMPARE(yearEnd(dir.path(), &out), 0);

        {
            // The store is destroyed at the end of the block, which writes YIL and YOL out before
            // the start logic reads them, so the program starts in 2027 in this folder.
            std::unique_ptr<QSettings> store(AppSettings::openStore());
            store->clear();
            store->setValue(QStringLiteral("YIL"), QStringLiteral("2027"));
            store->setValue(QStringLiteral("YOL"), dir.path());
        }
        ScriptedMessages messages;
        {
            // Scoped so the start logic is destroyed before the second year-end run.
            MainWindowLogic start(messages);
            start.connectDatabase();
            QVERIFY2(!start.connectionFailed, qPrintable(start.lastConnectionError));
            QVERIFY(start.firstActivation());
            QCOMPARE(start.session().workingYear, QStringLiteral("2027"));
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('|'))));

        out.clear();
        // Exit code 1 with the already-carried notice for 2027 shows the second run found the
        // first run's 2027 database.
        QCOMPARE(yearEnd(dir.path(), &out), 1);
        QVERIFY2(out.contains(QStringLiteral("DİKKAT! 2027 Veritabanına Devir İşlemi Daha Önce Yapılmış.")),
                 qPrintable(out));
    }

    void carriesOnceAndRefusesASecondRun()
    {
        QTemporaryDir dir;
        // The same setup as makeYear, done inline so each step can fail the test with its own
        // message.
        const QString current = QDir(dir.path()).filePath(QStringLiteral("TSNR2026.GDB"));
        QString error;
        QVERIFY2(TestDatabase::copyTemplateTo(current, &error), qPrintable(error));
        {
            DbLocation location;
            location.path = current;
            DbError e;
            QSqlDatabase db = openConnection(location, QStringLiteral("fill"), &e);
            QVERIFY2(!e, qPrintable(e.text()));
            StockFixture fx(db);
            QVERIFY(fx.unit(QStringLiteral("B01"), QStringLiteral("MALİ HİZMETLER")));
            // One consumable group (10 at 5) and one durable group (2 desks at 100), which gives
            // the "2 groups compared" in the proof.
            fx.move(QStringLiteral("G"), QStringLiteral("B01"),
                    StockFixture::Line{QStringLiteral("150.01.01.01"), 10, 5});
            StockFixture::Line desk{QStringLiteral("255.01.01.01.01"), 2, 100};
            desk.registry = 1001;
            fx.move(QStringLiteral("G"), QStringLiteral("B01"), desk);
            QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
        }
        closeConnection(QStringLiteral("fill"));

        const QStringList args{QStringLiteral("year-end"), QStringLiteral("--year"), QStringLiteral("2026"),
                               QStringLiteral("--folder"), dir.path()};
        QString outText, errText;
        {
            QTextStream out(&outText), err(&errText);
            // The streams are destroyed at the end of the block, which flushes them into the
            // strings before they are checked.
            QCOMPARE(runCli(args, out, err), 0);
        }
        QVERIFY2(errText.isEmpty(), qPrintable(errText));
        QVERIFY(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("TSNR2027.GDB"))));
        QVERIFY2(outText.contains(QStringLiteral("2027 Devir işlemleri Yapıldı..")), qPrintable(outText));
        QVERIFY2(outText.contains(QStringLiteral("closing = opening: 2 groups compared, 0 differences")),
                 qPrintable(outText));

        outText.clear();
        {
            // errText is not cleared; only the exit code and standard output are checked for the
            // second run.
            QTextStream out(&outText), err(&errText);
            QCOMPARE(runCli(args, out, err), 1);
        }
        QVERIFY2(outText.contains(QStringLiteral("DİKKAT! 2027 Veritabanına Devir İşlemi Daha Önce Yapılmış.")),
                 qPrintable(outText));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Exit code 2 for arguments missing or malformed (a two-digit year), 1 when the arguments
        // parse but the working year's database is not there.
        QTest::newRow("no year") << QStringList{QStringLiteral("year-end")} << 2;
        QTest::newRow("bad year") << QStringList{QStringLiteral("year-end"), QStringLiteral("--year"),
                                                 QStringLiteral("26")}
                                  << 2;
        QTest::newRow("no working year's database")
            << QStringList{QStringLiteral("year-end"), QStringLiteral("--year"), QStringLiteral("2026"),
                           QStringLiteral("--folder"), QStringLiteral("/nonexistent-zentaro")}
            << 1;
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // Each case is checked by its exit code alone.
        QCOMPARE(runCli(args, out, err), exitCode);
    }
};

QTEST_GUILESS_MAIN(TestYearEndCommand)
#include "tst_yearendcommand.moc"
