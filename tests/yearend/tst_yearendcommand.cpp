// zentaro-cli year-end: the carry-forward headless, the next year's database made when missing,
// the proof printed, and every refusal a non-zero exit.
#include "cli/clicommands.h"
#include "reports/stockfixture.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestYearEndCommand : public QObject {
    Q_OBJECT

private slots:
    void carriesOnceAndRefusesASecondRun()
    {
        QTemporaryDir dir;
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
            QCOMPARE(runCli(args, out, err), 0);
        }
        QVERIFY2(errText.isEmpty(), qPrintable(errText));
        QVERIFY(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("TSNR2027.GDB"))));
        QVERIFY2(outText.contains(QStringLiteral("2027 Devir işlemleri Yapıldı..")), qPrintable(outText));
        QVERIFY2(outText.contains(QStringLiteral("closing = opening: 2 groups compared, 0 differences")),
                 qPrintable(outText));

        outText.clear();
        {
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
        QCOMPARE(runCli(args, out, err), exitCode);
    }
};

QTEST_GUILESS_MAIN(TestYearEndCommand)
#include "tst_yearendcommand.moc"
