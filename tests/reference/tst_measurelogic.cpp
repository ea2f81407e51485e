// Measures: a measure on a slip line is neither renamed nor deleted; F6 drops what F5 would
// have committed; the rights of section 47 govern saving and deleting.
#include "codesworkstation.h"
#include "reference/measurelogic.h"
#include "support/testenvironment.h"

// Each test gets a freshly opened workstation from init() and closes it in cleanup(), so a measure
// added, renamed or deleted in one test is not seen by the next.
class TestMeasureLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { m_ws.close(); }
    void usedMeasureIsKept_data();
    void usedMeasureIsKept();
    void saveCommitsAndCancelRollsBack();
    void rightsOfSection47_data();
    void rightsOfSection47();

private:
    CodesWorkstation m_ws;
};

void TestMeasureLogic::init()
{
    m_ws.open();
    // If open() already recorded a failure, the slip line is not written into a workstation that
    // never opened.
    if (QTest::currentTestFailed())
        return;
    m_ws.line(1, QStringLiteral("150.01.01.01"), 0, QStringLiteral("KG"));
    m_ws.dm->commit();
}

// Both measures must already be in the measure list, because the test first checks that
// MeasureLogic lists them. KG is used by the slip line written in init(); TON is used by none.
void TestMeasureLogic::usedMeasureIsKept_data()
{
    QTest::addColumn<QString>("measure");
    QTest::addColumn<bool>("used");
    QTest::newRow("used") << "KG" << true;
    QTest::newRow("unused") << "TON" << false;
}

// Whether the measure is used decides every outcome. For KG, rename() returns false with a warning
// and KG stays listed; remove() still asks for confirmation, then refuses with a second warning
// and the OLCU row stays. For TON, the rename succeeds and the renamed row is deleted without any
// warning.
void TestMeasureLogic::usedMeasureIsKept()
{
    QFETCH(QString, measure);
    QFETCH(bool, used);
    MeasureLogic measures(*m_ws.session);
    QVERIFY(!measures.open());
    QVERIFY(measures.measures().contains(measure));
    QCOMPARE(measures.rename(measure, QStringLiteral("YENİ")), !used);
    QCOMPARE(m_ws.messages.shown,
             used ? QStringList{"DİKKAT! Bu Kayıt Kullanılmıştır. Değişiklik Yapamazsınız."} : QStringList());
    QCOMPARE(measures.measures().contains(measure), used);
    m_ws.messages.clear();
    // A successful rename means the row is now found only under the new name, so the delete has to
    // target "YENİ". For a refused rename the old name is still the right key.
    const QString current = used ? measure : QStringLiteral("YENİ");
    m_ws.messages.answers = {Messages::Answer::Yes};
    // A Yes answer is queued before the call, so a refusal here can only come from the measure
    // being used, not from the confirmation.
    QCOMPARE(measures.remove(current), !used);
    QCOMPARE(m_ws.messages.asked, QStringList{"DİKKAT! Bu Kayıt Silinecektir. Onaylıyormusunuz.?"});
    QCOMPARE(m_ws.messages.shown, used ? QStringList{"Dikkat! Bu Kayıt Kullanılmıştır Silemezsiniz.."} : QStringList());
    // Counted in the database rather than in measures(): 1 means the used row survived; 0 means
    // the renamed, unused row is gone.
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = ?"), {current}), used ? 1 : 0);
    // Answered No, nothing is deleted.
    m_ws.messages.clear();
    // clear() also empties the queued answers, so the confirmation is not answered Yes and ADET
    // keeps its single OLCU row.
    QVERIFY(!measures.remove(QStringLiteral("ADET")));
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = 'ADET'")), 1);
}

// add() only changes the pending state. cancel() must drop it, so BİDON is counted 0. After a
// second add(), save() must commit it.
void TestMeasureLogic::saveCommitsAndCancelRollsBack()
{
    MeasureLogic measures(*m_ws.session);
    QVERIFY(!measures.open());
    QVERIFY(measures.add(QStringLiteral("BİDON")));
    // Two spaces trim to nothing, so the second add() is refused and adds no row.
    QVERIFY(!measures.add(QStringLiteral("  "))); // a blank row is not stored
    QVERIFY(measures.measures().contains(QStringLiteral("BİDON")));
    measures.cancel();
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = 'BİDON'")), 0);
    QVERIFY(measures.add(QStringLiteral("BİDON")));
    QVERIFY(measures.save());
    // A separate connection sees only what was committed, so counting one BİDON row through it
    // proves that save() committed and did not merely write inside an open transaction.
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    QCOMPARE(scalar(other, QStringLiteral("SELECT COUNT(*) FROM OLCU WHERE OLCU = 'BİDON'")).toInt(), 1);
}

// Each row sets whether logins are in force and the add, change and delete letters of section 47.
// Across the rows, saving needs both the add and the change letter to be "E", and deleting needs
// the delete letter. For example, "no change right" gives canSave false and canDelete true. With
// logins off, "H" everywhere still allows both. Empty letters refuse both, just like "H".
void TestMeasureLogic::rightsOfSection47_data()
{
    QTest::addColumn<bool>("loginsInForce");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<bool>("canSave");
    QTest::addColumn<bool>("canDelete");
    QTest::newRow("no logins: everything") << false << "H"
                                           << "H"
                                           << "H" << true << true;
    QTest::newRow("all rights") << true << "E"
                                << "E"
                                << "E" << true << true;
    QTest::newRow("no add right") << true << "H"
                                  << "E"
                                  << "E" << false << true;
    QTest::newRow("no change right") << true << "E"
                                     << "H"
                                     << "E" << false << true;
    QTest::newRow("no delete right") << true << "E"
                                     << "E"
                                     << "H" << true << false;
    QTest::newRow("empty rights refuse") << true << ""
                                         << ""
                                         << "" << false << false;
}

// The same rights govern the state of the buttons, given by canSave() and canDelete(), and the
// real outcome of remove() and save().
void TestMeasureLogic::rightsOfSection47()
{
    QFETCH(bool, loginsInForce);
    QFETCH(QString, add);
    QFETCH(QString, change);
    QFETCH(QString, remove);
    QFETCH(bool, canSave);
    QFETCH(bool, canDelete);
    // Stored as the text "1" or "0" in the session's settings row, which is the switch the "no
    // logins" row depends on.
    m_ws.session->tanim.udur = loginsInForce ? QStringLiteral("1") : QStringLiteral("0");
    // Section 25 gets every right, so any refusal in this test can only come from section 47's own
    // row.
    m_ws.session->rights.setRows({{47, QStringLiteral("E"), add, change, remove}, {25, "E", "E", "E", "E"}});
    MeasureLogic measures(*m_ws.session);
    QVERIFY(!measures.open());
    QCOMPARE(measures.canSave(), canSave);
    QCOMPARE(measures.canDelete(), canDelete);
    // Without the right nothing is deleted, not even after a Yes.
    m_ws.messages.answers = {Messages::Answer::Yes};
    QCOMPARE(measures.remove(QStringLiteral("TON")), canDelete);
    // add() is accepted under every set of rights, so the refusal of save() comes from the rights
    // and not from a refused row.
    QVERIFY(measures.add(QStringLiteral("BİDON")));
    QCOMPARE(measures.save(), canSave);
}

QTEST_MAIN(TestMeasureLogic)
#include "tst_measurelogic.moc"
