// Slips of several workstations on one Firebird server database: slip numbers when two processes
// save at the same time, a slip line changed at two workstations at once, and the same item
// written off, transferred or issued at two workstations at once.
#include "platform/db/transactionparameters.h"
#include "reports/stockfixture.h"
#include "slipfixture.h"
#include "slips/entrysliplogic.h"
#include "slips/exitsliplogic.h"
#include "slips/sliplistlogic.h"
#include "slips/transfersliplogic.h"
#include "slips/writeoffsliplogic.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

#include <QProcess>

namespace {

const QString kDesk = QStringLiteral("255.01.01.01.01");
const QString kPen = QStringLiteral("150.01.01.04");

const char* const kNumbers = R"(
    SELECT FISNO FROM TISLEM ORDER BY FISNO)";

const char* const kRegistryNumbers = R"(
    SELECT COUNT(*), COUNT(DISTINCT SICIL) FROM TASHAR WHERE SICIL > 0)";

const char* const kEntryLines = R"(
    SELECT COUNT(*) FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR = 'G')";

const char* const kSetScope = R"(
    UPDATE TANIM SET BFISNODUR = ?)";

const char* const kQuantity = R"(
    SELECT MIKTAR FROM TASHAR WHERE KAYNO = ?)";

// What left the books: the desk numbered 12, and the pens.
const char* const kTakenOut = R"(
    SELECT COALESCE(SUM(IIF(H.HESKOD = ?, H.MIKTAR, 0)), 0), COALESCE(SUM(IIF(H.HESKOD = ?, H.MIKTAR, 0)), 0)
    FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO WHERE T.TUR IN ('K', 'B', 'Ç'))";

// A slip that takes one item out of unit 01: desk number 12 (write-off "K", transfer to unit 02
// "B") or 7 of its 10 pens (exit "Ç").
std::unique_ptr<SlipWindowLogic> takeOut(Session& session, const QString& kind)
{
    std::unique_ptr<SlipWindowLogic> slip;
    const QDate date(session.workingYear.toInt(), 4, 5);
    if (kind == QStringLiteral("Ç")) {
        auto exit = std::make_unique<ExitSlipLogic>(session);
        if (exit->prepare(0))
            return {};
        exit->header().set(QStringLiteral("TARIH"), date);
        exit->takeStock(exit->store().appendLine(), {kPen, QStringLiteral("ADET"), Currency::fromInt(7),
                                                     Currency::fromInt(10), Currency(), Currency()});
        slip = std::move(exit);
    } else {
        std::unique_ptr<WriteOffSlipLogic> out;
        if (kind == QLatin1String("B"))
            out = std::make_unique<TransferSlipLogic>(session);
        else
            out = std::make_unique<WriteOffSlipLogic>(session);
        if (out->prepare(0))
            return {};
        out->header().set(QStringLiteral("TARIH"), date);
        if (kind == QLatin1String("B")) {
            out->header().set(QStringLiteral("GBKOD"), QStringLiteral("02"));
            out->header().set(QStringLiteral("GAKOD"), QStringLiteral("02"));
        }
        out->takeStock(out->store().appendLine(),
                       {kDesk, QStringLiteral("ADET"), 12, Currency::fromInt(1), Currency::fromInt(100), Currency()});
        slip = std::move(out);
    }
    return slip;
}

// An exit slip of the given number of pens out of unit 01.
std::unique_ptr<ExitSlipLogic> exitPens(Session& session, int pens)
{
    auto exit = std::make_unique<ExitSlipLogic>(session);
    if (exit->prepare(0))
        return {};
    exit->header().set(QStringLiteral("TARIH"), QDate(session.workingYear.toInt(), 4, 5));
    const int row = exit->store().appendLine();
    exit->takeStock(
        row, {kPen, QStringLiteral("ADET"), Currency::fromInt(10), Currency::fromInt(10), Currency(), Currency()});
    if (!exit->typeQuantity(row, Currency::fromInt(pens)))
        return {};
    return exit;
}

// A saved entry slip of two desks at 10 in unit 01; its KAYNO.
int saveDeskEntry(Workstation& ws, const QString& year)
{
    EntrySlipLogic slip(ws.session);
    if (slip.prepare(0))
        return 0;
    slip.header().set(QStringLiteral("TARIH"), QDate(year.toInt(), 3, 2));
    const int row = slip.appendLine();
    if (slip.typeCode(row, kDesk) != EntrySlipLogic::CodeResult::Taken)
        return 0;
    slip.setMeasure(row, QStringLiteral("ADET"));
    slip.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(2));
    slip.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(10));
    return slip.save() ? slip.header().kayno() : 0;
}

} // namespace

class TestSlipsOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void slipNumbersAreNeverGivenTwiceWhenTwoWorkstationsSave_data();
    void slipNumbersAreNeverGivenTwiceWhenTwoWorkstationsSave();
    void lineChangedAtAnotherWorkstationIsRefusedWithAClearMessage_data();
    void lineChangedAtAnotherWorkstationIsRefusedWithAClearMessage();
    void sameItemTakenOutAtTwoWorkstationsIsRefusedAtTheSecondSave_data();
    void sameItemTakenOutAtTwoWorkstationsIsRefusedAtTheSecondSave();
    void listShowsWhatAnotherWorkstationSavedOrDeleted();
    void takeSavesOnceTheOtherWorkstationHasCommitted_data();
    void takeSavesOnceTheOtherWorkstationHasCommitted();
    void slipChangedOrDeletedElsewhereShowsWhatIsStored_data();
    void slipChangedOrDeletedElsewhereShowsWhatIsStored();
};

void TestSlipsOnServer::initTestCase()
{
    TestEnvironment::init();
    // A short wait for locked records, so that the conflicts below come back soon.
    TransactionParameters::setLockTimeout(1);
}

void TestSlipsOnServer::slipNumbersAreNeverGivenTwiceWhenTwoWorkstationsSave_data()
{
    QTest::addColumn<QString>("scope"); // TANIM.BFISNODUR
    QTest::addColumn<QString>("first"); // kinds saved by each process in turn
    QTest::addColumn<QString>("second");
    QTest::newRow("one unit's sequence, entries against entries and exits") << ""
                                                                            << "G01"
                                                                            << "G01,C01";
    QTest::newRow("the year's sequence of entries (H), two units") << "H"
                                                                   << "G01"
                                                                   << "G02";
}

void TestSlipsOnServer::slipNumbersAreNeverGivenTwiceWhenTwoWorkstationsSave()
{
    QFETCH(QString, scope);
    QFETCH(QString, first);
    QFETCH(QString, second);
    const int perProcess = 100;
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    const DbError e = server.run(kSetScope, {scope.isEmpty() ? QVariant() : QVariant(scope)});
    QVERIFY2(!e, qPrintable(e.text()));

    QProcess processes[2];
    const QString kinds[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        processes[i].setProcessEnvironment(server.workstationEnvironment());
        processes[i].start(QStringLiteral(ZENTARO_SLIPSAVER),
                           {QStringLiteral("127.0.0.1:3050"), server.location.path, server.location.user, server.year,
                            QString::number(perProcess), kinds[i]});
    }
    // Both connected first, so that their saves overlap.
    for (QProcess& p : processes) {
        QVERIFY2(p.waitForReadyRead(60000), qPrintable(p.readAllStandardError()));
        QCOMPARE(p.readLine().trimmed(), QByteArray("ready"));
    }
    for (QProcess& p : processes) {
        p.write("go\n");
        QVERIFY(p.waitForBytesWritten(60000));
    }
    for (QProcess& p : processes) {
        QVERIFY(p.waitForFinished(300000));
        const QByteArray errors = p.readAllStandardError();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, errors.constData());
        QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("saved 100"));
    }

    // Both processes number in one sequence: 1..200, each once.
    QList<int> numbers;
    for (const QVariantList& row : server.rows(kNumbers))
        numbers << row.at(0).toInt();
    int duplicates = 0;
    int gaps = 0;
    for (int i = 1; i < numbers.size(); ++i) {
        if (numbers.at(i) == numbers.at(i - 1))
            ++duplicates;
        else if (numbers.at(i) > numbers.at(i - 1) + 1)
            gaps += numbers.at(i) - numbers.at(i - 1) - 1;
    }
    if (!numbers.isEmpty())
        gaps += numbers.first() - 1;
    qInfo("%d slips: %d slip numbers given twice, %d numbers left out", int(numbers.size()), duplicates, gaps);
    QCOMPARE(numbers.size(), 2 * perProcess);
    QCOMPARE(duplicates, 0);
    QCOMPARE(gaps, 0);
    QCOMPARE(numbers.last(), 2 * perProcess);

    const QVariantList registry = server.rows(kRegistryNumbers).value(0);
    QCOMPARE(registry.value(0).toInt(), server.rows(kEntryLines).value(0).value(0).toInt());
    QCOMPARE(registry.value(1).toInt(), registry.value(0).toInt());
}

void TestSlipsOnServer::lineChangedAtAnotherWorkstationIsRefusedWithAClearMessage_data()
{
    QTest::addColumn<bool>("firstSavesFirst");
    QTest::newRow("the first has not saved: the wait runs out") << false;
    QTest::newRow("the first saved meanwhile") << true;
}

// The second workstation's change of a line the first one changed: while the first has not
// saved, the second is told that the slip is being saved elsewhere and keeps what it typed; once
// the first has saved, the second is told that the slip was changed meanwhile and sees the line
// as the first saved it.

void TestSlipsOnServer::lineChangedAtAnotherWorkstationIsRefusedWithAClearMessage()
{
    QFETCH(bool, firstSavesFirst);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));

    // A saved slip with one line: 2 desks at 10.
    Workstation one;
    QVERIFY(one.connect(server.location, server.year));
    int kayno = 0;
    {
        EntrySlipLogic slip(one.session);
        QVERIFY(!slip.prepare(0));
        slip.header().set(QStringLiteral("TARIH"), QDate(server.year.toInt(), 3, 2));
        const int row = slip.appendLine();
        QCOMPARE(slip.typeCode(row, kDesk), EntrySlipLogic::CodeResult::Taken);
        slip.setMeasure(row, QStringLiteral("ADET"));
        slip.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(2));
        slip.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(10));
        QVERIFY(slip.save());
        kayno = slip.header().kayno();
    }
    QCOMPARE(one.messages.shown, QStringList());

    // Both open it; the first changes the quantity and leaves the line (stored, not committed).
    Workstation two;
    QVERIFY(two.connect(server.location, server.year));
    EntrySlipLogic first(one.session);
    EntrySlipLogic second(two.session);
    QVERIFY(!first.prepare(1, kayno));
    QVERIFY(!second.prepare(1, kayno));
    const Currency stored = second.store().totals.general;
    first.setNumber(0, EntrySlipLogic::Field::Quantity, Currency::fromInt(5));
    first.leaveLine(0);
    if (firstSavesFirst)
        QVERIFY(first.save());

    const QString held = QStringLiteral("DİKKAT! Bu fiş şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz "
                                        "henüz kaydedilmedi; biraz sonra tekrar deneyiniz.");
    const QString changed = QStringLiteral("DİKKAT! Bu fiş siz çalışırken başka bir bilgisayarda değiştirildi. "
                                           "Değişikliğiniz kaydedilmedi; kayıtlı bilgiler yeniden gösteriliyor.");

    // The second changes the same line.
    second.setNumber(0, EntrySlipLogic::Field::Quantity, Currency::fromInt(7));
    second.leaveLine(0);
    if (!firstSavesFirst) {
        // Still being saved elsewhere: nothing stored, the typed quantity stays to be tried again.
        QCOMPARE(two.messages.shown, QStringList{held});
        QCOMPARE(second.lines().at(0).miktar, Currency::fromInt(7));
        QVERIFY(second.lines().at(0).dirty);
        QCOMPARE(second.store().totals.general, stored);
        two.messages.clear();
        QVERIFY(first.save());
        // Tried again once the first has saved: the line was changed meanwhile.
        QVERIFY(!second.save());
    }
    QCOMPARE(two.messages.shown, QStringList{changed});
    QCOMPARE(second.lines().at(0).miktar, Currency::fromInt(5));
    QVERIFY(!second.lines().at(0).dirty);
    QCOMPARE(second.store().totals.general, first.store().totals.general);

    // The first's change stands; the second's is nowhere.
    QCOMPARE(one.messages.shown, QStringList());
    QCOMPARE(server.rows(kQuantity, {kayno}).value(0).value(0).toDouble(), 5.0);

    // After F6 the second sees the first's change and may change the line.
    second.cancel();
    two.messages.clear();
    QVERIFY(!second.prepare(1, kayno));
    QCOMPARE(second.lines().at(0).miktar, Currency::fromInt(5));
    second.setNumber(0, EntrySlipLogic::Field::Quantity, Currency::fromInt(7));
    QVERIFY(second.save());
    QCOMPARE(two.messages.shown, QStringList());
    QCOMPARE(server.rows(kQuantity, {kayno}).value(0).value(0).toDouble(), 7.0);
}

void TestSlipsOnServer::sameItemTakenOutAtTwoWorkstationsIsRefusedAtTheSecondSave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("firstCommits");
    QTest::addColumn<QString>("refusal"); // of the second once the first has committed
    const QString taken =
        QStringLiteral("DİKKAT! 12 Sicil Numaralı Taşınır Başka Bir Fişle Kayıttan Düşülmüş ya da Devredilmiş.");
    const QString tooMuch = QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...");
    for (const bool commits : {true, false}) {
        const char* when = commits ? "the first has committed" : "the first has stored without committing";
        QTest::addRow("write-off, %s", when) << "K" << commits << taken;
        QTest::addRow("transfer, %s", when) << "B" << commits << taken;
        QTest::addRow("exit of consumables, %s", when) << "Ç" << commits << tooMuch;
    }
}

void TestSlipsOnServer::sameItemTakenOutAtTwoWorkstationsIsRefusedAtTheSecondSave()
{
    QFETCH(QString, kind);
    QFETCH(bool, firstCommits);
    QFETCH(QString, refusal);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    Workstation one;
    QVERIFY(one.connect(server.location, server.year));
    {
        StockFixture fx(one.dm.mainConnection());
        const QDate date(server.year.toInt(), 3, 10);
        StockFixture::Line desk{kDesk, 1, 100};
        desk.registry = 12;
        fx.move(QStringLiteral("G"), QStringLiteral("01"), desk, date);
        fx.move(QStringLiteral("G"), QStringLiteral("01"), StockFixture::Line{kPen, 10, 10}, date);
        QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
        QVERIFY(!one.dm.commit());
    }
    for (const char* sql : {"SET GENERATOR GEN_TKAYNO TO 100", "SET GENERATOR GEN_THARNO TO 100"})
        QVERIFY(!server.run(sql));
    Workstation two;
    QVERIFY(two.connect(server.location, server.year));
    // Both take the item while it is there.
    std::unique_ptr<SlipWindowLogic> first = takeOut(one.session, kind);
    std::unique_ptr<SlipWindowLogic> second = takeOut(two.session, kind);
    QVERIFY(first && second);
    if (firstCommits) {
        QVERIFY(first->save());
    } else {
        // Printed: stored in its open transaction, not committed.
        QVERIFY(first->store().printChecks([&] { return first->quantityCheck(); }).done);
        QVERIFY(!first->store().storeSlip());
    }
    QCOMPARE(one.messages.shown, QStringList());
    QVERIFY(!second->save());
    QCOMPARE(two.messages.shown,
             QStringList{firstCommits ? refusal
                                      : QStringLiteral("DİKKAT! Bu taşınır şu anda başka bir bilgisayarda "
                                                       "kaydediliyor. Fiş kaydedilmedi.")});
    if (!firstCommits) {
        QVERIFY(!one.dm.commit());
        // Tried again with F5, the second learns that the item is gone, and so after F6.
        two.messages.clear();
        QVERIFY(!second->save());
        QCOMPARE(two.messages.shown, QStringList{refusal});
        second->cancel();
        two.messages.clear();
        second = takeOut(two.session, kind);
        QVERIFY(second);
        QVERIFY(!second->save());
        QCOMPARE(two.messages.shown, QStringList{refusal});
    }
    const QVariantList out = server.rows(kTakenOut, {kDesk, kPen}).value(0);
    QCOMPARE(out.value(0).toDouble(), kind == QStringLiteral("Ç") ? 0.0 : 1.0);
    QCOMPARE(out.value(1).toDouble(), kind == QStringLiteral("Ç") ? 7.0 : 0.0);
}

void TestSlipsOnServer::listShowsWhatAnotherWorkstationSavedOrDeleted()
{
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    Workstation one;
    Workstation two;
    QVERIFY(one.connect(server.location, server.year));
    QVERIFY(two.connect(server.location, server.year));
    const FixedClock clock(QDate(server.year.toInt(), 3, 2));
    two.session.setClock(clock);
    SlipListLogic list(two.session);
    QVERIFY(!list.opening(SlipListLogic::Editing));
    list.month = 0;
    QVERIFY(!list.refresh());
    QCOMPARE(list.rows().size(), 0);

    // Saved at the first workstation after the list was filled: the next query shows it.
    const int kayno = saveDeskEntry(one, server.year);
    QVERIFY(kayno > 0);
    QVERIFY(!list.refresh());
    QCOMPARE(list.rows().size(), 1);
    QVERIFY(list.moveTo(kayno));

    // Deleted there: gone from the next query, and it no longer opens.
    const SlipStore::DeleteOutcome deleted = SlipStore::deleteSlip(one.session, kayno, QString());
    QVERIFY2(deleted.deleted, qPrintable(deleted.error.text() + deleted.message));
    QVERIFY(!list.refresh());
    QCOMPARE(list.rows().size(), 0);
    EntrySlipLogic slip(two.session);
    const DbError e = slip.prepare(1, kayno);
    QCOMPARE(e.text(), QStringLiteral("DİKKAT! Bu fiş başka bir bilgisayarda silinmiş. Değişikliğiniz kaydedilmedi."));
}

void TestSlipsOnServer::takeSavesOnceTheOtherWorkstationHasCommitted_data()
{
    QTest::addColumn<int>("second"); // pens the second workstation takes after the first took 3 of 10
    QTest::addColumn<QString>("refusal");
    QTest::newRow("enough left: saved") << 5 << QString();
    QTest::newRow("too few left: the stock message")
        << 8 << QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Fazla Olamaz...");
}

// The second workstation's transaction began before the first committed its take of the same
// pens: the second's save counts the first's take and saves, or refuses for the stock; it is
// never told that the pens are being saved elsewhere.
void TestSlipsOnServer::takeSavesOnceTheOtherWorkstationHasCommitted()
{
    QFETCH(int, second);
    QFETCH(QString, refusal);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    Workstation one;
    QVERIFY(one.connect(server.location, server.year));
    {
        StockFixture fx(one.dm.mainConnection());
        fx.move(QStringLiteral("G"), QStringLiteral("01"), StockFixture::Line{kPen, 10, 10},
                QDate(server.year.toInt(), 3, 10));
        QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
        QVERIFY(!one.dm.commit());
    }
    for (const char* sql : {"SET GENERATOR GEN_TKAYNO TO 100", "SET GENERATOR GEN_THARNO TO 100"})
        QVERIFY(!server.run(sql));
    Workstation two;
    QVERIFY(two.connect(server.location, server.year));
    std::unique_ptr<ExitSlipLogic> late = exitPens(two.session, second);
    QVERIFY(late);
    std::unique_ptr<ExitSlipLogic> early = exitPens(one.session, 3);
    QVERIFY(early);
    QVERIFY(early->save());
    QCOMPARE(one.messages.shown, QStringList());

    QCOMPARE(late->save(), refusal.isEmpty());
    QCOMPARE(two.messages.shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
    const QVariantList out = server.rows(kTakenOut, {kDesk, kPen}).value(0);
    QCOMPARE(out.value(1).toDouble(), refusal.isEmpty() ? 3.0 + second : 3.0);
}

void TestSlipsOnServer::slipChangedOrDeletedElsewhereShowsWhatIsStored_data()
{
    QTest::addColumn<bool>("deleted"); // the first deletes the slip instead of changing it
    QTest::newRow("changed") << false;
    QTest::newRow("deleted") << true;
}

// Both workstations have the same slip open; the first changes its description, or deletes it,
// and commits. The second's save of its own description is refused and shows what is stored.
void TestSlipsOnServer::slipChangedOrDeletedElsewhereShowsWhatIsStored()
{
    QFETCH(bool, deleted);
    ServerDatabase server;
    QVERIFY2(server.isValid(), qPrintable(server.error));
    Workstation one;
    Workstation two;
    QVERIFY(one.connect(server.location, server.year));
    QVERIFY(two.connect(server.location, server.year));
    const int kayno = saveDeskEntry(one, server.year);
    QVERIFY(kayno > 0);
    EntrySlipLogic first(one.session);
    EntrySlipLogic second(two.session);
    QVERIFY(!first.prepare(1, kayno));
    QVERIFY(!second.prepare(1, kayno));
    if (deleted) {
        first.cancel();
        const SlipStore::DeleteOutcome o = SlipStore::deleteSlip(one.session, kayno, QString());
        QVERIFY2(o.deleted, qPrintable(o.error.text() + o.message));
    } else {
        first.header().set(QStringLiteral("ACIK"), QStringLiteral("BİRİNCİ"));
        QVERIFY(first.save());
    }
    second.header().set(QStringLiteral("ACIK"), QStringLiteral("İKİNCİ"));
    QVERIFY(!second.save());
    if (deleted) {
        QCOMPARE(two.messages.shown,
                 QStringList{
                     QStringLiteral("DİKKAT! Bu fiş başka bir bilgisayarda silinmiş. Değişikliğiniz kaydedilmedi.")});
        QCOMPARE(server.rows("SELECT COUNT(*) FROM TISLEM").value(0).value(0).toInt(), 0);
        return;
    }
    QCOMPARE(two.messages.shown, QStringList{QStringLiteral("DİKKAT! Bu fiş siz çalışırken başka bir bilgisayarda "
                                                            "değiştirildi. Değişikliğiniz kaydedilmedi; kayıtlı "
                                                            "bilgiler yeniden gösteriliyor.")});
    QCOMPARE(second.header().acik(), QStringLiteral("BİRİNCİ"));
    // Typed again over what is stored now, it saves.
    two.messages.clear();
    second.header().set(QStringLiteral("ACIK"), QStringLiteral("İKİNCİ"));
    QVERIFY(second.save());
    QCOMPARE(two.messages.shown, QStringList());
    QCOMPARE(server.rows("SELECT ACIK FROM TISLEM WHERE KAYNO = ?", {kayno}).value(0).value(0).toString(),
             QStringLiteral("İKİNCİ"));
}

QTEST_GUILESS_MAIN(TestSlipsOnServer)
#include "tst_slipsonserver.moc"
