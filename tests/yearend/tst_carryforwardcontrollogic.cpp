// The next-year control after a carry-forward: nothing reported after a correct run, a doctored
// group reported by the quantity check and by the closing = opening proof.
#include "yearend/carryforwardcontrollogic.h"
#include "yearend/openingbalancecheck.h"
#include "yearendfixture.h"

namespace {
// The account codes the year is built from: the 150 codes are consumables, kCar is the one group
// the Vehicles kind lists, and kDesk falls under Durables.
const QString kDesk = QStringLiteral("255.01.01.01.01");
const QString kCar = QStringLiteral("254.01.01.01");
const QString kPaper = QStringLiteral("150.01.01.01");
const QString kToner = QStringLiteral("150.01.01.02");
using Kind = CarryForwardControlLogic::Kind;
} // namespace

class TestCarryForwardControlLogic : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from the same carried year: paper 7 in B01 (10 in, 3 out), toner 0 in B01
    // (2 in, 2 out), paper 4 in B02, desk 1001 at 2 (3 in, 1 written off), desk 1002 at 0
    // (transferred out), and the car in B02. The carry into 2027 runs here, so each test only
    // reads or changes the next year.
    void init()
    {
        f.open();
        // open() reports its failures through QVERIFY, which returns only from open itself;
        // stopping here too keeps the moves off a half-built fixture.
        if (QTest::currentTestFailed())
            return;
        // a year with stock left, stock issued in full, write-offs, transfers and a partial exit
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kPaper, 10, 5));
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), f.consumable(kPaper, 3, 5));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kToner, 2, 40));
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), f.consumable(kToner, 2, 40));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B02"), f.consumable(kPaper, 4, 5, 8));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1001, 3));
        f.fx->move(QStringLiteral("K"), QStringLiteral("B01"), f.leaving(kDesk, 1001, 1));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1002));
        f.fx->move(QStringLiteral("B"), QStringLiteral("B01"), f.leaving(kDesk, 1002));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B02"), f.durable(kCar, 1003, 1, 90000));
        QVERIFY(f.fx->error.isEmpty());
        QVERIFY(f.carry());
        // The setup's and the carry's messages are cleared so each test compares only what its own
        // control showed.
        f.ws->messages.clear();
    }
    void cleanup() { f.close(); }

    void correctRunReportsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("inStockOnly");
        QTest::addColumn<int>("rows");
        // Counts follow from init: in stock are paper B01 and paper B02 (2); showing issued groups
        // adds the emptied toner of B01 (3); Durables keeps desk 1001; Vehicles the car; all
        // durables also lists desk 1002, which left in full (3).
        QTest::newRow("consumables in stock") << int(Kind::Consumables) << true << 2;
        QTest::newRow("consumables, issued ones shown") << int(Kind::Consumables) << false << 3;
        QTest::newRow("durables") << int(Kind::Durables) << true << 1;
        QTest::newRow("vehicles") << int(Kind::Vehicles) << true << 1;
        QTest::newRow("all durables, gone ones shown") << int(Kind::AllDurables) << false << 3;
    }
    void correctRunReportsNothing()
    {
        QFETCH(int, kind);
        QFETCH(bool, inStockOnly);
        QFETCH(int, rows);
        auto control = logic();
        QVERIFY(control->activate());
        control->kind = Kind(kind);
        control->inStockOnly = inStockOnly;
        // query() returns an error value, so false means it ran.
        QVERIFY(!control->query());
        QCOMPARE(control->rows().size(), rows);
        QCOMPARE(control->checkQuantities(), QString());
        QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral(" Kontrol İşlemi Sona Erdi")});

        OpeningBalanceCheck::Result result;
        // The proof compares the working year's closing with 2027's opening; like query(), a false
        // return means it ran.
        QVERIFY(!OpeningBalanceCheck::run(f.ws->db(), f.next->db(), QStringLiteral("2027"), &result));
        QCOMPARE(result.groups, 4); // two consumables, two durables with something left
        QVERIFY(result.differences.isEmpty());
    }

    // A next-year line changed after the run: the check lists it (and puts it on the clipboard);
    // a second check without a new query finds the end of the list.
    void doctoredGroupReported_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("proof");
        // Only paper B01 was carried with MIKTAR 7, so the update changes that one group's opening
        // to 8. The expected line is the code, the first 20 characters of its account name,
        // closing and opening, ended by a carriage return; a durable line also has its registry
        // number in brackets.
        QTest::newRow("consumable quantity")
            << "UPDATE TASHAR SET MIKTAR = 8 WHERE HESKOD = '150.01.01.01' AND MIKTAR = 7" << int(Kind::Consumables)
            << "150.01.01.01 %1 7 8\r"
            << "B01 150.01.01.01 ADET 5 KDV 18: closing 7, opening 8";
        // Deleting registry 1001 in 2027 leaves desk 1001 with 2 closing and 0 opening.
        QTest::newRow("durable lost") << "DELETE FROM TASHAR WHERE SICIL = 1001" << int(Kind::AllDurables)
                                      << "255.01.01.01.01 (1001)  %1 2 0\r"
                                      << "B01 255.01.01.01.01 (1001) ADET 100 KDV 18: closing 2, opening 0";
    }
    void doctoredGroupReported()
    {
        QFETCH(QString, doctor);
        QFETCH(int, kind);
        QFETCH(QString, line);
        QFETCH(QString, proof);
        // The doctoring is done after the carry, straight in the next year; an empty message means
        // the statement succeeded.
        QVERIFY(Query::run(f.next->db(), doctor).message.isEmpty());
        // The code is the line's first space-separated part; its account name is cut to 20
        // characters to fill the %1 placeholder.
        const QString code = line.section(QLatin1Char(' '), 0, 0);
        const QString name = f.inCurrent(QStringLiteral("SELECT ACIK FROM HPLAN WHERE HKOD = ?"), {code}).toString();
        const QString expected = line.arg(name.left(20));

        auto control = logic();
        QVERIFY(control->activate());
        control->kind = Kind(kind);
        QVERIFY(!control->query());
        QCOMPARE(control->checkQuantities(), expected);
        // The first check shows its heading and the listed line together in one message.
        QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral(" Hesap Miktarı Hatalıdır\r") + expected});
        // Called again without a new query, the check has no further difference and shows the
        // closing message.
        control->checkQuantities();
        QCOMPARE(f.ws->messages.last(), QStringLiteral(" Kontrol İşlemi Sona Erdi"));

        OpeningBalanceCheck::Result result;
        QVERIFY(!OpeningBalanceCheck::run(f.ws->db(), f.next->db(), QStringLiteral("2027"), &result));
        // The proof finds the same group, named by unit, code, measure, price and VAT rate, then
        // closing against opening.
        QCOMPARE(result.differences.size(), 1);
        QCOMPARE(result.differences.first().text(), proof);
    }

    // The control counts what left a group as the carry-forward counts it: a durable issued on an
    // exit slip, or written off at another price than it came in at (so still carried), and
    // consumables written off or transferred; after a correct run it reports none of them.
    void countsWhatTheCarryForwardCounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("exitKind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("exitPrice");
        QTest::newRow("durable issued on an exit slip") << int(Kind::AllDurables) << "Ç" << kDesk << 100.0;
        QTest::newRow("durable written off at another price") << int(Kind::Durables) << "K" << kDesk << 90.0;
        QTest::newRow("consumables written off") << int(Kind::Consumables) << "K" << kToner << 40.0;
        QTest::newRow("consumables transferred") << int(Kind::Consumables) << "B" << kToner << 40.0;
    }
    void countsWhatTheCarryForwardCounts()
    {
        QFETCH(int, kind);
        QFETCH(QString, exitKind);
        QFETCH(QString, code);
        QFETCH(double, exitPrice);
        // The init's year is replaced by one holding only this case's group, so the row and group
        // counts below are 1.
        f.close();
        f.open();
        if (code == kDesk) {
            f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 2001, 3));
            // Desk 1001 enters 3 and 1 leaves on the row's slip kind and price; whether that one
            // is subtracted follows the carry-forward's rule, and the control has to agree with
            // it.
            f.fx->move(exitKind, QStringLiteral("B01"), f.leaving(kDesk, 2001, 1, exitPrice));
        } else {
            f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kToner, 5, 40));
            f.fx->move(exitKind, QStringLiteral("B01"), f.consumable(kToner, 2, exitPrice));
        }
        QVERIFY(f.fx->error.isEmpty());
        QVERIFY(f.carry());
        f.ws->messages.clear();

        auto control = logic();
        QVERIFY(control->activate());
        control->kind = Kind(kind);
        QVERIFY(!control->query());
        QCOMPARE(control->rows().size(), 1);
        // The row's two quantity columns match, so the control counted the exit as the carry did.
        QCOMPARE(control->rows().first().mevmik, control->rows().first().yilmik);
        QCOMPARE(control->checkQuantities(), QString());
        QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral(" Kontrol İşlemi Sona Erdi")});

        OpeningBalanceCheck::Result result;
        QVERIFY(!OpeningBalanceCheck::run(f.ws->db(), f.next->db(), QStringLiteral("2027"), &result));
        QCOMPARE(result.groups, 1);
        QVERIFY(result.differences.isEmpty());
    }

    // Two next-year lines for one group: the quantities and the prices are summed.
    void twoNextYearLinesSummed()
    {
        // A second 2027 line for the car: same slip, code, registry, measure and price, HARNO 99,
        // quantity 1 and VAT 0. The group's next-year quantity becomes 1 + 1 = 2 and its price
        // 90000 + 90000 = 180000.
        QVERIFY(Query::run(f.next->db(), QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, "
                                                        "MIKTAR, BFIYAT, KDVOR, KDV) SELECT KAYNO, 99, HESKOD, SICIL, "
                                                        "OLCU, 1, BFIYAT, KDVOR, 0 FROM TASHAR WHERE SICIL = 1003"))
                    .message.isEmpty());
        auto control = logic();
        QVERIFY(control->activate());
        control->kind = Kind::Vehicles;
        QVERIFY(!control->query());
        QCOMPARE(control->rows().size(), 1);
        QCOMPARE(control->rows().first().yilmik, Currency::fromInt(2));
        QCOMPARE(control->rows().first().yilfiyat, Currency::fromInt(180000));
        // The unit name is the one given to B02, the car's unit.
        QCOMPARE(control->rows().first().brmadi, QStringLiteral("DESTEK HİZMETLERİ"));
    }

    void captionsAndMissingDatabase()
    {
        auto control = logic();
        // The captions carry the year after the working one, 2027.
        QCOMPARE(control->nextYearCaptions(), (QStringList{QStringLiteral("2027 Mikt."), QStringLiteral("2027 Fiyatı"),
                                                           QStringLiteral("2027 K.Or.")}));
        DbLocation missing = f.next->location();
        // A path that does not exist, so activate() cannot open the next year.
        missing.path += QStringLiteral(".yok");
        control->setNextLocation(missing);
        QVERIFY(!control->activate());
        QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral("Veritabanı açılamadı")});
        QCOMPARE(control->rows().size(), 2); // the working year's groups, with nothing beside them
        QVERIFY(control->rows().first().yilmik.isZero());
    }

private:
    // A control on the workstation's session pointed at the fixture's next-year database; a test
    // may point it elsewhere before activate().
    std::unique_ptr<CarryForwardControlLogic> logic()
    {
        auto l = std::make_unique<CarryForwardControlLogic>(f.ws->session);
        l->setNextLocation(f.next->location());
        return l;
    }

    // Holds both years; init opens it and cleanup closes it around every test.
    YearEndFixture f;
};

QTEST_GUILESS_MAIN(TestCarryForwardControlLogic)
#include "tst_carryforwardcontrollogic.moc"
