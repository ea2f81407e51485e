// The release windows without their widgets: the durable list with rows removed before saving,
// the question, the officer, reopening a release, the vehicle release and printing.
#include "custody/custodyreleaselogic.h"
#include "custodyfixture.h"
#include "platform/report/reportoutput.h"

class TestCustodyReleaseLogic : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Closing after each test lets the next init open fresh data, so releases made by one test
    // never reach another.
    void cleanup() { f.close(); }

    void partialReleaseAsksAndMovesTheListedRows();
    void officerIsRequired_data();
    void officerIsRequired();
    void reopenedReleaseShowsKeptNumbersAndChangesOnlyItsHeader();
    void emptiedListReleasesNothing();
    void printingSavesNothing();

private:
    CustodyDocument doc;
    CustodyDocument car;
    CustodyFixture f;
};

void TestCustodyReleaseLogic::init()
{
    // If opening fails, the test is already marked failed, and the moves and assignments are
    // skipped.
    f.open();
    if (QTest::currentTestFailed())
        return;
    // One entry each for carpet 21, carpet 22 and rug 23, so each registry has exactly 1 to
    // assign. Registry 31 is the car. Doc assigns the three durables, and car is a "T" document
    // with a plate.
    f.move(QStringLiteral("G"), kCarpet, 21, 1);
    f.move(QStringLiteral("G"), kCarpet, 22, 1);
    f.move(QStringLiteral("G"), kRug, 23, 1);
    f.move(QStringLiteral("G"), kCar, 31, 1);
    doc = f.assign({f.line(kCarpet, 21, 1), f.line(kCarpet, 22, 1), f.line(kRug, 23, 1)});
    CustodyLine l = f.line(kCar, 31, 1);
    l.plaka = QStringLiteral("06 A 1");
    car = f.assign({l}, QStringLiteral("T"));
}

void TestCustodyReleaseLogic::partialReleaseAsksAndMovesTheListedRows()
{
    CustodyReleaseLogic logic(f.session());
    // newRelease is true because doc has never been released. A reopened release answers false, as
    // the later test shows.
    QVERIFY(logic.prepare(doc.header.kayno));
    QVERIFY(logic.newRelease());
    QCOMPARE(logic.header().zdtar, QDate(2026, 6, 15));
    QCOMPARE(logic.rows().size(), 3);
    QCOMPARE(logic.rows().at(0).zacik, QString()); // the condition starts empty
    // Removing index 1 (registry 22) leaves 2 of the 3 rows, which makes partial() true.
    // setCondition(0, …) then targets registry 21.
    QVERIFY(logic.removeRow(1));
    QVERIFY(logic.partial());
    logic.setCondition(0, QStringLiteral("Yıpranmış"));
    logic.header().zdadsoy = QStringLiteral("DÜŞEN");

    // No: nothing happens.
    QVERIFY(!logic.save());
    QCOMPARE(
        f.ws->messages.asked,
        QStringList{QStringLiteral("DİKKAT! Listede yer alan Demirbaşlar Zimmetten düşülecektir. Onaylıyormusunuz")});
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR WHERE SICIL = 0")).toInt(), 0);

    f.ws->messages.answers = {Messages::Answer::Yes};
    // A partial release is written under a new kayno. ESICIL keeps the released registries 21 and
    // 23, while the original document keeps only 22 in SICIL.
    QVERIFY(logic.save());
    const int release = logic.header().kayno;
    QVERIFY(release != doc.header.kayno);
    QCOMPARE(
        f.value(QStringLiteral("SELECT LIST(ESICIL) FROM (SELECT ESICIL FROM ZIMHAR WHERE KAYNO = ? ORDER BY ESICIL)"),
                {release})
            .toString(),
        QStringLiteral("21,23"));
    QCOMPARE(f.value(QStringLiteral("SELECT ZACIK FROM ZIMHAR WHERE ESICIL = 21")).toString(),
             QStringLiteral("Yıpranmış"));
    QCOMPARE(f.value(QStringLiteral("SELECT SICIL FROM ZIMHAR WHERE KAYNO = ?"), {doc.header.kayno}).toInt(), 22);
    // The list never reached the database's work table.
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM GECFIS")).toInt(), 0);
}

void TestCustodyReleaseLogic::officerIsRequired_data()
{
    QTest::addColumn<bool>("vehicle");
    QTest::newRow("durables") << false;
    QTest::newRow("vehicle") << true;
}

void TestCustodyReleaseLogic::officerIsRequired()
{
    QFETCH(bool, vehicle);
    CustodyReleaseLogic logic(f.session());
    // The vehicle row prepares the "T" document, and vehicle() must follow the document type.
    QVERIFY(logic.prepare(vehicle ? car.header.kayno : doc.header.kayno));
    QCOMPARE(logic.vehicle(), vehicle);
    f.ws->messages.answers = {Messages::Answer::Yes};
    // Even with Yes queued, a missing officer name refuses before any question is asked, and no
    // ZIMMET row reaches DUR 'A'.
    QVERIFY(!logic.save());
    QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral("Yetkili Adını Girmelisiniz..")});
    QCOMPARE(f.ws->messages.asked, QStringList());
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE DUR = 'A'")).toInt(), 0);

    if (vehicle) {
        logic.header().zdadsoy = QStringLiteral("DÜŞEN");
        logic.vehicleLine().zacik = QStringLiteral("Çizik");
        QVERIFY(logic.save());
        QCOMPARE(
            f.ws->messages.asked,
            QStringList{QStringLiteral("DİKKAT! Bu Taşıt için Zimmet Düşüm işlemi Yapılacaktır. Onaylıyormusunuz")});
        // The released car is free again (1 of 1). The vehicle release leaves no IZLEM row under
        // BOLUM 'ZIMMETDUS'.
        QCOMPARE(f.available(kCar, 31), Currency::fromInt(1));
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM IZLEM WHERE BOLUM = 'ZIMMETDUS'")).toInt(), 0);
    }
}

void TestCustodyReleaseLogic::reopenedReleaseShowsKeptNumbersAndChangesOnlyItsHeader()
{
    {
        CustodyReleaseLogic logic(f.session());
        QVERIFY(logic.prepare(doc.header.kayno));
        logic.header().zdadsoy = QStringLiteral("DÜŞEN");
        f.ws->messages.answers = {Messages::Answer::Yes};
        QVERIFY(logic.save());
        QCOMPARE(logic.header().kayno, doc.header.kayno); // a full release keeps the document
    }
    // Clearing the recorded messages lets the later empty asked list prove that the reopened save
    // asks nothing.
    f.ws->messages.clear();
    CustodyReleaseLogic again(f.session());
    QVERIFY(again.prepare(doc.header.kayno));
    // On a reopened release, newRelease is false and removeRow refuses. Only header fields such as
    // zdgor change, and all 3 lines keep SICIL 0.
    QVERIFY(!again.newRelease());
    QCOMPARE(again.rows().size(), 3);
    QCOMPARE(again.rows().at(0).sicil, 21);
    QVERIFY(!again.removeRow(0));
    again.header().zdgor = QStringLiteral("MÜDÜR");
    QVERIFY(again.save());
    QCOMPARE(f.ws->messages.asked, QStringList());
    QCOMPARE(f.value(QStringLiteral("SELECT ZDGOR FROM ZIMMET WHERE KAYNO = ?"), {doc.header.kayno}).toString(),
             QStringLiteral("MÜDÜR"));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR WHERE KAYNO = ? AND SICIL = 0"), {doc.header.kayno})
                 .toInt(),
             3);
}

void TestCustodyReleaseLogic::emptiedListReleasesNothing()
{
    CustodyReleaseLogic logic(f.session());
    QVERIFY(logic.prepare(doc.header.kayno));
    // Removing every row leaves nothing to release. save refuses with a shown message, and ZIMMET
    // still holds only the two documents made in init.
    while (!logic.rows().isEmpty())
        QVERIFY(logic.removeRow(0));
    logic.header().zdadsoy = QStringLiteral("DÜŞEN");
    f.ws->messages.answers = {Messages::Answer::Yes};
    QVERIFY(!logic.save());
    QCOMPARE(f.ws->messages.shown,
             QStringList{QStringLiteral("DİKKAT! Listede Zimmetten düşülecek Demirbaş kalmadı.")});
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), 2);
}

void TestCustodyReleaseLogic::printingSavesNothing()
{
    CustodyReleaseLogic logic(f.session());
    QVERIFY(logic.prepare(doc.header.kayno));
    // Index 2 is rug 23, so it must not be printed. The carpet rows are printed as code/entry
    // year/registry, here 255.01.01.01.01/26/22.
    QVERIFY(logic.removeRow(2));
    logic.setCondition(0, QStringLiteral("Eski"));
    ScriptedReportOutput output;
    QVERIFY(logic.print(output));
    // Depending on the scripted output, the page may have been printed or only previewed, so
    // whichever list got it is used.
    const PageModel page = output.printed.isEmpty() ? output.previewed.value(0) : output.printed.value(0);
    const QStringList texts = page.texts(0);
    QVERIFY(texts.contains(QStringLiteral("Z İ M M E T    D Ü Ş Ü M   F İ Ş İ")));
    QVERIFY(texts.contains(QStringLiteral("255.01.01.01.01/26/22")));
    QVERIFY(!texts.contains(QStringLiteral("255.01.01.01.02/26/23")));
    QVERIFY(texts.contains(QStringLiteral("Eski")));
    // Printing with a row removed and a condition set still writes no released line: the SICIL 0
    // count stays 0.
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR WHERE SICIL = 0")).toInt(), 0);
}

QTEST_MAIN(TestCustodyReleaseLogic)
#include "tst_custodyreleaselogic.moc"
