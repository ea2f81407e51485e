// A workstation killed in the middle of its saves (a power cut, a killed program): whatever it was
// writing, the books it leaves behind are whole and every document it committed is there.
#include "bookscheck.h"
#include "slips/slipfixture.h"
#include "support/testenvironment.h"

#include <QProcess>
#include <QRandomGenerator>

namespace {

const QString kKinds = QStringLiteral("G,C,K,B,Z,R,G,Z");

} // namespace

class TestCrashDuringSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void killedWorkstationLeavesTheBooksWhole();
};

void TestCrashDuringSave::killedWorkstationLeavesTheBooksWhole()
{
    const int kills = qEnvironmentVariableIsSet("ZENTARO_SOAK") ? 20 : 3;
    const quint32 seed = qEnvironmentVariableIsSet("ZENTARO_SEED") ? qEnvironmentVariable("ZENTARO_SEED").toUInt()
                                                                   : QRandomGenerator::global()->generate();
    qInfo("seed %u (ZENTARO_SEED=%u repeats this run)", seed, seed);
    QRandomGenerator random(seed);

    TestDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error()));
    seedSlipReferences(database.db());
    database.close();

    int documents = 0;
    QStringList found;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(ZENTARO_SAVER),
                    {QStringLiteral("-"), database.path(), QStringLiteral("masterkey"), QStringLiteral("2026"),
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

QTEST_GUILESS_MAIN(TestCrashDuringSave)
#include "tst_crashduringsave.moc"
