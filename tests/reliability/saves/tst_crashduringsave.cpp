// A workstation killed in the middle of its saves (a power cut, a killed program): whatever it was
// writing, the books it leaves behind are whole and every document it committed is there. The
// same for the year-end carry-forward: the next year holds none of it or all of it, and a run
// after the kill completes.
#include "bookscheck.h"
#include "data/databasecreator.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"
#include "yearend/openingbalancecheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

const QString kKinds = QStringLiteral("G,C,K,B,Z,R,G,Z");
const QString kNextFile = QStringLiteral("TSNR2027.GDB");

quint32 runSeed()
{
    const quint32 seed = qEnvironmentVariableIsSet("ZENTARO_SEED") ? qEnvironmentVariable("ZENTARO_SEED").toUInt()
                                                                   : QRandomGenerator::global()->generate();
    qInfo("seed %u (ZENTARO_SEED=%u repeats this run)", seed, seed);
    return seed;
}

int count(QSqlDatabase db, const char* sql, QStringList* found)
{
    DbError e;
    const int n = Query::scalar(db, QString::fromUtf8(sql), {}, &e).toInt();
    if (e)
        *found << QString::fromUtf8(sql) + QStringLiteral(": ") + e.text();
    return n;
}

// What a carry-forward of 2026 into 2027 may have left in the folder: no 2027 database, or one
// that opens as a whole empty database holding none of the carry-forward or all of it, its
// generators ahead of every key it holds. carried: the carry-forward is there.
QStringList nextYearState(const QString& folder, bool* carried)
{
    *carried = false;
    const QString nextPath = QDir(folder).filePath(kNextFile);
    if (!QFile::exists(nextPath))
        return {};
    QStringList found;
    DbLocation current, next;
    current.path = QDir(folder).filePath(DatabaseCreator::fileName(QStringLiteral("2026")));
    next.path = nextPath;
    {
        DbError e;
        QSqlDatabase cur = openConnection(current, QStringLiteral("state-current"), &e);
        QSqlDatabase nxt = e ? QSqlDatabase() : openConnection(next, QStringLiteral("state-next"), &e);
        if (e)
            return {QStringLiteral("open: ") + e.text()};
        if (Query::scalar(nxt, QStringLiteral("SELECT FIRST 1 VER FROM TANIM"), {}, &e).toString().trimmed().isEmpty())
            found << QStringLiteral("%1 is there but is no whole database %2").arg(kNextFile, e.text());
        const int slips = count(nxt, "SELECT COUNT(*) FROM TISLEM", &found);
        const int custody = count(nxt, "SELECT COUNT(*) FROM ZIMMET", &found);
        const int archive = count(nxt, "SELECT COUNT(*) FROM EKAYDUS", &found);
        *carried = slips + custody + archive > 0;
        if (*carried) {
            OpeningBalanceCheck::Result proof;
            if (DbError pe = OpeningBalanceCheck::run(cur, nxt, QStringLiteral("2027"), &proof))
                found << pe.text();
            for (const OpeningBalanceCheck::Difference& d : std::as_const(proof.differences))
                found << QStringLiteral("closing differs from opening: ") + d.text();
            if (proof.groups == 0)
                found << QStringLiteral("no stock group carried");
            const std::pair<const char*, const char*> same[] = {
                {"SELECT COUNT(*) FROM ZIMMET", "SELECT COUNT(*) FROM ZIMMET"},
                {"SELECT COUNT(*) FROM ZIMHAR", "SELECT COUNT(*) FROM ZIMHAR"},
                {"SELECT COUNT(*) FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR IN ('K', 'B')",
                 "SELECT COUNT(*) FROM EKAYDUS"}};
            for (const auto& [closing, opening] : same) {
                const int was = count(cur, closing, &found);
                const int is = count(nxt, opening, &found);
                if (was != is)
                    found << QStringLiteral("%1: %2 in 2026, %3 carried")
                                 .arg(QString::fromUtf8(opening))
                                 .arg(was)
                                 .arg(is);
            }
        }
        for (const BookRules::Rule& rule : BookRules::rules()) {
            if (QByteArray(rule.name) != "generator behind what it numbered")
                continue;
            DbError e;
            // Document numbers start again in the new year; carried custody documents keep theirs.
            for (const QString& generator : BookRules::breaking(nxt, rule, &e))
                if (generator != QLatin1String("GEN_ZFISNO"))
                    found << QStringLiteral("2027 %1 behind").arg(generator);
            if (e)
                found << e.text();
        }
    }
    closeConnection(QStringLiteral("state-current"));
    closeConnection(QStringLiteral("state-next"));
    return found;
}

struct CliRun {
    bool finished = false;
    int exitCode = -1;
    qint64 ms = 0;
    QString output;
};

// zentaro-cli year-end --year 2026 over the folder; killed after killAfter ms unless it ended.
//
// A run to be killed keeps the engine's lock files in a folder of its own: killed while it held
// one of the engine's shared mutexes (as when it attaches a database), it would otherwise leave
// every later database open on the machine waiting for ever. Nothing else has the files open
// while it runs.
CliRun yearEnd(const QString& folder, int killAfter = -1)
{
    QProcess cli;
    QTemporaryDir lockFolder;
    if (killAfter >= 0) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder.path());
        cli.setProcessEnvironment(environment);
    }
    QElapsedTimer clock;
    clock.start();
    cli.start(QStringLiteral(ZENTARO_CLI), {QStringLiteral("year-end"), QStringLiteral("--year"),
                                            QStringLiteral("2026"), QStringLiteral("--folder"), folder});
    CliRun run;
    run.finished = cli.waitForFinished(killAfter < 0 ? 600000 : killAfter);
    if (!run.finished) {
        cli.kill();
        cli.waitForFinished(60000);
    }
    run.ms = clock.elapsed();
    run.exitCode = run.finished && cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    run.output = QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
    return run;
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({kNextFile + QStringLiteral(".*")}, QDir::Files);
}

} // namespace

class TestCrashDuringSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void killedWorkstationLeavesTheBooksWhole();
    void killedYearEndLeavesNoCarryForwardOrAWholeOne();
};

void TestCrashDuringSave::killedWorkstationLeavesTheBooksWhole()
{
    const int kills = qEnvironmentVariableIsSet("ZENTARO_SOAK") ? 20 : 3;
    QRandomGenerator random(runSeed());

    TestDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error()));
    seedSlipReferences(database.db());
    database.close();

    int documents = 0;
    QStringList found;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(ZENTARO_SAVER),
                    {QStringLiteral("-"), database.path(), QStringLiteral("SYSDBA"), QStringLiteral("2026"),
                     QStringLiteral("1000000"), kKinds, QString::number(random.generate())});
        QVERIFY2(saver.waitForReadyRead(60000), qPrintable(saver.readAllStandardError()));
        QCOMPARE(saver.readLine().trimmed(), QByteArray("ready"));
        saver.write("go\n");
        QVERIFY(saver.waitForBytesWritten(10000));
        const int after = 300 + int(random.bounded(2700));
        QVERIFY2(!saver.waitForFinished(after), qPrintable(saver.readAllStandardError()));
        saver.kill();
        QVERIFY(saver.waitForFinished(60000));
        const QByteArray errors = saver.readAllStandardError();
        const QList<std::pair<QChar, int>> saved = BooksCheck::committed(saver.readAllStandardOutput());
        documents += int(saved.size());

        QStringList broken;
        {
            QSqlDatabase db = database.db();
            broken = BooksCheck::failures(db) + BooksCheck::lost(db, saved);
        }
        database.close();
        QMap<QChar, int> perKind;
        for (const auto& document : saved)
            ++perKind[document.first];
        QString kinds;
        for (auto it = perKind.cbegin(); it != perKind.cend(); ++it)
            kinds += QStringLiteral(" %1 %2").arg(it.key()).arg(it.value());
        qInfo("kill %d after %d ms: %d documents committed (%s )%s", kill + 1, after, int(saved.size()),
              qPrintable(kinds),
              errors.isEmpty() ? "" : qPrintable(QStringLiteral("; saver said: ") + QString::fromUtf8(errors)));
        for (const QString& b : broken)
            found << QStringLiteral("kill %1: %2").arg(kill + 1).arg(b);
        if (!broken.isEmpty())
            break; // the next kills would report the same damage again
    }
    qInfo("%d kills, %d documents committed, %d failures", kills, documents, int(found.size()));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QVERIFY(documents > 0);
}

void TestCrashDuringSave::killedYearEndLeavesNoCarryForwardOrAWholeOne()
{
    const bool soak = qEnvironmentVariableIsSet("ZENTARO_SOAK");
    const int kills = soak ? 20 : 3;
    QRandomGenerator random(runSeed());

    // A year of every kind of document, saved whole.
    TestDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error()));
    seedSlipReferences(database.db());
    database.close();
    {
        QProcess saver;
        saver.start(QStringLiteral(ZENTARO_SAVER),
                    {QStringLiteral("-"), database.path(), QStringLiteral("SYSDBA"), QStringLiteral("2026"),
                     QString::number(soak ? 240 : 48), kKinds, QString::number(random.generate())});
        QVERIFY2(saver.waitForReadyRead(60000), qPrintable(saver.readAllStandardError()));
        saver.write("go\n");
        QVERIFY(saver.waitForFinished(600000));
        QVERIFY2(saver.exitCode() == 0, saver.readAllStandardError().constData());
    }
    const QString folder = database.folder();
    const QString nextPath = QDir(folder).filePath(kNextFile);

    // How long a whole run takes, with the next year's database to be made and with an empty one
    // there: the kills fall anywhere inside.
    auto prepare = [&](bool makeNext) -> QString {
        QFile::remove(nextPath);
        if (!makeNext)
            return {};
        DatabaseCreator::Options o;
        o.year = QStringLiteral("2027");
        o.folder = folder;
        return DatabaseCreator::create(o).text();
    };
    qint64 whole[2] = {0, 0};
    for (int makeNext = 0; makeNext < 2; ++makeNext) {
        const QString made = prepare(makeNext);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const CliRun run = yearEnd(folder);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        whole[makeNext] = run.ms;
        bool carried = false;
        const QStringList state = nextYearState(folder, &carried);
        QVERIFY2(state.isEmpty() && carried, qPrintable(state.join(QLatin1Char('\n'))));
    }

    QStringList found;
    int none = 0, complete = 0;
    for (int kill = 0; kill < kills && found.isEmpty(); ++kill) {
        const bool makeNext = kill % 2 == 1;
        const QString made = prepare(makeNext);
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const int after = int(random.bounded(quint32(whole[makeNext] + 1)));
        const CliRun killed = yearEnd(folder, after);
        bool carried = false;
        QStringList broken = nextYearState(folder, &carried);
        (carried ? complete : none) += 1;
        const QStringList left = leftovers(folder);

        // The run after the kill: done now, or refused because the killed one had finished.
        const CliRun again = yearEnd(folder);
        const bool refused = again.output.contains(QStringLiteral("Devir İşlemi Daha Önce Yapılmış"));
        if (carried ? !refused || again.exitCode != 1 : again.exitCode != 0)
            broken << QStringLiteral("the run after the kill (exit %1):\n%2").arg(again.exitCode).arg(again.output);
        bool carriedAfter = false;
        broken << nextYearState(folder, &carriedAfter);
        if (!carriedAfter)
            broken << QStringLiteral("no carry-forward after the run that followed the kill");
        if (!leftovers(folder).isEmpty())
            broken << QStringLiteral("left in the folder: ") + leftovers(folder).join(QLatin1Char(' '));
        qInfo("year-end kill %d after %d ms of a %lld ms run (%s): %s%s%s; the run after it %s", kill + 1, after,
              whole[makeNext], makeNext ? "empty 2027 there" : "2027 to be made",
              killed.finished ? "it had ended, " : "", carried ? "whole carry-forward" : "no carry-forward",
              left.isEmpty() ? "" : qPrintable(QStringLiteral(" and ") + left.join(QLatin1Char(' '))),
              refused ? "refused as done" : "carried");
        for (const QString& b : std::as_const(broken))
            found << QStringLiteral("year-end kill %1: %2").arg(kill + 1).arg(b);
    }
    qInfo("%d year-end kills: %d left no carry-forward, %d a whole one; %d failures", kills, none, complete,
          int(found.size()));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestCrashDuringSave)
#include "tst_crashduringsave.moc"
