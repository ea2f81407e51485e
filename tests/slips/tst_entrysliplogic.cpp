// The entry slip window's rules without its widgets: typing item codes, the registry-number
// guards, the quantity check, the request import, the counterpart by kind, and print then cancel.
#include "platform/report/reportoutput.h"
#include "slipfixture.h"
#include "slips/entrysliplogic.h"
#include "slips/registrynumbers.h"
#include "support/testenvironment.h"

namespace {
const QString kPen = QStringLiteral("150.01.01.04");
const QString kDesk = QStringLiteral("255.01.01.01.01");
// An 18-character detail code; its parent 150.13.04.01.01 asks for the picker instead of being
// taken.
const QString kLeaf18 = QStringLiteral("150.13.04.01.01.01");
} // namespace

class TestEntrySlipLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();

    void typedCode_data();
    void typedCode();
    void registryNumberEditableOnDurableLinesOnly();
    void typedRegistryNumber_data();
    void typedRegistryNumber();
    void lineInCustodyCannotBeEditedOrDeleted();
    void quantityBelowIssuedIsRefused();
    void counterpartFollowsTheKind();
    void requestImport();
    void printThenCancelLeavesNothing();
    void negativeAmountsAreRefused_data();
    void negativeAmountsAreRefused();

private:
    // A saved entry slip of one line; returns its record number.
    int savedSlip(const QString& code, double qty, double price);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
    std::unique_ptr<EntrySlipLogic> m_logic;
};

void TestEntrySlipLogic::init()
{
    openSlipWorkstation(m_db, m_ws);
    if (QTest::currentTestFailed())
        return;
    m_logic = std::make_unique<EntrySlipLogic>(m_ws->session);
    // prepare(0) starts an unsaved slip, while prepare(1, kayno) in the tests reopens a saved one;
    // the date is set in the working year before any line is typed.
    QVERIFY(!m_logic->prepare(0));
    m_logic->header().set("TARIH", QDate(2026, 2, 2));
}

void TestEntrySlipLogic::cleanup()
{
    // The logic is built on the workstation's session, so it goes first, then the workstation,
    // then the database it connects to.
    m_logic.reset();
    m_ws.reset();
    m_db.reset();
}

int TestEntrySlipLogic::savedSlip(const QString& code, double qty, double price)
{
    // A logic of its own, so the unsaved slip in m_logic stays untouched; 0 is returned when
    // prepare fails or save is refused, and callers test for a value above 0.
    EntrySlipLogic logic(m_ws->session);
    if (logic.prepare(0))
        return 0;
    // Dated in January, before the exit slip of 2026-01-20 that quantityBelowIssuedIsRefused adds
    // against it.
    logic.header().set("TARIH", QDate(2026, 1, 10));
    const int row = logic.appendLine();
    logic.typeCode(row, code);
    logic.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromDouble(qty));
    logic.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromDouble(price));
    // After a successful save the header holds the record number given to the new slip.
    return logic.save() ? logic.header().kayno() : 0;
}

void TestEntrySlipLogic::typedCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("heskod"); // the line's code afterwards
    QTest::addColumn<QStringList>("messages");
    using R = EntrySlipLogic::CodeResult;
    QTest::newRow("leaf of 18 characters") << kLeaf18 << int(R::Taken) << kLeaf18 << QStringList{};
    QTest::newRow("leaf of 12 characters") << kPen << int(R::Taken) << kPen << QStringList{};
    // Not in the plan: refused, and the line keeps kDesk, the code typed before it.
    QTest::newRow("not in the plan") << "150.99.99" << int(R::Refused) << kDesk
                                     << QStringList{"DİKKAT! Hesap Kodu Hatalı.."};
    // A parent code is not taken either; the line keeps kDesk and the window is told to open the
    // picker.
    QTest::newRow("parent opens the picker") << "150.13.04.01.01" << int(R::NeedsPicker) << kDesk
                                             << QStringList{"DİKKAT! Detay Hesap için İşlem Yapmalısınız.."};
}

void TestEntrySlipLogic::typedCode()
{
    QFETCH(QString, code);
    QFETCH(int, result);
    QFETCH(QString, heskod);
    QFETCH(QStringList, messages);
    const int row = m_logic->appendLine();
    // Every row starts from kDesk on the line, so a refused code visibly leaves the earlier code
    // in place.
    QCOMPARE(m_logic->typeCode(row, kDesk), EntrySlipLogic::CodeResult::Taken);
    // Messages of the first typing are cleared, so only those of the second remain to compare.
    m_ws->messages.clear();
    QCOMPARE(int(m_logic->typeCode(row, code)), result);
    QCOMPARE(m_logic->lines().at(row).heskod, heskod);
    QCOMPARE(m_ws->messages.shown, messages);
    // The measure defaulted to the first one; the rate came from the plan (accounts 150/255 carry 20).
    QCOMPARE(m_logic->lines().at(row).olcu, QStringLiteral("ADET"));
    QCOMPARE(m_logic->lines().at(row).kdvor.toString(), QStringLiteral("20.0000"));
}

void TestEntrySlipLogic::registryNumberEditableOnDurableLinesOnly()
{
    const int row = m_logic->appendLine();
    // A fresh line has no code, so it is not durable and its registry number is locked.
    QVERIFY(!m_logic->registryEditable(row));
    m_logic->typeCode(row, kDesk);
    QVERIFY(m_logic->registryEditable(row));
    m_logic->typeCode(row, kPen);
    QVERIFY(!m_logic->registryEditable(row));
    // Once the code is consumable again, a typed number is refused and the line keeps 0.
    QVERIFY(!m_logic->typeRegistryNumber(row, 5));
    QCOMPARE(m_logic->lines().at(row).sicil, 0);
}

void TestEntrySlipLogic::typedRegistryNumber_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<QString>("message");
    // Number 1 is on another slip; 50 is in custody; 60 is free.
    QTest::newRow("used on another slip") << 1 << QStringLiteral("DİKKAT! Bu Sicil Kullanılmıştır.");
    QTest::newRow("in custody") << 50
                                << QStringLiteral("DİKKAT! Bu Taşınır Kullanımda olduğundan değişiklik yapamazsınız..");
    QTest::newRow("free") << 60 << QString();
    // Ended custody lines carry 0: clearing the number is no typed number.
    QTest::newRow("cleared") << 0 << QString();
}

void TestEntrySlipLogic::typedRegistryNumber()
{
    QFETCH(int, typed);
    QFETCH(QString, message);
    // The saved slip's durable line takes registry number 1 from the generator, which makes 1 a
    // number used on another slip.
    QVERIFY(savedSlip(kDesk, 1, 100) > 0);
    QVERIFY(!Query::run(m_ws->dm.mainConnection(),
                        "INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL) VALUES (9, 9, ?, 50)", {kDesk}));
    // A custody line with number 0 stands for ended custody; the "cleared" case shows 0 is not
    // matched against it.
    QVERIFY(!Query::run(m_ws->dm.mainConnection(),
                        "INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL) VALUES (9, 10, ?, 0)", {kDesk}));
    m_ws->messages.clear();
    const int row = m_logic->appendLine();
    m_logic->typeCode(row, kDesk);
    // The result is true exactly when no warning is shown; in those cases the last message is
    // compared with an empty string.
    QCOMPARE(m_logic->typeRegistryNumber(row, typed), message.isEmpty());
    QCOMPARE(m_ws->messages.last(), message);
    m_logic->setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(10));
    m_logic->setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
    // The save numbers lines left without a number: a typed 60 is stored as is, while 1, 50 and 0
    // leave the line at 0 and it gets 2, the next value after the earlier slip's 1.
    QVERIFY(m_logic->save());
    // A refused number leaves the line to be numbered on save (the generator stands at 1).
    QCOMPARE(scalar(m_ws->dm.mainConnection(), "SELECT SICIL FROM TASHAR WHERE KAYNO = ?", {m_logic->header().kayno()})
                 .toInt(),
             typed > 0 && message.isEmpty() ? typed : 2);
}

void TestEntrySlipLogic::lineInCustodyCannotBeEditedOrDeleted()
{
    const int kayno = savedSlip(kDesk, 1, 100);
    // The one saved line's number is put in custody by a ZIMHAR row, which locks that line.
    const int sicil = scalar(m_ws->dm.mainConnection(), "SELECT SICIL FROM TASHAR").toInt();
    QVERIFY(!Query::run(m_ws->dm.mainConnection(),
                        "INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL) VALUES (9, 9, ?, ?)", {kDesk, sicil}));
    EntrySlipLogic logic(m_ws->session);
    QVERIFY(!logic.prepare(1, kayno));
    m_ws->messages.clear();
    QVERIFY(!logic.mayEdit(0));
    QVERIFY(!logic.deleteLine(0));
    // Each refusal shows one message, in the order of the calls.
    QCOMPARE(m_ws->messages.shown,
             (QStringList{QStringLiteral("DİKKAT! Bu Taşınır Kullanımda olduğundan Değiştiremezsiniz.."),
                          QStringLiteral("DİKKAT! Bu Taşınır Kullanımda olduğundan Silemezsiniz..")}));
    QCOMPARE(logic.lines().size(), 1);
    // Removing the custody rows unlocks the same open slip without reopening it, so mayEdit and
    // deleteLine check ZIMHAR at the time they are called.
    QVERIFY(!Query::run(m_ws->dm.mainConnection(), "DELETE FROM ZIMHAR"));
    QVERIFY(logic.mayEdit(0));
    QVERIFY(logic.deleteLine(0));
    // The totals follow the deletion at once: no line is left.
    QCOMPARE(logic.store().totals.lineCount, 0);
}

void TestEntrySlipLogic::quantityBelowIssuedIsRefused()
{
    // Ten pens at 5 each.
    const int kayno = savedSlip(kPen, 10, 5);
    QSqlDatabase db = m_ws->dm.mainConnection();
    // An exit slip has taken 8 at that price.
    QVERIFY(!Query::run(
        db, "INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD) VALUES (900, 2, 'Ç', '2026-01-20', '01')"));
    // Same code and same price 5 as the entry line; 7 is below the 8 issued and is refused, 8
    // equals it and is accepted.
    QVERIFY(!Query::run(db, "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, MIKTAR, BFIYAT) VALUES (900, 900, ?, 8, 5)",
                        {kPen}));
    EntrySlipLogic logic(m_ws->session);
    QVERIFY(!logic.prepare(1, kayno));
    logic.setNumber(0, EntrySlipLogic::Field::Quantity, Currency::fromInt(7));
    m_ws->messages.clear();
    QVERIFY(!logic.save());
    QCOMPARE(m_ws->messages.shown, QStringList{QStringLiteral("DİKKAT! Girdiğiniz Miktar Ambardakinden Az Olamaz...")});
    logic.setNumber(0, EntrySlipLogic::Field::Quantity, Currency::fromInt(8));
    QVERIFY(logic.save());
}

void TestEntrySlipLogic::counterpartFollowsTheKind()
{
    // A new slip's kind uses KURKOD, the firm column; kind 8 switches to GBKOD, which takes a unit
    // code.
    QCOMPARE(m_logic->counterpartColumn(), QStringLiteral("KURKOD"));
    m_logic->setCounterpart(1);
    QCOMPARE(m_logic->counterpartName(), QStringLiteral("ÖRNEK TİCARET"));
    QCOMPARE(m_logic->firmAddress(), QStringLiteral("ATATÜRK CAD. 1"));
    QVERIFY(!m_logic->firmCity().isEmpty());
    m_logic->setKind(8);
    QCOMPARE(m_logic->counterpartColumn(), QStringLiteral("GBKOD"));
    m_logic->setCounterpart(QStringLiteral("02"));
    QCOMPARE(m_logic->counterpartName(), QStringLiteral("DESTEK HİZMETLERİ"));
    // Switching kind leaves the other column in the header, so firm 1 stays stored beside GBKOD
    // "02".
    QCOMPARE(m_logic->header().value("KURKOD").toInt(), 1); // the firm stays stored
    m_logic->setKind(1);
    m_logic->setCounterpart(2); // a firm without province shows no address
    QCOMPARE(m_logic->firmAddress(), QString());
    QCOMPARE(m_logic->firmCity(), QString());
    // The unit's preparer fills an empty control official only.
    m_logic->header().set("TKADSOY", QString());
    m_logic->setUnit(QStringLiteral("02"));
    QCOMPARE(m_logic->header().text("TKADSOY"), QStringLiteral("VELİ HAZIRLAR"));
    // Switching back to unit 01 does not overwrite the name unit 02 already filled in.
    m_logic->setUnit(QStringLiteral("01"));
    QCOMPARE(m_logic->header().text("TKADSOY"), QStringLiteral("VELİ HAZIRLAR"));
    // The name is not BIRIM's MUHASEBE column, which holds MERKEZ MUHASEBE for both units.
    QCOMPARE(m_logic->accountingUnitName(), QStringLiteral("MALİ HİZMETLER"));
}

void TestEntrySlipLogic::requestImport()
{
    QSqlDatabase db = m_ws->dm.mainConnection();
    QVERIFY(!Query::run(db, "INSERT INTO ISTEK (KAYNO, FISNO, BKOD, AKOD, TKADSOY, TKGOR, FKOD) VALUES (5, 1, '02', "
                            "'02', 'İSTEYEN', 'MEMUR', 1)"));
    // Request 5 of unit 02 for firm 1 with one line: TMIKTAR 4, KMIKTAR 3 at SFIYAT 2.5; the
    // import takes the 3.
    QVERIFY(!Query::run(
        db,
        "INSERT INTO ISHAR (KAYNO, HARNO, HESKOD, OLCU, TMIKTAR, KMIKTAR, SFIYAT) VALUES (5, 1, ?, 'KG', 4, 3, 2.5)",
        {kPen}));
    // Counts the callback's runs, to prove the first refusal comes before the finder would open.
    int asked = 0;
    // A line with a price: refused before the finder opens.
    const int row = m_logic->appendLine();
    m_logic->typeCode(row, kPen);
    m_logic->setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(1));
    m_logic->setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
    m_ws->messages.clear();
    // The callback stands in for choosing a request and returns record 5.
    QVERIFY(!m_logic->importRequest([&] {
        ++asked;
        return 5;
    }));
    QCOMPARE(asked, 0);
    QCOMPARE(m_ws->messages.shown,
             QStringList{QStringLiteral("DİKKAT! Aktarma işleminin yapılabilmesi için fiş içeriği boş olmalıdır.")});
    // A line with price 0 does not stop it.
    m_logic->setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(0));
    m_ws->messages.clear();
    // Worked totals: 3 times 2.5 is 7.50, 18% of it is 1.35 VAT, 8.85 in all; the zero-priced line
    // adds nothing, and the rate 18 differs from the 20 that typing kPen gives.
    QVERIFY(m_logic->importRequest([&] {
        ++asked;
        return 5;
    }));
    QCOMPARE(m_ws->messages.shown, QStringList{QStringLiteral("Aktarma işlemi sona erdi")});
    // The header's unit and firm come from the request.
    QCOMPARE(m_logic->header().bkod(), QStringLiteral("02"));
    QCOMPARE(m_logic->header().value("KURKOD").toInt(), 1);
    const SlipLine& imported = m_logic->lines().last();
    QCOMPARE(imported.olcu, QStringLiteral("KG"));
    QCOMPARE(imported.miktar.toString(), QStringLiteral("3.0000"));
    QCOMPARE(imported.kdvor.toString(), QStringLiteral("18.0000"));
    QCOMPARE(imported.kdv.toString(), QStringLiteral("1.3500"));
    QCOMPARE(m_logic->store().totals.general.toString(), QStringLiteral("8.8500"));
    // The request row is marked with this slip's record number.
    QCOMPARE(scalar(db, "SELECT TKAYNO FROM ISTEK").toInt(), m_logic->header().kayno());
}

void TestEntrySlipLogic::printThenCancelLeavesNothing()
{
    const int row = m_logic->appendLine();
    m_logic->typeCode(row, kDesk);
    m_logic->setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
    m_logic->setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(250));
    ScriptedReportOutput output;
    // oniz "E" asks for a preview: the scripted output records one question, one preview and no
    // print.
    m_ws->session.tanim.oniz = QStringLiteral("E");
    QVERIFY(m_logic->print(output));
    QCOMPARE(output.asked, 1);
    QCOMPARE(output.previewed.size(), 1);
    QVERIFY(output.printed.isEmpty());
    QVERIFY(output.previewed.first().pageCount() > 0);
    // Printing a new slip stores it first: mode turns to 1, the header is in TISLEM and the
    // durable line has its registry number.
    QCOMPARE(m_logic->store().mode(), 1);
    QSqlDatabase db = m_ws->dm.mainConnection();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt(), 1);
    QVERIFY(scalar(db, "SELECT SICIL FROM TASHAR").toInt() > 0);
    // cancel() after such a print removes the stored header and lines again.
    m_logic->cancel();
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TASHAR").toInt(), 0);
    // A cancelled printer dialog prints and stores nothing.
    QVERIFY(!m_logic->prepare(0));
    m_logic->header().set("TARIH", QDate(2026, 2, 2));
    const int again = m_logic->appendLine();
    m_logic->typeCode(again, kPen);
    m_logic->setNumber(again, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
    m_logic->setNumber(again, EntrySlipLogic::Field::Price, Currency::fromInt(3));
    // Answer 0 cancels the printer dialog: previewed stays at 1 from the first print and mode
    // stays 0, so nothing was stored.
    output.answers = {0};
    QVERIFY(!m_logic->print(output));
    QCOMPARE(output.previewed.size(), 1);
    QCOMPARE(m_logic->store().mode(), 0);
    QCOMPARE(scalar(db, "SELECT COUNT(*) FROM TISLEM").toInt(), 0);
}

void TestEntrySlipLogic::negativeAmountsAreRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
    using F = EntrySlipLogic::Field;
    // Zero quantity is refused like a negative one, while price and discount are refused only
    // below zero.
    QTest::newRow("negative quantity") << int(F::Quantity) << -5.0 << "DİKKAT! Miktar sıfırdan büyük olmalıdır.";
    QTest::newRow("zero quantity") << int(F::Quantity) << 0.0 << "DİKKAT! Miktar sıfırdan büyük olmalıdır.";
    QTest::newRow("negative price") << int(F::Price) << -10.0 << "DİKKAT! Fiyat ve iskonto eksi olamaz.";
    QTest::newRow("negative discount") << int(F::Discount) << -1.0 << "DİKKAT! Fiyat ve iskonto eksi olamaz.";
}

// Regression: a line of 5 at -10.00 was saved and raised the stock. Refused when typed, the line
// keeping its value; a line that carries one anyway is refused by the save (even for the service
// user, who may save a slip worth nothing) and nothing is committed.
void TestEntrySlipLogic::negativeAmountsAreRefused()
{
    QFETCH(int, field);
    QFETCH(double, value);
    QFETCH(QString, message);
    // Checked first, so the save refusal below is shown to hold for this user.
    QVERIFY(m_ws->session.user.isServiceUser());
    const int row = m_logic->appendLine();
    QCOMPARE(m_logic->typeCode(row, kPen), EntrySlipLogic::CodeResult::Taken);
    // Valid starting values 5, 10 and 2 are set, so the refused value can be seen not to replace
    // them.
    QVERIFY(m_logic->setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(5)));
    QVERIFY(m_logic->setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(10)));
    QVERIFY(m_logic->setNumber(row, EntrySlipLogic::Field::Discount, Currency::fromInt(2)));
    m_ws->messages.clear();
    QVERIFY(!m_logic->setNumber(row, EntrySlipLogic::Field(field), Currency::fromDouble(value)));
    QCOMPARE(m_ws->messages.shown, QStringList{message});
    const SlipLine& line = m_logic->lines().at(row);
    QCOMPARE(line.miktar.toString(), QStringLiteral("5.0000"));
    QCOMPARE(line.bfiyat.toString(), QStringLiteral("10.0000"));
    QCOMPARE(line.iskonto.toString(), QStringLiteral("2.0000"));

    // The same value reaching the line by another way stops the save.
    SlipLine& forced = m_logic->lines()[row];
    // Writing the field directly skips setNumber's check, leaving the save as the only guard.
    if (EntrySlipLogic::Field(field) == EntrySlipLogic::Field::Quantity)
        forced.miktar = Currency::fromDouble(value);
    else if (EntrySlipLogic::Field(field) == EntrySlipLogic::Field::Price)
        forced.bfiyat = Currency::fromDouble(value);
    else
        forced.iskonto = Currency::fromDouble(value);
    // Marked dirty so the save treats the line as changed.
    forced.dirty = true;
    m_ws->messages.clear();
    QVERIFY(!m_logic->save());
    QCOMPARE(m_ws->messages.shown, QStringList{message});
    // Counted over a second connection, which sees only what the main connection has committed.
    QSqlDatabase check = m_db->openExtra(QStringLiteral("check"));
    QCOMPARE(scalar(check, QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt(), 0);
    QCOMPARE(scalar(check, QStringLiteral("SELECT COUNT(*) FROM TASHAR")).toInt(), 0);
}

QTEST_MAIN(TestEntrySlipLogic)
#include "tst_entrysliplogic.moc"
