// Two workstations on one server database saving documents of every kind at the same time: entry
// and exit slips, write-offs, transfers with their mirrors, custody of items both may pick, and
// releases. No number is given twice, no committed document is lost, no item is handed out
// twice, and a lock conflict is never the end of a save.
#include "bookscheck.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

class TestEveryKindOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void twoWorkstationsSavingEveryKind();
};

void TestEveryKindOnServer::twoWorkstationsSavingEveryKind()
{
    const int perProcess = qEnvironmentVariableIsSet("ZENTARO_SOAK") ? 500 : 30;
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));

    // Each takes the kinds in another order, so that every kind meets every other.
    const QString kinds[2] = {QStringLiteral("G,Z,K,B,Z,R,C,G"), QStringLiteral("G,B,Z,K,R,Z,G,C")};
    QProcess processes[2];
    for (int i = 0; i < 2; ++i) {
        processes[i].setProcessEnvironment(server.workstationEnvironment());
        processes[i].start(QStringLiteral(ZENTARO_SAVER),
                           {QStringLiteral("127.0.0.1:3050"), server.location.path, server.location.user, server.year,
                            QString::number(perProcess), kinds[i], QString::number(seed + i)});
    }
    for (QProcess& p : processes) {
        QVERIFY2(p.waitForReadyRead(60000), qPrintable(p.readAllStandardError()));
        QCOMPARE(p.readLine().trimmed(), QByteArray("ready"));
    }
    for (QProcess& p : processes) {
        p.write("go\n");
        QVERIFY(p.waitForBytesWritten(60000));
    }
    QList<std::pair<QChar, int>> saved;
    QByteArray outputs;
    int refused = 0;
    int retries = 0;
    for (QProcess& p : processes) {
        QVERIFY(p.waitForFinished(3000000));
        const QByteArray errors = p.readAllStandardError();
        const QByteArray output = p.readAllStandardOutput();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, errors.constData());
        saved << BooksCheck::committed(output);
        outputs += output + '\n';
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("saved (\\d+) refused (\\d+) retries (\\d+) failed 0"))
                .match(QString::fromUtf8(output));
        QVERIFY2(m.hasMatch(), output.right(200).constData());
        refused += m.captured(2).toInt();
        retries += m.captured(3).toInt();
    }

    QStringList found;
    QStringList figures;
    {
        DbError e;
        QSqlDatabase db = openConnection(server.location, QStringLiteral("check"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        found = BooksCheck::failures(db) + BooksCheck::lost(db, saved);
        QStringList ignored;
        for (const auto& [name, count] : BooksCheck::counts(db, &ignored))
            if (!name.startsWith(QLatin1String("GEN_")))
                figures << QStringLiteral("%1: %2").arg(name).arg(count);
    }
    closeConnection(QStringLiteral("check"));
    qInfo("documents by kind: %s; refused by kind: %s; retried by kind: %s",
          qPrintable(BooksCheck::perKind(outputs, "ok")), qPrintable(BooksCheck::perKind(outputs, "no")),
          qPrintable(BooksCheck::perKind(outputs, "again")));
    qInfo("%s", qPrintable(figures.join(QStringLiteral("; "))));
    qInfo("%d documents saved by 2 workstations, %d refusals (item or stock gone), %d lock conflicts or busy items "
          "retried, %d failures",
          int(saved.size()), refused, retries, int(found.size()));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    QVERIFY(saved.size() >= perProcess);
}

QTEST_GUILESS_MAIN(TestEveryKindOnServer)
#include "tst_everykindonserver.moc"
