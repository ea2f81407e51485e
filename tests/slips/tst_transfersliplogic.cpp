// The inter-unit transfer: the mirror entry at the receiving unit, written on every store and
// rolled back with the transfer, its total kept equal to its lines, the registry column of the
// service user, deletion with the mirror (never the mirror alone), refused once the receiving
// unit used the goods, and a transferred number leaving again only from the receiving unit.
#include "durablesfixture.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportoutput.h"
#include "slipfixture.h"
#include "slips/slipstore.h"
#include "slips/transfersliplogic.h"
#include "slips/writeoffsliplogic.h"
#include "support/testenvironment.h"

#include <QTest>

namespace {

// The lines of a slip as "code/registry/quantity", in line order.
QStringList linesOf(QSqlDatabase db, int kayno)
{
    // On a failed query the only line returned is the error text, so the compare in the test shows
    // the cause instead of an empty list. Quantities print through Currency with four decimals, as
    // in "1.0000".
    QStringList out;
    Query q(db);
    if (!q.exec("SELECT HESKOD, SICIL, MIKTAR FROM TASHAR WHERE KAYNO = ? ORDER BY HARNO", {kayno}))
        return {q.error().text()};
    while (q.next())
        out << q.text(0) + '/' + q.text(1) + '/' + Currency::fromVariant(q.value(2)).toString();
    return out;
}

} // namespace

class TestTransferSlipLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void savingMakesTheMirrorEntry();
    void receivingSideRefused_data();
    void receivingSideRefused();
    void noUnitHoldsASlipNumberTwice_data();
    void noUnitHoldsASlipNumberTwice();
    void openedTransferSentElsewhereKeepsItsNumberThere_data();
    void openedTransferSentElsewhereKeepsItsNumberThere();
    void printThenSaveLeavesOneMirror();
    void cancelAfterPrintRemovesBoth();
    void mirrorTotalFollowsItsLines();
    void registryTypedByServiceUserOnly_data();
    void registryTypedByServiceUserOnly();
    void deletingRemovesTheMirror_data();
    void deletingRemovesTheMirror();
    void transferredNumberLeavesOnlyFromTheReceivingUnit_data();
    void transferredNumberLeavesOnlyFromTheReceivingUnit();

private:
    // A new transfer of the computers 5 and 6 from unit 01 to unit 02, warehouse 02.
    void prepareTransfer(TransferSlipLogic& t);
    // The workstation's main connection, the one the slips write through.
    QSqlDatabase db() { return m_ws->dm.mainConnection(); }

    // Both are created in init and released in cleanup, so each test function starts from a fresh
    // database.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

void TestTransferSlipLogic::init()
{
    // If opening failed, the test is already marked failed and seeding is skipped.
    openSlipWorkstation(m_db, m_ws);
    if (QTest::currentTestFailed())
        return;
    Durables::seed(db());
    // Unit 02 is given accounting office 02, so the mirror's MKOD differs from the sending unit's
    // 01.
    QVERIFY(!Query::run(db(), "UPDATE BIRIM SET MKOD = '02' WHERE BKOD = '02'"));
    // The seed and the update are committed before any slip logic runs on the session.
    QVERIFY(!m_ws->dm.commit());
}

void TestTransferSlipLogic::cleanup()
{
    // The workstation is released before the database it is connected to.
    m_ws.reset();
    m_db.reset();
}

// prepare(0) opens a new slip. Each computer line is 1 × 1000 with 20, which the saved totals show
// acts as a rate. The VAT is 2 × 200 = 400 and the amount is 2000 + 400 = 2400.
void TestTransferSlipLogic::prepareTransfer(TransferSlipLogic& t)
{
    QVERIFY(!t.prepare(0));
    t.header().set("GBKOD", "02");
    t.header().set("GAKOD", "02");
    for (int registry : {5, 6}) {
        const int row = t.store().appendLine();
        t.takeStock(row, {Durables::computer, QStringLiteral("ADET"), registry, Currency::fromInt(1),
                          Currency::fromInt(1000), Currency::fromInt(20)});
    }
}

void TestTransferSlipLogic::savingMakesTheMirrorEntry()
{
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    // A transfer carries TUR "B" and CESKOD 12 as soon as it is prepared.
    QCOMPARE(t.header().tur(), QStringLiteral("B"));
    QCOMPARE(t.header().ceskod(), 12);
    QVERIFY(t.save());
    QCOMPARE(m_ws->messages.shown, QStringList());
    const int transfer = t.header().kayno();
    // The transfer's ILGNO points to its mirror, and the mirror's ILGNO points back to the
    // transfer.
    const int mirror = scalar(db(), "SELECT ILGNO FROM TISLEM WHERE KAYNO = ?", {transfer}).toInt();
    QVERIFY(mirror > 0 && mirror != transfer);
    Query q(db());
    QVERIFY(q.exec("SELECT TUR, FISNO, CESKOD, BKOD, AKOD, MKOD, GBKOD, GAKOD, GMKOD, ILGNO, TUTAR, KDV "
                   "FROM TISLEM WHERE KAYNO = ?",
                   {mirror}));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QStringLiteral("G"));
    QCOMPARE(q.value(1).toInt(), 8); // the transfer's number, after unit 01's entry slip 7
    QCOMPARE(scalar(db(), "SELECT FISNO FROM TISLEM WHERE KAYNO = ?", {transfer}).toInt(), 8);
    QCOMPARE(q.value(2).toInt(), 8);
    // The mirror's own unit, warehouse and office are the receiving side's 02. Its G columns point
    // back to the sending 01.
    QCOMPARE(QStringList({q.text(3), q.text(4), q.text(5), q.text(6), q.text(7), q.text(8)}),
             QStringList({"02", "02", "02", "01", "01", "01"}));
    QCOMPARE(q.value(9).toInt(), transfer);
    QCOMPARE(q.value(10).toDouble(), 2400.0);
    QCOMPARE(q.value(11).toDouble(), 400.0);
    const QStringList lines{"255.02.01.01/5/1.0000", "255.02.01.01/6/1.0000"};
    // Both slips hold the same lines in the same order.
    QCOMPARE(linesOf(db(), transfer), lines);
    QCOMPARE(linesOf(db(), mirror), lines);
    // The transfer also leaves one DUSUM row, whose two columns joined read "DD".
    QCOMPARE(scalar(db(), "SELECT DUSNED || DUSDUR FROM DUSUM WHERE KAYNO = ?", {transfer}).toString(),
             QStringLiteral("DD"));
}

// Regression: a transfer whose receiving unit was never chosen was saved with a mirror entry of
// no unit and no warehouse, and the goods left the books; one to its own unit was taken too.
void TestTransferSlipLogic::receivingSideRefused_data()
{
    // When neither unit nor warehouse is chosen, the unit fault is the one reported.
    QTest::addColumn<QString>("gbkod"); // empty: not chosen
    QTest::addColumn<QString>("gakod");
    QTest::addColumn<QString>("command"); // "F5", "F7", or a store reached without the checks
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    using Fault = TransferSlipLogic::ReceivingFault;
    const QString noUnit = QStringLiteral("DİKKAT! Gönderilen Harcama Birimini Seçmelisiniz.");
    const QString noWarehouse = QStringLiteral("DİKKAT! Gönderilen Taşınır Ambarını Seçmelisiniz.");
    const QString ownUnit = QStringLiteral("DİKKAT! Taşınır Kendi Harcama Birimine Devredilemez.");
    // Each case is tried through save (F5), through print (F7), and through storeSlip called
    // directly. The refusal must therefore hold even when the logic's checks are bypassed.
    for (const QString& command : {QStringLiteral("F5"), QStringLiteral("F7"), QStringLiteral("store")}) {
        QTest::addRow("no receiving unit, %s", qPrintable(command)) << ""
                                                                    << "02" << command << int(Fault::Unit) << noUnit;
        QTest::addRow("no receiving warehouse, %s", qPrintable(command))
            << "02"
            << "" << command << int(Fault::Warehouse) << noWarehouse;
        QTest::addRow("nothing chosen, %s", qPrintable(command)) << ""
                                                                 << "" << command << int(Fault::Unit) << noUnit;
        QTest::addRow("its own unit, %s", qPrintable(command)) << "01"
                                                               << "01" << command << int(Fault::OwnUnit) << ownUnit;
    }
}

void TestTransferSlipLogic::receivingSideRefused()
{
    QFETCH(QString, gbkod);
    QFETCH(QString, gakod);
    QFETCH(QString, command);
    QFETCH(int, fault);
    QFETCH(QString, message);
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    // An empty choice box hands over no value at all.
    t.header().set("GBKOD", gbkod.isEmpty() ? QVariant() : QVariant(gbkod));
    t.header().set("GAKOD", gakod.isEmpty() ? QVariant() : QVariant(gakod));
    // receivingFault reports the fault before any command runs.
    QCOMPARE(int(t.receivingFault()), fault);
    if (command == "store") {
        // The store layer refuses with an error whose text is the same warning.
        const DbError e = t.store().storeSlip();
        QCOMPARE(e.text(), message);
    } else {
        ScriptedReportOutput output;
        // The command fails and shows the warning once. output.asked staying 0 means printing
        // never reached the output.
        QVERIFY(!(command == "F5" ? t.save() : t.print(output)));
        QCOMPARE(m_ws->messages.shown, QStringList{message});
        QCOMPARE(output.asked, 0);
    }
    // Nothing but the seeded entry slip: no transfer header, no mirror, no details.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM").toInt(), 1);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM DUSUM").toInt(), 0);
    // The store's mode stays 0, as it was before the refused attempt.
    QCOMPARE(t.store().mode(), 0);

    // Chosen, the same slip goes through.
    t.header().set("GBKOD", "02");
    t.header().set("GAKOD", "02");
    // The same object saves once the choices are made, so a refusal leaves it usable; the mirror
    // lands in unit 02, warehouse 02.
    QVERIFY(t.save());
    QCOMPARE(
        scalar(db(), "SELECT BKOD || AKOD FROM TISLEM WHERE TUR = 'G' AND ILGNO = ?", {t.header().kayno()}).toString(),
        QStringLiteral("0202"));
}

// Regression: write-offs, transfers and their mirror entries drew their numbers from GEN_TFISNO
// beside the units' own sequence, so a unit came to hold two slips of one number.
void TestTransferSlipLogic::noUnitHoldsASlipNumberTwice_data()
{
    // BFISNODUR sets the scope over which slip numbers are drawn.
    QTest::addColumn<QString>("scope");     // TANIM.BFISNODUR
    QTest::addColumn<QStringList>("steps"); // "K01:5" write-off of number 5, "B01>02:6" transfer, "G02" entry
    QTest::addColumn<QList<int>>("numbers");
    // Tracing the per-unit row: the write-off takes 8, after unit 01's entry 7. The transfer takes
    // 9, which is free in both 01 and 02, and its mirror holds 9 in 02. The entry in 02 then gets
    // 10, the entry in 01 also gets 10, and the second transfer takes 11, free at both ends. Under
    // H the entries share one sequence, so the entry in 01 gets 11 and the last transfer 12.
    const QStringList steps{"K01:5", "B01>02:6", "G02", "G01", "B01>02:7"};
    // Unit 01 holds entry slip 7. Each transfer's number is free at both ends; its mirror takes it.
    QTest::newRow("per unit") << "B" << steps << QList<int>{8, 9, 10, 10, 11};
    QTest::newRow("entries of all units in one sequence (H)") << "H" << steps << QList<int>{8, 9, 10, 11, 12};
}

void TestTransferSlipLogic::noUnitHoldsASlipNumberTwice()
{
    QFETCH(QString, scope);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, numbers);
    // The scope is set on the session before any slip logic is built from it.
    m_ws->session.tanim.bfisnodur = scope;
    QList<int> got;
    for (const QString& step : steps) {
        // The unit is the two characters after the letter. The registry number follows the colon
        // and is 0 for entry steps, where it is not used.
        const QString unit = step.mid(1, 2);
        const int registry = step.section(':', 1).toInt();
        if (step.startsWith('G')) {
            SlipStore entry(m_ws->session, SlipKind::Entry);
            QVERIFY(!entry.openNew());
            entry.header.set("BKOD", unit);
            SlipLine& l = entry.lines[entry.appendLine()];
            l.heskod = QStringLiteral("150.01.01.04");
            l.olcu = QStringLiteral("ADET");
            l.miktar = Currency::fromInt(2);
            l.bfiyat = Currency::fromInt(5);
            l.dirty = true;
            const SlipStore::Outcome o = entry.save({});
            QVERIFY2(o.done, qPrintable(o.messages.join('|') + o.error.text()));
            got << entry.header.fisno();
            continue;
        }
        // Transfers and write-offs are driven through the same WriteOffSlipLogic pointer, which
        // TransferSlipLogic derives from.
        std::unique_ptr<WriteOffSlipLogic> slip;
        if (step.startsWith('B'))
            slip = std::make_unique<TransferSlipLogic>(m_ws->session);
        else
            slip = std::make_unique<WriteOffSlipLogic>(m_ws->session);
        QVERIFY(!slip->prepare(0));
        slip->setUnit(unit);
        if (step.startsWith('B')) {
            slip->header().set("GBKOD", step.mid(4, 2));
            slip->header().set("GAKOD", step.mid(4, 2));
        }
        // Registry 7 is used with the flag, at 250 with no VAT; every other registry number is a
        // computer at 1000 with 20.
        const bool pc = registry != 7;
        slip->takeStock(slip->store().appendLine(),
                        {pc ? Durables::computer : Durables::flag, QStringLiteral("ADET"), registry,
                         Currency::fromInt(1), Currency::fromInt(pc ? 1000 : 250), Currency::fromInt(pc ? 20 : 0)});
        QVERIFY2(slip->save(), qPrintable(m_ws->messages.shown.join('|')));
        got << slip->header().fisno();
    }
    QCOMPARE(got, numbers);
    // A separate connection reads what the workstation committed.
    QSqlDatabase check = m_db->openExtra(QStringLiteral("check"));
    // The check fails if any unit holds one slip number twice.
    QCOMPARE(scalar(check, "SELECT COUNT(*) FROM (SELECT BKOD, FISNO FROM TISLEM GROUP BY BKOD, FISNO "
                           "HAVING COUNT(*) > 1)")
                 .toInt(),
             0);
    // Each mirror carries its transfer's number.
    QCOMPARE(scalar(check, "SELECT COUNT(*) FROM TISLEM B JOIN TISLEM M ON M.KAYNO = B.ILGNO "
                           "WHERE B.TUR = 'B' AND M.FISNO = B.FISNO AND M.BKOD = '02'")
                 .toInt(),
             2);
}

void TestTransferSlipLogic::openedTransferSentElsewhereKeepsItsNumberThere_data()
{
    // Eight is the number the transfer will get, so the second row makes that number taken in unit
    // 03.
    QTest::addColumn<int>("heldThere"); // the number of a slip unit 03 holds already; 0: none
    QTest::addColumn<QString>("message");
    QTest::newRow("the number is free in the new unit") << 0 << "";
    QTest::newRow("the new unit holds the number")
        << 8 << "DİKKAT! 8 Numaralı Fiş Gönderilen Harcama Biriminde Kullanılmıştır; Devir Bu Birime Gönderilemez.";
}

void TestTransferSlipLogic::openedTransferSentElsewhereKeepsItsNumberThere()
{
    QFETCH(int, heldThere);
    QFETCH(QString, message);
    // Unit 03 is created, and in the second row it is given slip 8 under KAYNO 50. Both are
    // committed before the transfer is made.
    QVERIFY(!Query::run(db(), "INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('03', 'YAZI İŞLERİ')"));
    if (heldThere > 0)
        QVERIFY(!Query::run(db(),
                            "INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, TUTAR) "
                            "VALUES (50, ?, 'G', '2026-02-01', '03', 10)",
                            {heldThere}));
    QVERIFY(!m_ws->dm.commit());
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    QVERIFY(t.save());
    QCOMPARE(t.header().fisno(), 8);
    const int transfer = t.header().kayno();

    TransferSlipLogic opened(m_ws->session);
    // prepare(1, transfer) reopens the saved transfer, and its receiving unit is then changed to
    // 03.
    QVERIFY(!opened.prepare(1, transfer));
    opened.header().set("GBKOD", "03");
    QCOMPARE(opened.save(), message.isEmpty());
    QCOMPARE(m_ws->messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    // After the refusal, the reopened edit is dropped.
    if (!message.isEmpty())
        opened.cancel();
    // The mirror moved with the number, or stayed where it was.
    QCOMPARE(
        scalar(db(), "SELECT BKOD || '/' || FISNO FROM TISLEM WHERE TUR = 'G' AND ILGNO = ?", {transfer}).toString(),
        message.isEmpty() ? QStringLiteral("03/8") : QStringLiteral("02/8"));
    QSqlDatabase check = m_db->openExtra(QStringLiteral("check"));
    // A FISNOREZ row for scope 03 and this transfer exists only when the mirror moved there.
    QCOMPARE(scalar(check, "SELECT COUNT(*) FROM FISNOREZ WHERE KAPSAM = '03' AND KAYNO = ?", {transfer}).toInt(),
             message.isEmpty() ? 1 : 0);
}

void TestTransferSlipLogic::printThenSaveLeavesOneMirror()
{
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    ScriptedReportOutput output;
    // The session's oniz setting is changed before printing.
    m_ws->session.tanim.oniz = QStringLiteral("H");
    // Printing stores the transfer and its mirror, as the row count in cancelAfterPrintRemovesBoth
    // shows.
    QVERIFY(t.print(output));
    QCOMPARE(output.printed.size(), 1);
    const PageModel& model = output.printed.first();
    const QStringList texts = model.texts(0);
    // The receiving unit's name, code and warehouse appear on the printed page.
    for (const QString& s : {"DESTEK HİZMETLERİ", "02", "DESTEK AMBARI"})
        QVERIFY2(texts.contains(s), qPrintable(s));
    const QStringList faults = PageFit::faults(model);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

    // A third lot after the print, then the save: the mirror has the three lines of the save.
    const int row = t.store().appendLine();
    t.takeStock(row, {Durables::flag, QStringLiteral("ADET"), 7, Currency::fromInt(1), Currency::fromInt(250), {}});
    QVERIFY(t.save());
    // Saving after the print leaves one mirror, not a second one.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM WHERE TUR = 'G' AND ILGNO = ?", {t.header().kayno()}).toInt(),
             1);
    // The mirror's lines are those of the save, including the flag added after the print.
    QCOMPARE(linesOf(db(), t.header().value("ILGNO").toInt()),
             QStringList({"255.02.01.01/5/1.0000", "255.02.01.01/6/1.0000", "255.01.02.01/7/1.0000"}));
}

void TestTransferSlipLogic::cancelAfterPrintRemovesBoth()
{
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    ScriptedReportOutput output;
    QVERIFY(t.print(output));
    // Three headers after the print: the seeded slip, the transfer and its mirror.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM").toInt(), 3);
    t.cancel();
    // Cancelling removes both the transfer and the mirror, leaving one header, three TASHAR rows
    // and no DUSUM row.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM").toInt(), 1);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TASHAR").toInt(), 3);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM DUSUM").toInt(), 0);
}

void TestTransferSlipLogic::mirrorTotalFollowsItsLines()
{
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    QVERIFY(t.save());
    const int transfer = t.header().kayno();
    TransferSlipLogic opened(m_ws->session);
    QVERIFY(!opened.prepare(1, transfer));
    // Setting the second line's VAT amount to 150 makes the VAT 200 + 150 = 350 and the amount
    // 2000 + 350 = 2350. The mirror's lines, header and warehouse must all follow that save.
    QVERIFY(opened.typeVat(1, Currency::fromInt(150)));
    opened.header().set("GAKOD", "01"); // received into another warehouse after all
    QVERIFY(opened.save());
    const int mirror = opened.header().value("ILGNO").toInt();
    // Re-saving rewrites the mirror in place, so there is still exactly one.
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM WHERE TUR = 'G' AND ILGNO = ?", {transfer}).toInt(), 1);
    QCOMPARE(scalar(db(), "SELECT SUM(KDV) FROM TASHAR WHERE KAYNO = ?", {mirror}).toDouble(), 350.0);
    QCOMPARE(scalar(db(), "SELECT TUTAR FROM TISLEM WHERE KAYNO = ?", {mirror}).toDouble(), 2350.0);
    QCOMPARE(scalar(db(), "SELECT KDV FROM TISLEM WHERE KAYNO = ?", {mirror}).toDouble(), 350.0);
    QCOMPARE(scalar(db(), "SELECT AKOD FROM TISLEM WHERE KAYNO = ?", {mirror}).toString(), QStringLiteral("01"));
}

void TestTransferSlipLogic::registryTypedByServiceUserOnly_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("typed");
    QTest::newRow("service user") << "ZEMU" << true;
    QTest::newRow("other user") << "AHMET" << false;
}

void TestTransferSlipLogic::registryTypedByServiceUserOnly()
{
    QFETCH(QString, user);
    QFETCH(bool, typed);
    // The user label is set before the logic is built, since registryEditable is checked right
    // after.
    m_ws->session.user.label = user;
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    QCOMPARE(t.registryEditable(), typed);
    QCOMPARE(t.typeRegistry(0, 55), typed);
    QCOMPARE(t.lines().at(0).sicil, typed ? 55 : 5);
    QVERIFY(t.save());
    // The mirror takes the number as it came from the stock list.
    QCOMPARE(linesOf(db(), t.header().value("ILGNO").toInt()).first(), QStringLiteral("255.02.01.01/5/1.0000"));
}

void TestTransferSlipLogic::deletingRemovesTheMirror_data()
{
    // "K" writes computer 5 off from unit 02. "Z" holds it in custody, with registry 5 in SICIL.
    // "R" is custody since released, with 5 in ESICIL and SICIL 0.
    QTest::addColumn<QString>("use"); // what the receiving unit did with computer 5
    QTest::addColumn<bool>("deleted");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("wrote it off") << "K" << false;
    QTest::newRow("put it in custody") << "Z" << false;
    QTest::newRow("custody since released") << "R" << true;
}

void TestTransferSlipLogic::deletingRemovesTheMirror()
{
    QFETCH(QString, use);
    QFETCH(bool, deleted);
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    QVERIFY(t.save());
    const int transfer = t.header().kayno();
    const int mirror = t.header().value("ILGNO").toInt();
    if (use == "K") {
        WriteOffSlipLogic w(m_ws->session);
        QVERIFY(!w.prepare(0));
        w.setUnit("02");
        w.takeStock(w.store().appendLine(), {Durables::computer, QStringLiteral("ADET"), 5, Currency::fromInt(1),
                                             Currency::fromInt(1000), Currency::fromInt(20)});
        QVERIFY(w.save());
        QCOMPARE(m_ws->messages.shown, QStringList());
    } else if (!use.isEmpty()) {
        // The custody rows are written directly and committed, so the deletion check sees them.
        QVERIFY(!Query::run(db(), "INSERT INTO ZIMMET (KAYNO, FISNO, BKOD) VALUES (1, 1, '02')"));
        QVERIFY(!Query::run(db(),
                            "INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL, ESICIL, MIKTAR) "
                            "VALUES (1, 1, ?, ?, ?, 1)",
                            {Durables::computer, use == "Z" ? 5 : 0, use == "Z" ? 0 : 5}));
        QVERIFY(!m_ws->dm.commit());
    }
    // The mirror alone is never deleted: the transfer would point at nothing.
    const SlipStore::DeleteOutcome alone = SlipStore::deleteSlip(m_ws->session, mirror, QString());
    QVERIFY2(!alone.error, qPrintable(alone.error.text()));
    // Refusing to delete the mirror alone is a message, not a database error.
    QVERIFY(!alone.deleted);
    QCOMPARE(alone.message, QStringLiteral("DİKKAT! Bu giriş fişi birimler arası devrin karşılığıdır; devir fişi "
                                           "silindiğinde onunla birlikte silinir."));

    const SlipStore::DeleteOutcome o = SlipStore::deleteSlip(m_ws->session, transfer, QString());
    QVERIFY2(!o.error, qPrintable(o.error.text()));
    QCOMPARE(o.deleted, deleted);
    QCOMPARE(o.message,
             deleted ? QString()
                     : QStringLiteral("DİKKAT! Devredilen taşınırlar alan birimde çıkış, düşüm, devir ya da zimmet "
                                      "işlemi gördüğünden bu devir fişi silinemez."));
    // On a refusal, both headers, the mirror's two lines and the transfer's DUSUM row all remain;
    // otherwise all of them are gone.
    const int left = deleted ? 0 : 1;
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM WHERE KAYNO IN (?, ?)", {transfer, mirror}).toInt(), 2 * left);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TASHAR WHERE KAYNO = ?", {mirror}).toInt(), 2 * left);
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM DUSUM WHERE KAYNO = ?", {transfer}).toInt(), left);
}

void TestTransferSlipLogic::transferredNumberLeavesOnlyFromTheReceivingUnit_data()
{
    QTest::addColumn<QString>("unit"); // of the write-off after the transfer
    QTest::addColumn<bool>("refused"); // the number left that unit already
    QTest::newRow("from the unit it was transferred from") << "01" << true;
    QTest::newRow("from the unit that received it") << "02" << false;
}

// After computer 5 moves from 01 to 02, only unit 02 may write it off. From 01 the write-off is
// refused with alreadyTakenMessage(5), and no TUR 'K' slip is stored.
void TestTransferSlipLogic::transferredNumberLeavesOnlyFromTheReceivingUnit()
{
    QFETCH(QString, unit);
    QFETCH(bool, refused);
    TransferSlipLogic t(m_ws->session);
    prepareTransfer(t);
    QVERIFY(t.save());
    WriteOffSlipLogic w(m_ws->session);
    QVERIFY(!w.prepare(0));
    w.setUnit(unit);
    w.takeStock(w.store().appendLine(), {Durables::computer, QStringLiteral("ADET"), 5, Currency::fromInt(1),
                                         Currency::fromInt(1000), Currency::fromInt(20)});
    QCOMPARE(w.save(), !refused);
    QCOMPARE(m_ws->messages.shown, refused ? QStringList{WriteOffSlipLogic::alreadyTakenMessage(5)} : QStringList());
    QCOMPARE(scalar(db(), "SELECT COUNT(*) FROM TISLEM WHERE TUR = 'K'").toInt(), refused ? 0 : 1);
}

QTEST_MAIN(TestTransferSlipLogic)
#include "tst_transfersliplogic.moc"
