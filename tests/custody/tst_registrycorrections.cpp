// Renumbering, changing one number and changing the code of a numbered line: the guards, the
// messages, the references that follow their lines, and a database error that changes nothing.
#include "custody/registrycorrections.h"
#include "custody/registrylistlogic.h"
#include "registryfixture.h"
#include "support/testenvironment.h"

namespace {
// The carpet and the car have different codes, which lets the tests put the same number under two
// codes.
const QString kCarpet = QStringLiteral("255.01.01.01.01");
const QString kCar = QStringLiteral("254.01.01.01");
// Shown by every command in the database error test when its write fails.
const QString kFailed = QStringLiteral("DİKKAT! Hata olduğundan Değişiklik Yapılamadı.");

// Numbers of the lines of one table by their key, in key order: "KAYNO/HARNO:SICIL/ESICIL".
QStringList numbersOf(const RegistryFixture& f, const QString& table)
{
    QStringList list;
    Query q(f.ws->db());
    // On a query error the list holds only the error text, so the comparison fails and prints the
    // cause.
    if (!q.exec(QStringLiteral("SELECT KAYNO, HARNO, SICIL, ESICIL FROM %1 ORDER BY KAYNO, HARNO").arg(table)))
        return {q.error().text()};
    while (q.next())
        list << QStringLiteral("%1/%2:%3/%4").arg(q.text(0), q.text(1), q.text(2), q.text(3));
    return list;
}
} // namespace

class TestRegistryCorrections : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { m_f.open(); }
    void cleanup() { m_f.close(); }
    void renumberingGuards_data();
    void renumberingGuards();
    void renumberingAListFilteredToOneUnit();
    void swappedNumbersKeepTheirReferences();
    void changeNumber_data();
    void changeNumber();
    void databaseErrorChangesNothing_data();
    void databaseErrorChangesNothing();
    void changeCode();

private:
    // Order 2 is the order by number; the guard rows show that renumbering refuses orders 0 and 1.
    QList<RegistryRow> listOf(const QString& unit, int order = 2);
    RegistryFixture m_f;
};

QList<RegistryRow> TestRegistryCorrections::listOf(const QString& unit, int order)
{
    RegistryListLogic logic(m_f.ws->session);
    // Any load or refresh error gives an empty list, and the tests that count rows then fail.
    if (logic.load())
        return {};
    logic.chooseUnit(unit);
    logic.chooseOrder(order);
    if (logic.refresh())
        return {};
    return logic.rows();
}

void TestRegistryCorrections::renumberingGuards_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("asked");
    const QString question =
        QStringLiteral("DİKKAT! Taşınır Sicil Numaraları yeniden oluşturulacaktır.Onaylıyormusunuz");
    // The refused rows queue a Yes, yet the question list stays empty, so the guards run before
    // the question is asked.
    QTest::newRow("not the service user") << "AYSE" << 2 << true << "İşlem Yetkiniz Yoktur." << QStringList{};
    QTest::newRow("sorted by code") << "ZEMU" << 0 << true << "Sıralama Sicil Nosuna Göre Olmalı" << QStringList{};
    QTest::newRow("sorted by name") << "ZEMU" << 1 << true << "Sıralama Sicil Nosuna Göre Olmalı" << QStringList{};
    // With no Yes queued, the question is asked once, no message follows and the number stays 7.
    QTest::newRow("No") << "ZEMU" << 2 << false << "" << QStringList{question};
}

void TestRegistryCorrections::renumberingGuards()
{
    QFETCH(QString, user);
    QFETCH(int, order);
    QFETCH(bool, yes);
    QFETCH(QString, message);
    QFETCH(QStringList, asked);
    m_f.entry(QStringLiteral("B01"), kCarpet, 7);
    m_f.ws->session.user.label = user;
    if (yes)
        m_f.ws->messages.answers << Messages::Answer::Yes;
    QVERIFY(!RegistryCorrections(m_f.ws->session)
                 .renumber(listOf(QStringLiteral("Tümü"), order), RegistryListFilter::Order(order)));
    QCOMPARE(m_f.ws->messages.last(), message);
    QCOMPARE(m_f.ws->messages.asked, asked);
    QCOMPARE(m_f.value(QStringLiteral("SELECT SICIL FROM TASHAR")).toInt(), 7);
}

void TestRegistryCorrections::renumberingAListFilteredToOneUnit()
{
    // Unit B01: numbers 7, 9 and 15, the 9 in custody, the 15 written off; unit B02 uses 1 and 2
    // of the same code, its 1 in custody.
    m_f.entry(QStringLiteral("B01"), kCarpet, 9, 1, 200);
    m_f.entry(QStringLiteral("B01"), kCarpet, 15, 1, 300);
    // The entries go in as 9, 15, 7, so slip order differs from number order and the renumbering
    // has to follow the numbers.
    m_f.entry(QStringLiteral("B01"), kCarpet, 7, 1, 100);
    m_f.entry(QStringLiteral("B02"), kCarpet, 1, 1, 100);
    m_f.entry(QStringLiteral("B02"), kCarpet, 2, 1, 200);
    m_f.out(QStringLiteral("B01"), kCarpet, 15, 1, 300);
    m_f.custody(QStringLiteral("B01"), kCarpet, 9);
    m_f.custody(QStringLiteral("B02"), kCarpet, 1);
    // Setting the generator to 15 lets the check below prove that renumbering neither advances nor
    // resets it.
    QVERIFY(!Query::run(m_f.ws->db(), QStringLiteral("SET GENERATOR GEN_SICIL TO 15")));
    QVERIFY(!m_f.ws->dm.commit());

    m_f.ws->messages.answers << Messages::Answer::Yes;
    QVERIFY(RegistryCorrections(m_f.ws->session)
                .renumber(listOf(QStringLiteral("MALİ HİZMETLER")), RegistryListFilter::Order::Number));
    QCOMPARE(m_f.ws->messages.shown, QStringList{"Sıralama İşlemi Tamamlandı"});
    // Slips 1–3 the B01 entries (9, 15, 7 → 2, 3, 1), 4–5 B02's, 6 the write-off of 15.
    QCOMPARE(numbersOf(m_f, QStringLiteral("TASHAR")),
             (QStringList{"1/1:2/0", "2/2:3/0", "3/3:1/0", "4/4:1/0", "5/5:2/0", "6/6:3/3"}));
    // B01's custody of 9 follows it to 2, and B02's custody of 1 is untouched.
    QCOMPARE(numbersOf(m_f, QStringLiteral("ZIMHAR")), (QStringList{"1/1:2/0", "2/2:1/0"}));
    QCOMPARE(
        m_f.value(QStringLiteral("SELECT LIST(ESSIC, ',') FROM (SELECT ESSIC FROM TASHAR ORDER BY HARNO)")).toString(),
        QStringLiteral("9,15,7,1,2,15"));
    QCOMPARE(m_f.value(QStringLiteral("SELECT GEN_ID(GEN_SICIL, 0) FROM RDB$DATABASE")).toInt(), 15);
    // Committed: another connection sees it.
    QCOMPARE(scalar(m_f.database->db(), QStringLiteral("SELECT SICIL FROM TASHAR WHERE HARNO = 1")).toInt(), 2);
}

void TestRegistryCorrections::swappedNumbersKeepTheirReferences()
{
    // Two carpets of one unit: A numbered 2 with its released custody, B numbered 1 in custody and
    // with a transfer line. Given in the order A, B they swap numbers: A 1, B 2.
    m_f.entry(QStringLiteral("B01"), kCarpet, 2, 1, 100);                    // A, slip 1
    m_f.entry(QStringLiteral("B01"), kCarpet, 1, 1, 100);                    // B, slip 2
    m_f.custody(QStringLiteral("B01"), kCarpet, 2, true);                    // A's former custody
    m_f.custody(QStringLiteral("B01"), kCarpet, 1);                          // B in custody
    m_f.out(QStringLiteral("B01"), kCarpet, 1, 1, 100, QStringLiteral("B")); // B transferred, slip 3
    QList<RegistryRow> rows = listOf(QStringLiteral("MALİ HİZMETLER"));
    QCOMPARE(rows.size(), 3);
    // In number order B (1) comes before A (2), and the row at index 2 holds A's number 2; listing
    // A first gives A 1 and B 2.
    QList<RegistryRow> swapped{rows.at(2), rows.at(0)}; // A (2) first, then B (1)
    QCOMPARE(swapped.at(0).sicil, 2);
    QCOMPARE(swapped.at(1).kayno, 2);

    // writeRenumbering numbers the rows in the given order, with no guard or question, and returns
    // the database error if any.
    const DbError e = RegistryCorrections(m_f.ws->session).writeRenumbering(swapped);
    QVERIFY2(!e, qPrintable(e.text()));
    // The transfer line (slip 3) follows B to 2 in both its number and its former number.
    QCOMPARE(numbersOf(m_f, QStringLiteral("TASHAR")), (QStringList{"1/1:1/0", "2/2:2/0", "3/3:2/2"}));
    // A's released custody says 1, B's current custody 2.
    QCOMPARE(numbersOf(m_f, QStringLiteral("ZIMHAR")), (QStringList{"1/1:0/1", "2/2:2/0"}));
}

void TestRegistryCorrections::changeNumber_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("custody");
    // Car 5 has its entry (slip 1), a write-off (slip 3) and two custody lines, the second
    // released; the carpet uses 6.
    const QStringList before{"1/1:5/0", "2/2:6/0", "3/3:5/5"};
    const QStringList custodyBefore{"1/1:5/0", "2/2:0/5"};
    // No queued input stands for a cancelled prompt: the result is 0 and no message is shown.
    QTest::newRow("cancelled") << QStringList{} << 0 << "" << before << custodyBefore;
    QTest::newRow("not a number") << QStringList{"12a"} << 0 << "Hatalı Numara Girdiniz.." << before << custodyBefore;
    QTest::newRow("0 does nothing") << QStringList{"0"} << 0 << "" << before << custodyBefore;
    // 6 belongs to the carpet under another code, yet it is refused, so the check covers numbers
    // used under any code.
    QTest::newRow("a used number") << QStringList{"6"} << 0 << "DİKKAT! Bu Sicil Kullanılmaktadır." << before
                                   << custodyBefore;
    // Every line and custody line of 5 follows, the former numbers (ESICIL) too.
    QTest::newRow("a free number") << QStringList{"30"} << 30 << "" << QStringList{"1/1:30/0", "2/2:6/0", "3/3:30/30"}
                                   << QStringList{"1/1:30/0", "2/2:0/30"};
}

void TestRegistryCorrections::changeNumber()
{
    QFETCH(QStringList, typed);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, custody);
    m_f.entry(QStringLiteral("B01"), kCar, 5);
    m_f.entry(QStringLiteral("B01"), kCarpet, 6);
    m_f.out(QStringLiteral("B01"), kCar, 5);
    m_f.custody(QStringLiteral("B01"), kCar, 5);
    m_f.custody(QStringLiteral("B01"), kCar, 5, true);
    m_f.ws->messages.inputs = typed;
    // The result is the new number, or 0 whenever nothing changed.
    QCOMPARE(RegistryCorrections(m_f.ws->session).changeNumber(5), result);
    // Exactly one prompt is shown in every row, cancelled or not.
    QCOMPARE(m_f.ws->messages.prompts, QStringList{"Sicil Değiştirme/Yeni Sicil Noyu Giriniz"});
    QCOMPARE(m_f.ws->messages.last(), message);
    QCOMPARE(numbersOf(m_f, QStringLiteral("TASHAR")), lines);
    QCOMPARE(numbersOf(m_f, QStringLiteral("ZIMHAR")), custody);
}

void TestRegistryCorrections::databaseErrorChangesNothing_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("Sicil No Sırala") << 0;
    QTest::newRow("Sicil No Değiş") << 1;
    QTest::newRow("Taşınır Kodu Değiş") << 2;
}

void TestRegistryCorrections::databaseErrorChangesNothing()
{
    QFETCH(int, command);
    m_f.entry(QStringLiteral("B01"), kCar, 5);
    m_f.custody(QStringLiteral("B01"), kCar, 5);
    // Custody lines cannot be changed: the last write of every command fails.
    for (const char* sql :
         {"CREATE EXCEPTION E_NO_CHANGE 'no change'",
          "CREATE TRIGGER T_NO_CHANGE FOR ZIMHAR BEFORE UPDATE AS BEGIN EXCEPTION E_NO_CHANGE; END"}) {
        const DbError e = Query::run(m_f.ws->db(), QString::fromUtf8(sql));
        QVERIFY2(!e, qPrintable(e.text()));
        QVERIFY(!m_f.ws->dm.commit());
    }
    RegistryCorrections corrections(m_f.ws->session);
    bool done = true;
    if (command == 0) {
        m_f.ws->messages.answers << Messages::Answer::Yes;
        // A Yes is queued so renumbering passes its question and reaches the writes.
        done = corrections.renumber(listOf(QStringLiteral("Tümü")), RegistryListFilter::Order::Number);
    } else if (command == 1) {
        m_f.ws->messages.inputs << QStringLiteral("8");
        done = corrections.changeNumber(5) != 0;
    } else {
        done = corrections.changeCode(5, kCar, QStringLiteral("254.01.01.02"));
    }
    QVERIFY(!done);
    QCOMPARE(m_f.ws->messages.last(), kFailed);
    // The line and code written before the failing custody update are unchanged, so that earlier
    // write does not persist.
    QCOMPARE(numbersOf(m_f, QStringLiteral("TASHAR")), QStringList{"1/1:5/0"});
    QCOMPARE(m_f.value(QStringLiteral("SELECT HESKOD FROM TASHAR")).toString(), kCar);
    // After the failure the session is still in a transaction.
    QVERIFY(m_f.ws->dm.inTransaction());
}

void TestRegistryCorrections::changeCode()
{
    m_f.entry(QStringLiteral("B01"), kCar, 5);
    // The carpet also numbered 5 checks that changing the car's code touches only lines of the
    // given code.
    m_f.entry(QStringLiteral("B01"), kCarpet, 5); // the same number under another code stays
    m_f.custody(QStringLiteral("B01"), kCar, 5);
    RegistryCorrections corrections(m_f.ws->session);
    // Giving the same code is refused with a message.
    QVERIFY(!corrections.changeCode(5, kCar, kCar));
    QCOMPARE(m_f.ws->messages.last(), QStringLiteral("DİKKAT! Aynı Kodu Girdiniz."));
    QVERIFY(corrections.changeCode(5, kCar, QStringLiteral("254.01.01.02")));
    // Ordered by harno: the car line now has the new code, and the carpet line keeps its own.
    QCOMPARE(m_f.value(QStringLiteral("SELECT LIST(HESKOD, ',') FROM (SELECT HESKOD FROM TASHAR ORDER BY HARNO)"))
                 .toString(),
             QStringLiteral("254.01.01.02,") + kCarpet);
    // The custody line of car 5 moves to the new code as well.
    QCOMPARE(m_f.value(QStringLiteral("SELECT HESKOD FROM ZIMHAR")).toString(), QStringLiteral("254.01.01.02"));
}

QTEST_GUILESS_MAIN(TestRegistryCorrections)
#include "tst_registrycorrections.moc"
