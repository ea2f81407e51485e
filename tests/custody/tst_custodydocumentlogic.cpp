// The custody document windows without their widgets: defaults, typed and picked codes, the
// vehicle data carried over from earlier custodies, save, print and the printed forms.
#include "custody/custodydocumentlogic.h"
#include "custody/custodyformprintout.h"
#include "custody/custodyrelease.h"
#include "custodyfixture.h"
#include "platform/report/pagefit.h"
#include "platform/report/reportoutput.h"

// Qt Test calls init before and cleanup after every test function, so each test function runs on a
// fixture opened for it and closed after it.
class TestCustodyDocumentLogic : public QObject {
    Q_OBJECT

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void newDocumentDefaults();
    void boundUserKeepsTheOwnUnit();
    void typedCodes_data();
    void typedCodes();
    void pickTakesCodeNumberAndQuantity();
    void quantityNotAboveZeroIsRefused_data();
    void quantityNotAboveZeroIsRefused();
    void vehicleDataFromEarlierCustodies_data();
    void vehicleDataFromEarlierCustodies();
    void vehicleNeedsACodeAtSave();
    void printStoresWithoutAuditAndCommits();
    void threeLinesPrintThreeFilledAndNineteenEmptyRows();
    void vehicleFormCarriesTheVehicle();

private:
    // Builds the StockPick handed to takePick: the sicil argument becomes the registry, qty goes
    // through Currency::fromDouble, and the name is always "Halı".
    StockPick pick(const QString& code, int sicil, double qty) const
    {
        StockPick p;
        p.code = code;
        p.registry = sicil;
        p.quantity = Currency::fromDouble(qty);
        p.name = QStringLiteral("Halı");
        return p;
    }
    // A released vehicle custody of the number with the plate.
    void earlierCustody(int sicil, const QString& plate);
    CustodyFixture f;
};

void TestCustodyDocumentLogic::newDocumentDefaults()
{
    CustodyDocumentLogic logic(f.session(), QStringLiteral("D"));
    QVERIFY(logic.prepare(0));
    // prepare(0) starts a new document in mode 0, and its header holds the defaults for unit "01".
    QCOMPARE(logic.mode(), 0);
    QCOMPARE(logic.header().bkod, QStringLiteral("01"));
    QCOMPARE(logic.header().bdkod, 2); // "MUHASEBE" after "ARŞİV"
    QCOMPARE(logic.header().tkadsoy, QStringLiteral("KEMAL KONTROL"));
    QCOMPARE(logic.header().ilkod, QStringLiteral("06"));
    QVERIFY(!logic.unitLocked());
    QCOMPARE(logic.subUnits().size(), 2);

    // Changing the unit re-derives the fields that depend on it. The sub-unit moves to 3, tkadsoy
    // is emptied, and the sub-unit list shrinks from 2 entries to 1.
    logic.setUnit(QStringLiteral("02"));
    QCOMPARE(logic.header().bdkod, 3);
    QCOMPARE(logic.header().tkadsoy, QString());
    QCOMPARE(logic.subUnits().size(), 1);

    // A sub-unit added from the window is selected.
    QVERIFY(f.fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (9, 'AAA', '02')")));
    // The row is inserted straight into BIRDET, outside the logic. subUnitAdded reloads the
    // sub-units and selects the new one, so bdkod becomes 9.
    logic.subUnitAdded();
    QCOMPARE(logic.header().bdkod, 9);

    // Vehicles take no sub-unit by default.
    CustodyDocumentLogic vehicle(f.session(), QStringLiteral("T"));
    QVERIFY(vehicle.prepare(0));
    QCOMPARE(vehicle.header().bdkod, 0);
    // A "D" document starts with no lines until appendLine, but a "T" document starts with one
    // line, which later tests fill at row 0 without appending.
    QCOMPARE(vehicle.lines().size(), 1);
    // kayno is already set at prepare: the document prepared second gets a larger one than the
    // first, although neither has been saved.
    QVERIFY(vehicle.header().kayno > logic.header().kayno);
}

void TestCustodyDocumentLogic::boundUserKeepsTheOwnUnit()
{
    // With unitRestriction "02" the unit is locked after prepare, so setUnit("01") leaves bkod at
    // "02".
    f.ws->session.user.label = QStringLiteral("AYSE");
    f.ws->session.user.unitRestriction = QStringLiteral("02");
    CustodyDocumentLogic logic(f.session(), QStringLiteral("D"));
    QVERIFY(logic.prepare(0));
    QVERIFY(logic.unitLocked());
    QCOMPARE(logic.header().bkod, QStringLiteral("02"));
    logic.setUnit(QStringLiteral("01"));
    QCOMPARE(logic.header().bkod, QStringLiteral("02"));
}

void TestCustodyDocumentLogic::typedCodes_data()
{
    // Each row gives a typed code and the message expected for it. An empty message means the code
    // is taken with nothing shown.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("detail code") << kCarpet << QString();
    QTest::newRow("not in the plan") << "255.99.99"
                                     << "DİKKAT! Hesap Kodu Hatalı..";
    QTest::newRow("has codes under it") << "255.01.01.01"
                                        << "DİKKAT! Detay Hesap için İşlem Yapmalısınız..";
}

void TestCustodyDocumentLogic::typedCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    CustodyDocumentLogic logic(f.session(), QStringLiteral("D"));
    QVERIFY(logic.prepare(0));
    // A line is appended so typeCode has a row to fill. Its sicil is set to 5 so the later check
    // can tell a cleared registry from one that was never set.
    const int row = logic.appendLine();
    logic.lines()[row].sicil = 5;
    // typeCode returns true exactly when no message is expected, and a refusal shows its message
    // once and nothing else.
    QCOMPARE(logic.typeCode(row, code), message.isEmpty());
    QCOMPARE(f.ws->messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty()) {
        QCOMPARE(logic.lines().at(row).sicil, 0); // a typed code brings no registry number
        QCOMPARE(logic.lines().at(row).name, QStringLiteral("İpek Halılar"));
    }
}

void TestCustodyDocumentLogic::pickTakesCodeNumberAndQuantity()
{
    CustodyDocumentLogic logic(f.session(), QStringLiteral("D"));
    QVERIFY(logic.prepare(0));
    // The first appended line is row 0, and it receives the picked registry 12 and quantity 7
    // unchanged.
    logic.takePick(logic.appendLine(), pick(kCarpet, 12, 7));
    QCOMPARE(logic.lines().at(0).sicil, 12);
    QCOMPARE(logic.lines().at(0).miktar, Currency::fromInt(7));

    CustodyDocumentLogic vehicle(f.session(), QStringLiteral("T"));
    QVERIFY(vehicle.prepare(0));
    // A vehicle line takes quantity 1 whatever the pick says, so the pick's 3 becomes 1.
    vehicle.takePick(0, pick(kCar, 31, 3));
    QCOMPARE(vehicle.lines().at(0).miktar, Currency::fromInt(1));
}

// Regression: a line of −5 was saved, and since only raises are checked again it freed 5 more
// carpets for every later document: custody could exceed stock.
void TestCustodyDocumentLogic::quantityNotAboveZeroIsRefused_data()
{
    // The ten-thousandth rows sit on either side of zero. −0.0001 and 0 must be refused and 0.0001
    // taken, so only values strictly above zero pass.
    QTest::addColumn<double>("quantity");
    QTest::addColumn<bool>("refused");
    QTest::newRow("minus five") << -5.0 << true;
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("a ten-thousandth below zero") << -0.0001 << true;
    QTest::newRow("a ten-thousandth") << 0.0001 << false;
    QTest::newRow("two") << 2.0 << false;
}

void TestCustodyDocumentLogic::quantityNotAboveZeroIsRefused()
{
    QFETCH(double, quantity);
    QFETCH(bool, refused);
    const QString message = QStringLiteral("DİKKAT! Miktar sıfırdan büyük olmalıdır.");
    // Four carpets enter under registry 12 and one rug under 13. Assigning one carpet leaves 4 − 1
    // = 3 for custody, and the new carpet line then picks all 3.
    f.move(QStringLiteral("G"), kCarpet, 12, 4);
    f.move(QStringLiteral("G"), kRug, 13, 1);
    f.assign({f.line(kCarpet, 12, 1)}); // one carpet already in custody
    QCOMPARE(f.available(kCarpet, 12), Currency::fromInt(3));

    CustodyDocumentLogic logic(f.session(), QStringLiteral("D"));
    QVERIFY(logic.prepare(0));
    logic.takePick(logic.appendLine(), pick(kRug, 13, 1)); // a line before it: the refusal names row 1
    const int row = logic.appendLine();
    logic.takePick(row, pick(kCarpet, 12, 3));
    // Typed into the cell.
    QCOMPARE(logic.typeQuantity(row, Currency::fromDouble(quantity)), !refused);
    // On refusal typeQuantity returns false and shows the message once; an accepted value shows
    // nothing.
    QCOMPARE(f.ws->messages.shown, refused ? QStringList{message} : QStringList());
    // A refused value leaves the cell at the picked 3, and an accepted one replaces it.
    QCOMPARE(logic.lines().at(row).miktar, refused ? Currency::fromInt(3) : Currency::fromDouble(quantity));

    // Again at save, however the line came by it.
    f.ws->messages.clear();
    // Writing miktar directly skips typeQuantity, so only the check inside save stands between
    // this value and the tables.
    logic.lines()[row].miktar = Currency::fromDouble(quantity);
    // If a −5 line were stored, the amount left would rise from 3 to 3 + 5 = 8, which the last
    // check of this test rules out.
    QCOMPARE(logic.save(), !refused);
    if (refused) {
        QCOMPARE(f.ws->messages.shown, QStringList{message});
        // refusedRow names the carpet line, not the rug line at row 0.
        QCOMPARE(logic.refusedRow(), row);
        // The one ZIMMET row is the custody assigned at the start; the refused document added
        // none.
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), 1);
    }
    // What is left for custody never rises above what entered less what is held.
    QVERIFY(f.available(kCarpet, 12) <= Currency::fromInt(3));
}

void TestCustodyDocumentLogic::earlierCustody(int sicil, const QString& plate)
{
    // Each earlier custody is a one-line "T" document for the car under the given registry. Its
    // brand is "MARKA " plus the plate and its condition is "Temiz", the fields copyEarlier is
    // later checked to copy. The test fails unless the release is done.
    CustodyLine car = f.line(kCar, sicil, 1);
    car.plaka = plate;
    car.marka = QStringLiteral("MARKA ") + plate;
    car.acik = QStringLiteral("Temiz");
    const CustodyDocument d = f.assign({car}, QStringLiteral("T"));
    CustodyHeader h = d.header;
    h.zdadsoy = QStringLiteral("DÜŞEN");
    QVERIFY(CustodyRelease(f.session()).releaseVehicle(h, d.lines.at(0), true).done);
}

void TestCustodyDocumentLogic::vehicleDataFromEarlierCustodies_data()
{
    // Rows cover zero, one and two earlier custodies. Only with exactly one is the plate copied as
    // soon as the car is picked.
    QTest::addColumn<QStringList>("plates"); // earlier custodies, oldest first
    QTest::addColumn<QString>("copied");     // plate taken at once
    QTest::newRow("a new vehicle: an empty list") << QStringList() << QString();
    QTest::newRow("one earlier custody: copied") << QStringList{"06 A 1"} << "06 A 1";
    QTest::newRow("two: the user chooses") << QStringList{"06 A 1", "06 B 2"} << QString();
}

void TestCustodyDocumentLogic::vehicleDataFromEarlierCustodies()
{
    QFETCH(QStringList, plates);
    QFETCH(QString, copied);
    // One car enters under registry 31. Every earlier custody assigns and releases it, and the new
    // document then picks the same registry.
    f.move(QStringLiteral("G"), kCar, 31, 1);
    for (const QString& plate : plates)
        earlierCustody(31, plate);

    CustodyDocumentLogic logic(f.session(), QStringLiteral("T"));
    QVERIFY(logic.prepare(0));
    logic.takePick(0, pick(kCar, 31, 1));
    QCOMPARE(logic.lines().at(0).plaka, copied);
    // earlierCount gives an optional count. value_or(-1) turns a missing value into −1, which
    // matches no list size, so an absent count fails instead of passing as zero.
    QCOMPARE(logic.earlierCount(logic.lines().at(0)).value_or(-1), int(plates.size()));
    QList<CustodyDocumentLogic::Earlier> earlier;
    // earlierCustodies returns a falsy value on success and fills the list oldest first, so the
    // later plate "06 B 2" sits at index 1.
    QVERIFY(!logic.earlierCustodies(logic.lines().at(0), &earlier));
    QCOMPARE(earlier.size(), plates.size());
    if (plates.size() == 2) {
        QCOMPARE(earlier.at(1).plaka, QStringLiteral("06 B 2"));
        // copyEarlier takes the kayno of the chosen earlier custody and copies its plate, brand
        // and condition into row 0.
        logic.copyEarlier(0, earlier.at(1).kayno);
        QCOMPARE(logic.lines().at(0).plaka, QStringLiteral("06 B 2"));
        QCOMPARE(logic.lines().at(0).marka, QStringLiteral("MARKA 06 B 2"));
        QCOMPARE(logic.lines().at(0).acik, QStringLiteral("Temiz"));
    }
}

void TestCustodyDocumentLogic::vehicleNeedsACodeAtSave()
{
    CustodyDocumentLogic logic(f.session(), QStringLiteral("T"));
    QVERIFY(logic.prepare(0));
    logic.lines()[0].plaka = QStringLiteral("06 A 1");
    // A plate alone does not make a vehicle line acceptable. Without a code, save refuses, points
    // refusedRow at row 0 and writes neither a header row nor a line row.
    QVERIFY(!logic.save());
    QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral("DİKKAT! Taşıt Kodunu Belirtmelisiniz..")});
    QCOMPARE(logic.refusedRow(), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR")).toInt(), 0);
}

void TestCustodyDocumentLogic::printStoresWithoutAuditAndCommits()
{
    f.move(QStringLiteral("G"), kCarpet, 12, 2);
    CustodyDocumentLogic logic(f.session(), QStringLiteral("D"));
    QVERIFY(logic.prepare(0));
    logic.takePick(logic.appendLine(), pick(kCarpet, 12, 2));
    // The scripted output answers the printer dialog from answers. With {0} the first print
    // returns false before anything is stored, as the ZIMMET count of 0 shows.
    ScriptedReportOutput output;
    output.answers = {0};
    QVERIFY(!logic.print(output)); // the printer dialog cancelled: nothing stored
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), 0);
    // The second print stores the document and produces exactly one output, printed or previewed,
    // and mode moves from 0 to 1.
    QVERIFY(logic.print(output));
    QCOMPARE(output.printed.size() + output.previewed.size(), 1);
    QCOMPARE(logic.mode(), 1);
    // Committed: a rollback keeps it; no audit row.
    QVERIFY(!f.ws->dm.rollback());
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR")).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM IZLEM")).toInt(), 0);
}

void TestCustodyDocumentLogic::threeLinesPrintThreeFilledAndNineteenEmptyRows()
{
    // Three items enter: carpets under 12 and 13, and a rug under 14 with an entry date in 2025.
    f.move(QStringLiteral("G"), kCarpet, 12, 1);
    f.move(QStringLiteral("G"), kCarpet, 13, 1);
    f.move(QStringLiteral("G"), kRug, 14, 1, QStringLiteral("01"), QDate(2025, 5, 1));
    CustodyDocument d = f.assign({f.line(kCarpet, 12, 1), f.line(kCarpet, 13, 1), f.line(kRug, 14, 1)});
    // These fields change only the in-memory document after assign. The printout is built from
    // that document, so the long name and title reach the fit check below.
    d.lines[2].acik = QStringLiteral("Yeni");
    d.header.vadsoy = QStringLiteral("AYŞEGÜL KARADENİZLİOĞLU");
    d.header.vgor = QStringLiteral("ŞUBE MÜDÜR YARDIMCISI");
    // The bool chooses the form: false gives the assignment form, and true gives the release form,
    // as the title check at the end shows.
    const MemoryRowSource rows = CustodyFormPrintout::rows(f.db(), d, false);
    // The form has 22 rows here: 3 filled from the lines and 22 − 3 = 19 blank, counted by whether
    // SICILTEXT is empty.
    QCOMPARE(rows.count(), 22);
    int filled = 0;
    for (int i = 0; i < rows.count(); ++i)
        filled += rows.value(i, QStringLiteral("SICILTEXT")).toString().isEmpty() ? 0 : 1;
    QCOMPARE(filled, 3);
    // Row index 2 is the rug, and SIRA counts from 1. SICILTEXT joins its code, the two-digit year
    // of its 2025 entry and registry 14 into "255.01.01.01.02/25/14". DURUM takes the line's acik.
    QCOMPARE(rows.value(2, QStringLiteral("SIRA")).toInt(), 3);
    QCOMPARE(rows.value(2, QStringLiteral("SICILTEXT")).toString(), QStringLiteral("255.01.01.01.02/25/14"));
    QCOMPARE(rows.value(2, QStringLiteral("DURUM")).toString(), QStringLiteral("Yeni"));
    // A blank row has an empty SIRA, not 0.
    QCOMPARE(rows.value(3, QStringLiteral("SIRA")).toString(), QString());

    DbError e;
    const PageModel page = CustodyFormPrintout::render(f.session(), d, false, &e);
    QVERIFY(!e);
    QCOMPARE(page.pageCount(), 1);
    // On failure QVERIFY2 prints the faults, joined by line breaks.
    QVERIFY2(PageFit::faults(page).isEmpty(), qPrintable(PageFit::faults(page).join(u'\n')));
    const QStringList texts = page.texts(0);
    // Titles are compared character for character, spaces included, and the vehicle form's title
    // is spaced differently.
    QVERIFY(texts.contains(QStringLiteral("Z İ M M E T   F İ Ş İ")));
    QVERIFY(texts.contains(QStringLiteral("Örnek No:6/A")));
    QVERIFY(texts.contains(QStringLiteral("MUHASEBE"))); // the sub-unit under "NEREYE VERİLDİĞİ"
    QVERIFY(texts.contains(QStringLiteral("123401")));   // institution code and unit code
    QVERIFY(CustodyFormPrintout::render(f.session(), d, true, &e)
                .texts(0)
                .contains(QStringLiteral("Z İ M M E T    D Ü Ş Ü M   F İ Ş İ")));
}

void TestCustodyDocumentLogic::vehicleFormCarriesTheVehicle()
{
    // The car enters in 2024 under registry 31, so its registry text ends in "/24/31".
    f.move(QStringLiteral("G"), kCar, 31, 1, QStringLiteral("01"), QDate(2024, 2, 2));
    CustodyLine car = f.line(kCar, 31, 1);
    car.plaka = QStringLiteral("06 ZZ 9");
    car.acik = QStringLiteral("Hasarsız");
    CustodyDocument d = f.assign({car}, QStringLiteral("T"));
    DbError e;
    const PageModel page = CustodyFormPrintout::render(f.session(), d, false, &e);
    QVERIFY(!e);
    QCOMPARE(page.pageCount(), 1);
    QVERIFY2(PageFit::faults(page).isEmpty(), qPrintable(PageFit::faults(page).join(u'\n')));
    QStringList texts = page.texts(0);
    QVERIFY(texts.contains(QStringLiteral("Z İ M M E T     F İ Ş İ")));
    QVERIFY(texts.contains(QStringLiteral("Örnek No:6")));
    QVERIFY(texts.contains(QStringLiteral("254.01.01.01.01/24/31")));
    QVERIFY(texts.contains(QStringLiteral("06 ZZ 9")));
    QVERIFY(texts.contains(QStringLiteral("Hasarsız")));
    // The release form: the kept number and the condition at return.
    d.lines[0].esicil = 31;
    d.lines[0].sicil = 0;
    d.lines[0].zacik = QStringLiteral("Çizik");
    texts = CustodyFormPrintout::render(f.session(), d, true, &e).texts(0);
    QVERIFY(texts.contains(QStringLiteral("Z İ M M E T   D Ü Ş Ü M    F İ Ş İ")));
    QVERIFY(texts.contains(QStringLiteral("254.01.01.01.01/24/31")));
    QVERIFY(texts.contains(QStringLiteral("Çizik")));
}

QTEST_MAIN(TestCustodyDocumentLogic)
#include "tst_custodydocumentlogic.moc"
