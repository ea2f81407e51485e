// The code plan's writes that guard the books: a changed code carried to the slip and custody
// lines (or not), deletions of used codes, the VAT-rate change, the quick detail code, and name
// searches with Turkish letters.
#include "codesworkstation.h"
#include "reference/codeplanlogic.h"
#include "reference/itemcodeaddlogic.h"
#include "reference/itemcodecardlogic.h"
#include "reference/vatratechangelogic.h"
#include "support/testenvironment.h"

namespace {
// kA and kB are siblings: both are 21 characters long, share the 18-character parent
// 255.01.01.01.01.01 and differ only in the last group. init puts kA in the plan; kB is added only
// by the tests that need it.
const QString kA = QStringLiteral("255.01.01.01.01.01.01");
const QString kB = QStringLiteral("255.01.01.01.01.01.02");
// The exact question the card asks before it carries a changed code to the slip and custody lines.
// It is compared word for word, so any change to the wording in the logic must be made here too.
const QString kChangeQuestion = QStringLiteral("DİKKAT! Hesap kodunu değiştirdiniz. \n"
                                               "Taşınır işlemlerindeki tüm kodlar güncellenecektir.\n"
                                               "Onaylıyormusunuz...?");
} // namespace

class TestCodePlanLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup() { m_ws.close(); }
    void changedCodeMovesTheLinesOnlyOnYes_data();
    void changedCodeMovesTheLinesOnlyOnYes();
    void cardRefusals_data();
    void cardRefusals();
    void newCodeStartsAtEighteenAndIsAudited();
    void deletingAUsedCodeIsRefused_data();
    void deletingAUsedCodeIsRefused();
    void vatRateChangesOnlyCodesAtTheOldRate();
    void vatRateChangeRefusals_data();
    void vatRateChangeRefusals();
    void detailCodeRefusals_data();
    void detailCodeRefusals();
    void detailCodeIsAddedWithItsRateAndListedBelow();
    void nameSearchFollowsTurkishLetters_data();
    void nameSearchFollowsTurkishLetters();

private:
    CodesWorkstation m_ws;
};

// Each test starts on a freshly opened workstation with kA in the plan. Auditing is switched on in
// both the TANIM row and the session's copy so the two agree; the IZLEM checks below rely on audit
// rows being written.
void TestCodePlanLogic::init()
{
    m_ws.open();
    // If opening failed, the setup below is skipped rather than run against a workstation that is
    // not open.
    if (QTest::currentTestFailed())
        return;
    m_ws.code(kA, QStringLiteral("İpek Halı"));
    m_ws.run(QStringLiteral("UPDATE TANIM SET IZL = 'E'"));
    m_ws.session->tanim.izl = QStringLiteral("E");
}

// Two rows: "Evet" answers Yes to the change question and "Hayır" answers No.
void TestCodePlanLogic::changedCodeMovesTheLinesOnlyOnYes_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Evet") << true;
    QTest::newRow("Hayır") << false;
}

void TestCodePlanLogic::changedCodeMovesTheLinesOnlyOnYes()
{
    QFETCH(bool, yes);
    // kA appears on two slip lines and one custody line. The slip line on 150.98.03 is a bystander
    // that must stay put whatever the answer.
    m_ws.line(1, kA, 7);
    m_ws.line(2, kA, 8);
    m_ws.line(3, QStringLiteral("150.98.03"));
    m_ws.custodyLine(1, kA, 7);
    ItemCodeCardLogic card(*m_ws.session);
    card.openExisting(kA, QStringLiteral("İpek Halı"), 18);
    card.code = kB;
    card.name = QStringLiteral("Yün Halı");
    // Only one answer is queued, so the save can take one question; the asked list below checks
    // that exactly that question came.
    m_ws.messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
    // The save succeeds whichever answer is given. The plan row is renamed either way, and only
    // the lines depend on the answer.
    QVERIFY(card.save());
    QCOMPARE(m_ws.messages.asked, QStringList{kChangeQuestion});
    const QString onCode = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HESKOD = ?");
    // With Yes, both TASHAR lines move from kA to kB (2 and 0); with No they stay on kA (0 and 2).
    // The single ZIMHAR line follows the same rule.
    QCOMPARE(m_ws.count(onCode.arg("TASHAR"), {kB}), yes ? 2 : 0);
    QCOMPARE(m_ws.count(onCode.arg("TASHAR"), {kA}), yes ? 0 : 2);
    QCOMPARE(m_ws.count(onCode.arg("ZIMHAR"), {kB}), yes ? 1 : 0);
    QCOMPARE(m_ws.count(onCode.arg("ZIMHAR"), {kA}), yes ? 0 : 1);
    // The line on an unrelated code is untouched in both rows.
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE HESKOD = '150.98.03'")), 1);
    // The plan holds only the new code, with the new name.
    QCOMPARE(m_ws.count(onCode.arg("HPLAN").replace("HESKOD", "HKOD"), {kA}), 0);
    QCOMPARE(m_ws.value(QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = ?"), {kB}).toString(),
             QStringLiteral("Yün Halı"));
    // The audit row has type 'D' for a change. Its text is built from the new code, the new name
    // and the rate of 18 passed to openExisting.
    QCOMPARE(m_ws.value(QStringLiteral("SELECT TUR || '|' || ACIK FROM IZLEM WHERE BOLUM = 'HPLAN'")).toString(),
             QStringLiteral("D| H.Kodu:") + kB + QStringLiteral(" AdıYün Halı Kdv:18"));
}

// Each row gives four things: whether the card opens an existing code, the code and name typed,
// the one message expected, and which field the card reports as refused (as an int of
// ItemCodeCardLogic::Field).
void TestCodePlanLogic::cardRefusals_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    const int code = int(ItemCodeCardLogic::Field::Code);
    const int name = int(ItemCodeCardLogic::Field::Name);
    // A code of a single blank counts as missing, just as an empty one would.
    QTest::newRow("no code") << false << " "
                             << "Halı"
                             << "Dikkat! Kod Bilgisini Giriniz.." << code;
    QTest::newRow("no name") << false << kB << ""
                             << "Dikkat! Açıklama Bilgisini Giriniz.." << name;
    // The card is opened new on kA and the code is left as kA. kA is already in the plan from
    // init, so the save is refused.
    QTest::newRow("new code in the plan") << false << kA << "Halı"
                                          << "DİKKAT! Bu Kod Tanımı Mevcuttur.." << code;
    // Changing a code into one the plan holds would merge two items: refused the same way.
    QTest::newRow("changed into a code in the plan") << true << "150.98.03"
                                                     << "Halı"
                                                     << "DİKKAT! Bu Kod Tanımı Mevcuttur.." << code;
}

void TestCodePlanLogic::cardRefusals()
{
    QFETCH(bool, change);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, field);
    // 150.98.03 is put in the plan so the row that changes kA into it has an existing code to
    // collide with.
    m_ws.code(QStringLiteral("150.98.03"), QStringLiteral("Kalem"));
    // A slip line on kA lets the last check prove that a refused save carried no line anywhere.
    m_ws.line(1, kA);
    ItemCodeCardLogic card(*m_ws.session);
    if (change)
        card.openExisting(kA, QStringLiteral("İpek Halı"), 18);
    else
        card.openNew(kA);
    card.code = code;
    card.name = name;
    // A Yes is queued in case a question comes, yet every row must still be refused.
    m_ws.messages.answers = {Messages::Answer::Yes};
    QVERIFY(!card.save());
    QCOMPARE(m_ws.messages.shown, QStringList{message});
    QCOMPARE(int(card.refusedField()), field);
    // Exactly one plan code starts with this prefix. So a refused new card added nothing, and a
    // refused change did not move kA to 150.98.03.
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE HKOD STARTING WITH '255.01.01.01.01.'")), 1);
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE HESKOD = ?"), {kA}), 1);
}

// openNew fills the code with the code it is given and the rate with 18, and the title marks an
// addition.
void TestCodePlanLogic::newCodeStartsAtEighteenAndIsAudited()
{
    ItemCodeCardLogic card(*m_ws.session);
    card.openNew(kA);
    QCOMPARE(card.title(), QStringLiteral("TAŞINIR KOD TANIMI (EKLEME)"));
    QCOMPARE(card.code, kA);
    QCOMPARE(card.vatRate, 18.0);
    card.code = kB;
    card.name = QStringLiteral("Yün Halı");
    // If the save fails, the messages shown are printed as the reason.
    QVERIFY2(card.save(), qPrintable(m_ws.messages.shown.join('|')));
    // A brand-new code asks no question, unlike a changed one.
    QVERIFY(m_ws.messages.asked.isEmpty());
    QCOMPARE(m_ws.value(QStringLiteral("SELECT KDV FROM HPLAN WHERE HKOD = ?"), {kB}).toDouble(), 18.0);
    // A new record is audited with type 'Y'. The other tests see 'D' for a change and 'S' for a
    // deletion.
    QCOMPARE(m_ws.value(QStringLiteral("SELECT TUR FROM IZLEM WHERE BOLUM = 'HPLAN'")).toString(), QStringLiteral("Y"));
}

void TestCodePlanLogic::deletingAUsedCodeIsRefused_data()
{
    QTest::addColumn<QString>("used");    // the code on a slip line
    QTest::addColumn<QString>("deleted"); // the code the user deletes
    QTest::addColumn<bool>("refused");
    QTest::newRow("main code, a code under it used") << kA << "255.01.01.01" << true;
    QTest::newRow("the code itself used") << kA << kA << true;
    QTest::newRow("18 characters, a 21-character code under it used") << kA << "255.01.01.01.01.01" << true;
    QTest::newRow("a sibling used") << kB << kA << false;
}

void TestCodePlanLogic::deletingAUsedCodeIsRefused()
{
    QFETCH(QString, used);
    QFETCH(QString, deleted);
    QFETCH(bool, refused);
    m_ws.code(kB, QStringLiteral("Yün Halı"));
    m_ws.code(QStringLiteral("255.01.01.01.01.01"), QStringLiteral("Halılar")); // 255.01.01.01 is in the plan
    m_ws.line(1, used);
    CodePlanLogic plan(*m_ws.session);
    // Yes answers the deletion question. That question is asked in every row before the use check,
    // as the asked comparison shows.
    m_ws.messages.answers = {Messages::Answer::Yes};
    // remove returns true only when it has deleted the row.
    QCOMPARE(plan.remove({deleted, QStringLiteral("Halılar"), 18}), !refused);
    QCOMPARE(m_ws.messages.asked, QStringList{"DİKKAT! Bu Kayıt Silinecektir. Onaylıyormusunuz.?"});
    QCOMPARE(m_ws.messages.shown,
             refused ? QStringList{"Dikkat! Bu Kayıt Kullanılmıştır Silemezsiniz.."} : QStringList());
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE HKOD = ?"), {deleted}), refused ? 1 : 0);
    // Only the sibling row reaches here. Its 'S' audit row carries the deleted code and the name
    // from the PlanRow passed to remove.
    if (!refused)
        QCOMPARE(m_ws.value(QStringLiteral("SELECT ACIK FROM IZLEM WHERE TUR = 'S'")).toString(),
                 QStringLiteral("Kodu:") + deleted + QStringLiteral(" Adı:Halılar Açık:01 01 01 01 01"));

    // Answered No, nothing is deleted.
    m_ws.messages.clear();
    // Once the messages are cleared, no Yes is queued, so remove returns false and kB stays in the
    // plan even though nothing uses it.
    QVERIFY(!plan.remove({kB, QStringLiteral("Yün Halı"), 18}));
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE HKOD = ?"), {kB}), 1);
}

void TestCodePlanLogic::vatRateChangesOnlyCodesAtTheOldRate()
{
    // kB at 18 and 150.98.01 at 8 join kA. The line on kB records a rate of its own, which the
    // change must leave alone.
    m_ws.code(kB, QStringLiteral("Yün Halı"), 18);
    m_ws.code(QStringLiteral("150.98.01"), QStringLiteral("Deneme"), 8);
    m_ws.line(1, kB); // the line keeps its recorded rate
    const QString at = QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE KDV = ?");
    // The counts are taken before the change. Afterwards the codes at 18 merge into 20: with at18
    // = 2 and at20 = 0, that gives 0 at 18 and 2 at 20, while every other rate keeps its count.
    const int at18 = m_ws.count(at, {18});
    const int at20 = m_ws.count(at, {20});
    const int others = m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE KDV NOT IN (18, 20)"));
    // There must be at least two codes at 18, so the change has rows to move.
    QVERIFY(at18 >= 2);
    VatRateChangeLogic change(*m_ws.session);
    change.oldRate = 18;
    change.newRate = 20;
    m_ws.messages.answers = {Messages::Answer::Yes};
    QVERIFY(change.apply());
    QCOMPARE(m_ws.messages.asked,
             QStringList{"DİKKAT! Bütün Kdv Oranları Yenisi ile Değiştirilecektir. \nOnaylıyormusunuz...?"});
    QCOMPARE(m_ws.count(at, {18}), 0);
    QCOMPARE(m_ws.count(at, {20}), at18 + at20);
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE KDV NOT IN (18, 20)")), others);
    QCOMPARE(m_ws.value(QStringLiteral("SELECT KDV FROM HPLAN WHERE HKOD = '150.98.01'")).toDouble(), 8.0);
    // The slip line keeps 18 in KDVOR: the change rewrites HPLAN only.
    QCOMPARE(m_ws.value(QStringLiteral("SELECT KDVOR FROM TASHAR")).toDouble(), 18.0);
    // Committed: another connection sees it.
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    QCOMPARE(scalar(other, at, {18}).toInt(), 0);
}

void TestCodePlanLogic::vatRateChangeRefusals_data()
{
    QTest::addColumn<double>("oldRate");
    QTest::addColumn<double>("newRate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("yes");
    // A rate of 0.0 counts as not entered, for both the old and the new rate. Answering No shows
    // no message at all.
    QTest::newRow("no old rate") << 0.0 << 20.0 << "Dikkat! Değiştirmek istediğiniz oranı belirtmelisiniz" << true;
    QTest::newRow("no new rate") << 18.0 << 0.0 << "Dikkat! Yeni oranı girmelisiniz.." << true;
    QTest::newRow("answered No") << 18.0 << 20.0 << "" << false;
}

void TestCodePlanLogic::vatRateChangeRefusals()
{
    QFETCH(double, oldRate);
    QFETCH(double, newRate);
    QFETCH(QString, message);
    QFETCH(bool, yes);
    // The count at 20 is taken before the attempt; if it is unchanged afterwards, no rate was
    // written.
    const int at20 = m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE KDV = 20"));
    VatRateChangeLogic change(*m_ws.session);
    change.oldRate = oldRate;
    change.newRate = newRate;
    m_ws.messages.answers = {yes ? Messages::Answer::Yes : Messages::Answer::No};
    QVERIFY(!change.apply());
    QCOMPARE(m_ws.messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE KDV = 20")), at20);
}

// The add window is opened under the 18-character main code 255.01.01.01.01.01. The rows are: the
// main code itself; a code whose groups differ from it (01.02 against 01.01); a blank name; and
// kA, which is already in the plan.
void TestCodePlanLogic::detailCodeRefusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("the main code") << "255.01.01.01.01.01"
                                   << "Halı"
                                   << "Dikkat! Ana Hesap Kodu İle Aynı Kodu Giremezsiniz..";
    QTest::newRow("not under the main code") << "255.01.02.01.01.01.01"
                                             << "Halı"
                                             << "Dikkat! Ana Hesap Kodu İle Uyuşmazlık Var..";
    QTest::newRow("no name") << kB << " "
                             << "Dikkat! Hesap Adını Giriniz..";
    QTest::newRow("in the plan") << kA << "Halı"
                                 << "Dikkat! Bu Hesap Daha Önceden Tanımlanmıştır..";
}

void TestCodePlanLogic::detailCodeRefusals()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const int before = m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN"));
    ItemCodeAddLogic add(*m_ws.session);
    add.open(QStringLiteral("255.01.01.01.01.01"), QStringLiteral("Halılar"));
    // setCode also returns false for the accepted code in the next test. So each refusal is
    // checked through save and the single message it shows.
    QVERIFY(!add.setCode(code));
    add.name = name;
    QVERIFY(!add.save());
    QCOMPARE(m_ws.messages.shown, QStringList{message});
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN")), before);
}

void TestCodePlanLogic::detailCodeIsAddedWithItsRateAndListedBelow()
{
    ItemCodeAddLogic add(*m_ws.session);
    // Opened under the 15-character code 255.01.01.01.01, the code starts as the main code and the
    // rate as 18.
    add.open(QStringLiteral("255.01.01.01.01"), QStringLiteral("Halılar"));
    QCOMPARE(add.code(), QStringLiteral("255.01.01.01.01"));
    QCOMPARE(add.vatRate, 18.0);
    // Codes beginning with a short code are listed, last first; from 18 characters on, none.
    QCOMPARE(add.existing().size(), 2);
    // Listed last first, kA comes at the head.
    QCOMPARE(add.existing().first().code, kA);
    // At 18 characters the list of codes under the main code is empty.
    QVERIFY(!add.setCode(QStringLiteral("255.01.01.01.01.01")));
    QVERIFY(add.existing().isEmpty());
    // kB lies under the main code. It is saved with its own name and a rate of 20 instead of the
    // 18 it started with.
    QVERIFY(!add.setCode(kB));
    add.name = QStringLiteral("Yün Halı");
    add.vatRate = 20;
    QVERIFY(add.save());
    QVERIFY(m_ws.messages.shown.isEmpty());
    QCOMPARE(m_ws.value(QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = ?"), {kB}).toString(),
             QStringLiteral("Yün Halı"));
    QCOMPARE(m_ws.value(QStringLiteral("SELECT KDV FROM HPLAN WHERE HKOD = ?"), {kB}).toDouble(), 20.0);
    // No audit row; the code waits in the session's transaction (a slip being edited is not committed).
    QCOMPARE(m_ws.count(QStringLiteral("SELECT COUNT(*) FROM IZLEM")), 0);
    QSqlDatabase other = m_ws.database->openExtra(QStringLiteral("other"));
    // A second connection does not see kB, so the save left it uncommitted.
    QCOMPARE(scalar(other, QStringLiteral("SELECT COUNT(*) FROM HPLAN WHERE HKOD = ?"), {kB}).toInt(), 0);
}

// The Turkish letter pairs are ı/I and i/İ. "ışık" finds "IŞIK BORUSU", "ipek" finds "İpek Halı",
// and upper-case "KİLİM" finds "Yün kilim". A lone quote is searched as a plain character and
// matches none of these names.
void TestCodePlanLogic::nameSearchFollowsTurkishLetters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("dotless ı finds I") << "ışık" << QStringList{"150.98.02"};
    QTest::newRow("i finds İ") << "ipek" << QStringList{kA};
    QTest::newRow("upper-case typed finds lower-case") << "KİLİM" << QStringList{"150.98.01"};
    QTest::newRow("quote is only a letter") << "'" << QStringList();
}

void TestCodePlanLogic::nameSearchFollowsTurkishLetters()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    m_ws.code(QStringLiteral("150.98.01"), QStringLiteral("Yün kilim"));
    m_ws.code(QStringLiteral("150.98.02"), QStringLiteral("IŞIK BORUSU"));
    CodePlanLogic plan(*m_ws.session);
    // type, like the loaders in these tests, returns false when it succeeds.
    QVERIFY(!plan.type(CodePlanLogic::Key::Name, typed));
    QStringList codes;
    // Only 150.98.* and kA are kept, so any other plan codes do not affect the comparison.
    for (const PlanRow& r : plan.rows())
        if (r.code.startsWith(QLatin1String("150.98")) || r.code == kA)
            codes << r.code;
    QCOMPARE(codes, found);
    // The code search lists the codes beginning with the text, in code order.
    QVERIFY(!plan.type(CodePlanLogic::Key::Code, QStringLiteral("150.98")));
    QCOMPARE(plan.rows().size(), 2);
    // rowOf gives the index in rows(). 150.98.02 comes second, after 150.98.01.
    QCOMPARE(plan.rowOf(QStringLiteral("150.98.02")), 1);
}

QTEST_MAIN(TestCodePlanLogic)
#include "tst_codeplanlogic.moc"
