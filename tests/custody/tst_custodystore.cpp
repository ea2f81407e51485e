// Custody documents: what is available for custody, saving with the availability checked again,
// deleting, and releasing in full and in part.
#include "custody/custodyrelease.h"
#include "custodyfixture.h"
#include "reports/stockstatuslogic.h"

class TestCustodyStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { f.close(); }

    void availableCountsEntriesLessWriteOffsTransfersAndCustody_data();
    void availableCountsEntriesLessWriteOffsTransfersAndCustody();
    void pickerOffersTheRestAndRefusesOnceItIsAllHandedOut();
    void saveRefusesMoreThanIsLeftAndWritesNothing();
    void saveNumbersTheDocumentDropsEmptyLinesAndAudits();
    void changingADocumentChecksOnlyWhatItRaises();
    void deletingAnAssignmentFreesItsItems();
    void documentSavedElsewhereMeanwhileIsNotOverwritten_data();
    void documentSavedElsewhereMeanwhileIsNotOverwritten();
    void releaseFullOrPartial_data();
    void releaseFullOrPartial();
    void releaseNeedsAnOfficer();
    void vehicleReleaseKeepsTheNumber();
    void registryTextCarriesTheEntryYear();

private:
    // Makes an entry of 1 each for carpet 21, carpet 22 and rug 23, then assigns all three in one
    // document. The release tests rely on this fixed three-row order.
    CustodyDocument threeLines();
    CustodyFixture f;
};

void TestCustodyStore::init()
{
    // No shared data: each test makes its own moves, so quantities start from zero.
    f.open();
}

void TestCustodyStore::availableCountsEntriesLessWriteOffsTransfersAndCustody_data()
{
    // moves is a comma-separated list of kind:quantity. The first letter is the move kind, and any
    // rest of the token is the unit, "01" when absent.
    QTest::addColumn<QString>("moves"); // kind:quantity after an entry of 10
    QTest::addColumn<double>("custody");
    QTest::addColumn<double>("expected");
    // Worked examples after an entry of 10: 10 − 3 = 7; 10 − 2 = 8; an exit (Ç) leaves 10; 10 − 4
    // − 1 − 2 = 3; an entry of 5 in unit "02" leaves unit "01" at 10.
    QTest::newRow("3 in custody") << "" << 3.0 << 7.0;
    QTest::newRow("written off in part") << "K:2" << 0.0 << 8.0;
    QTest::newRow("an exit takes nothing from durables") << "Ç:2" << 0.0 << 10.0;
    QTest::newRow("transferred out, written off and in custody") << "B:4,K:1" << 2.0 << 3.0;
    QTest::newRow("another unit's entry does not count") << "G02:5" << 0.0 << 10.0;
}

void TestCustodyStore::availableCountsEntriesLessWriteOffsTransfersAndCustody()
{
    QFETCH(QString, moves);
    QFETCH(double, custody);
    QFETCH(double, expected);
    f.move(QStringLiteral("G"), kCarpet, 12, 10);
    for (const QString& m : moves.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = m.split(u':');
        // For example, "G02:5" gives kind "G", unit "02" and quantity 5, while "K:2" gives kind
        // "K", unit "01" and quantity 2.
        const QString kind = parts.at(0).left(1);
        const QString unit = parts.at(0).size() > 1 ? parts.at(0).mid(1) : QStringLiteral("01");
        f.move(kind, kCarpet, 12, parts.at(1).toDouble(), unit);
    }
    // A custody of 0 means no assignment is made, since an assignment of 0 is not needed for the
    // expected value.
    if (custody > 0)
        f.assign({f.line(kCarpet, 12, custody)});
    QCOMPARE(f.available(kCarpet, 12), Currency::fromDouble(expected));
}

void TestCustodyStore::pickerOffersTheRestAndRefusesOnceItIsAllHandedOut()
{
    f.move(QStringLiteral("G"), kCarpet, 12, 10);
    f.assign({f.line(kCarpet, 12, 3)});
    StockStatusLogic picker(f.session());
    // open and refresh are checked with !, so a falsy result means success. The one lot offered
    // for registry 12 gives 10 − 3 = 7.
    QVERIFY(!picker.open(2, QStringLiteral("01")));
    QVERIFY(!picker.refresh());
    QCOMPARE(picker.lots().size(), 1);
    QCOMPARE(picker.select(0), StockStatusLogic::Selection::Chosen);
    QCOMPARE(picker.result().quantity, Currency::fromInt(7));
    QCOMPARE(picker.result().registry, 12);

    // Assigning the remaining 7 leaves 0. After refresh, the same lot is now refused with NoStock
    // instead of being chosen.
    f.assign({f.line(kCarpet, 12, 7)});
    QVERIFY(!picker.refresh());
    QCOMPARE(picker.select(0), StockStatusLogic::Selection::NoStock);
    QCOMPARE(picker.selectionMessage(StockStatusLogic::Selection::NoStock),
             QStringLiteral("DİKKAT! Stok Miktarı Yetersiz."));
}

void TestCustodyStore::saveRefusesMoreThanIsLeftAndWritesNothing()
{
    f.move(QStringLiteral("G"), kCarpet, 12, 10);
    f.move(QStringLiteral("G"), kRug, 13, 1);
    f.assign({f.line(kCarpet, 12, 7)});
    const int lines = f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR")).toInt();

    // Picked when 3 were left; meanwhile 1 more went. Two lines of the same item count together.
    f.assign({f.line(kCarpet, 12, 1)});
    CustodyStore store(f.session());
    CustodyDocument d;
    QVERIFY(!store.prepareNew(QStringLiteral("D"), &d));
    // Index 1 is an empty line, and indexes 2 and 3 are both carpet 12. Together they ask for 2 +
    // 1 = 3 > 2, so line is 2, the first of them, counted with the empty line.
    d.lines = {f.line(kRug, 13, 1), CustodyLine{}, f.line(kCarpet, 12, 2), f.line(kCarpet, 12, 1)};
    const CustodyDocument before = d;
    const CustodyStore::Outcome o = store.save(d, true, true, true);
    QVERIFY(!o.done);
    QVERIFY(!o.error);
    QCOMPARE(o.refusal,
             QStringLiteral("DİKKAT! Stok Miktarı Yetersiz.\n255.01.01.01.01 Sicil No: 12  Miktar: 3  Kalan: 2"));
    QCOMPARE(o.line, 2);
    // A refused save changes nothing: fisno and harno stay as prepared, ZIMHAR holds only the row
    // of the second assign, and there is no ZIMMET row for d.
    QCOMPARE(d.header.fisno, before.header.fisno);
    QCOMPARE(d.lines.at(0).harno, 0);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR")).toInt(), lines + 1);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE KAYNO = ?"), {d.header.kayno}).toInt(), 0);

    // Lowered to what is left, it saves.
    d.lines[3].miktar = Currency();
    // Without index 3, carpet 12 asks for exactly the 2 left. The save passes, and availability
    // drops to 0.
    d.lines.removeAt(3);
    QVERIFY(store.save(d, true, true, true).done);
    QCOMPARE(f.available(kCarpet, 12), Currency());
}

void TestCustodyStore::saveNumbersTheDocumentDropsEmptyLinesAndAudits()
{
    f.move(QStringLiteral("G"), kCarpet, 12, 2);
    // The empty first line is dropped, while the rug line with registry 0 is kept. The two saved
    // lines get consecutive harno values.
    const CustodyDocument d = f.assign({CustodyLine{}, f.line(kCarpet, 12, 1), f.line(kRug, 0, 1)});
    QVERIFY(d.header.fisno > 0);
    QCOMPARE(d.lines.size(), 2);
    QVERIFY(d.lines.at(0).harno > 0);
    QCOMPARE(d.lines.at(1).harno, d.lines.at(0).harno + 1);
    QCOMPARE(d.header.bkod, QStringLiteral("01"));
    QCOMPARE(d.header.bdkod, 2); // "MUHASEBE" is the last sub-unit of "01" by name
    QCOMPARE(d.header.tkadsoy, QStringLiteral("KEMAL KONTROL"));
    QCOMPARE(d.header.tkgor, QStringLiteral("ŞEF"));
    QCOMPARE(d.header.tarih, QDate(2026, 6, 15));
    // DUR 'Z' marks an assignment still in custody. A release turns it to 'A', as the release
    // tests check.
    QCOMPARE(f.value(QStringLiteral("SELECT DUR FROM ZIMMET WHERE KAYNO = ?"), {d.header.kayno}).toString(),
             QStringLiteral("Z"));
    // The save writes one audit row with TUR 'Y' under BOLUM 'ZİMMET(D)', and its ACIK carries the
    // fisno and date.
    QCOMPARE(f.value(QStringLiteral("SELECT ACIK || '|' || BOLUM || '|' || TUR FROM IZLEM")).toString(),
             QStringLiteral("Telim Alan :ALİ VEREN Fiş No:%1 Tar:15.06.2026 Açık:|ZİMMET(D)|Y").arg(d.header.fisno));
}

void TestCustodyStore::changingADocumentChecksOnlyWhatItRaises()
{
    f.move(QStringLiteral("G"), kCarpet, 12, 5);
    CustodyDocument d = f.assign({f.line(kCarpet, 12, 5), f.line(kRug, 0, 1)});
    // Written off meanwhile: the document can still be corrected without raising the item…
    f.move(QStringLiteral("K"), kCarpet, 12, 1);
    CustodyStore store(f.session());
    d.header.acik = QStringLiteral("Düzeltme");
    d.lines.removeAt(1);
    // The first flag false saves over an existing document. Keeping 5 is not a raise, so the save
    // passes and writes an audit row with TUR 'D'.
    QVERIFY(store.save(d, false, true, true).done);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR WHERE KAYNO = ?"), {d.header.kayno}).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT TUR FROM IZLEM WHERE ACIK LIKE '%Düzeltme'")).toString(),
             QStringLiteral("D"));
    // …but not raised.
    d.lines[0].miktar = Currency::fromInt(6);
    QVERIFY(store.save(d, false, true, true).refusal.startsWith(QStringLiteral("DİKKAT! Stok Miktarı Yetersiz.")));
}

void TestCustodyStore::deletingAnAssignmentFreesItsItems()
{
    f.move(QStringLiteral("G"), kCarpet, 12, 4);
    const CustodyDocument d = f.assign({f.line(kCarpet, 12, 4)});
    QCOMPARE(f.available(kCarpet, 12), Currency());
    CustodyStore store(f.session());
    QVERIFY(store.remove(d.header.kayno, QStringLiteral("Fiş No:%1").arg(d.header.fisno)).done);
    QCOMPARE(f.available(kCarpet, 12), Currency::fromInt(4));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT BOLUM || TUR FROM IZLEM WHERE TUR = 'S'")).toString(),
             QStringLiteral("ZIMMETS"));
}

void TestCustodyStore::documentSavedElsewhereMeanwhileIsNotOverwritten_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("refusal");
    // The same refusal is expected whether the other workstation saved the document or released
    // one of its lines. Only deletion has its own text.
    const QString changed = QStringLiteral("DİKKAT! Bu kayıt siz çalışırken başka bir bilgisayarda değiştirildi. "
                                           "Değişikliğiniz kaydedilmedi; kayıtlı bilgiler yeniden gösteriliyor.");
    QTest::newRow("saved") << "saved" << changed;
    QTest::newRow("one line released") << "released" << changed;
    QTest::newRow("deleted") << "deleted"
                             << "DİKKAT! Bu kayıt başka bir bilgisayarda silinmiş. Değişikliğiniz kaydedilmedi.";
}

void TestCustodyStore::documentSavedElsewhereMeanwhileIsNotOverwritten()
{
    QFETCH(QString, elsewhere);
    QFETCH(QString, refusal);
    // Both sessions load the same saved document before either changes it, so the copy here
    // becomes stale once the other workstation acts.
    const CustodyDocument d = threeLines();
    CustodyDocument here;
    QVERIFY(!CustodyStore(f.session()).load(d.header.kayno, &here));

    Workstation other;
    QVERIFY(other.connect(*f.database));
    CustodyStore there(other.session);
    CustodyDocument atOther;
    QVERIFY(!there.load(d.header.kayno, &atOther));
    if (elsewhere == QLatin1String("saved")) {
        atOther.header.acik = QStringLiteral("Öteki");
        QVERIFY(there.save(atOther, false, false, true).done);
    } else if (elsewhere == QLatin1String("released")) {
        CustodyRelease release(other.session);
        QList<CustodyRelease::Row> rows;
        QVERIFY(!release.rows(atOther.header, &rows));
        CustodyHeader h = atOther.header;
        h.zdtar = QDate(2026, 6, 20);
        h.zdadsoy = QStringLiteral("DÜŞEN YETKİLİ");
        int kayno = 0;
        // Releases only the first row, as a partial release, so the document here no longer
        // matches what is stored.
        QVERIFY(release.releaseDurables(h, {rows.first()}, true, &kayno).done);
    } else {
        QVERIFY(there.remove(d.header.kayno, QString()).done);
    }

    // The save here would undo what the other saved: refused, nothing written.
    here.header.acik = QStringLiteral("Burada");
    here.lines[2].miktar = Currency::fromInt(1);
    const CustodyStore::Outcome o = CustodyStore(f.session()).save(here, false, true, true);
    QVERIFY(!o.done);
    QVERIFY2(!o.error, qPrintable(o.error.text()));
    QCOMPARE(o.refusal, refusal);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET WHERE ACIK = 'Burada'")).toInt(), 0);

    // Read again, the document saves.
    if (elsewhere != QLatin1String("deleted")) {
        QVERIFY(!CustodyStore(f.session()).load(d.header.kayno, &here));
        here.header.acik = QStringLiteral("Burada");
        QVERIFY(CustodyStore(f.session()).save(here, false, true, true).done);
        // Saving the same copy a second time must also pass. A workstation's own save does not
        // count as a change made elsewhere.
        QVERIFY(CustodyStore(f.session()).save(here, false, true, true).done);
        QCOMPARE(f.value(QStringLiteral("SELECT ACIK FROM ZIMMET WHERE KAYNO = ?"), {d.header.kayno}).toString(),
                 QStringLiteral("Burada"));
    }
}

CustodyDocument TestCustodyStore::threeLines()
{
    f.move(QStringLiteral("G"), kCarpet, 21, 1);
    f.move(QStringLiteral("G"), kCarpet, 22, 1);
    f.move(QStringLiteral("G"), kRug, 23, 1);
    return f.assign({f.line(kCarpet, 21, 1), f.line(kCarpet, 22, 1), f.line(kRug, 23, 1)});
}

void TestCustodyStore::releaseFullOrPartial_data()
{
    QTest::addColumn<QList<int>>("released"); // rows of the list left in it
    QTest::newRow("full") << QList<int>{0, 1, 2};
    QTest::newRow("one row removed") << QList<int>{0, 2};
}

void TestCustodyStore::releaseFullOrPartial()
{
    QFETCH(QList<int>, released);
    const CustodyDocument d = threeLines();
    CustodyRelease release(f.session());
    QList<CustodyRelease::Row> all;
    QVERIFY(!release.rows(d.header, &all));
    QCOMPARE(all.size(), 3);
    QList<CustodyRelease::Row> rows;
    // Each released row gets a condition that names its original index, so the reopened release
    // can be matched row by row.
    for (int r : released) {
        rows << all.at(r);
        rows.last().zacik = QStringLiteral("Sağlam %1").arg(r);
    }
    CustodyHeader h = d.header;
    h.zdtar = QDate(2026, 6, 20);
    h.zdadsoy = QStringLiteral("DÜŞEN YETKİLİ");
    h.zdgor = QStringLiteral("ŞEF");
    int kayno = 0;
    // Partial when rows were dropped: the "one row removed" case releases indexes 0 and 2
    // (registries 21 and 23) and keeps 22.
    const bool partial = rows.size() < all.size();
    const CustodyStore::Outcome o = release.releaseDurables(h, rows, partial, &kayno);
    QVERIFY2(o.done, qPrintable(o.error.text() + o.refusal));

    // Every released number is free at once; what was kept stays in custody.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(f.available(all.at(r).heskod, all.at(r).sicil),
                 released.contains(r) ? Currency::fromInt(1) : Currency());
    // A full release reuses the original kayno, while a partial one returns a new kayno through
    // the out-parameter.
    QCOMPARE(partial, kayno != d.header.kayno);
    // The release document has DUR 'A', keeps the original fisno and stores the officer name.
    QCOMPARE(f.value(QStringLiteral("SELECT DUR || FISNO || ZDADSOY FROM ZIMMET WHERE KAYNO = ?"), {kayno}).toString(),
             QStringLiteral("A%1DÜŞEN YETKİLİ").arg(d.header.fisno));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR WHERE KAYNO = ? AND SICIL = 0"), {kayno}).toInt(),
             int(released.size()));
    // After a partial release the original document stays 'Z' and holds only registry 22.
    if (partial) {
        QCOMPARE(f.value(QStringLiteral("SELECT DUR FROM ZIMMET WHERE KAYNO = ?"), {d.header.kayno}).toString(),
                 QStringLiteral("Z"));
        QCOMPARE(f.value(QStringLiteral("SELECT SICIL FROM ZIMHAR WHERE KAYNO = ?"), {d.header.kayno}).toInt(), 22);
    }
    QCOMPARE(f.value(QStringLiteral("SELECT ACIK FROM IZLEM WHERE BOLUM = 'ZIMMETDUS' AND TUR = 'D'")).toString(),
             QStringLiteral("Telim Eden Tc:12345678901 Düsüm Yapan:DÜŞEN YETKİLİ Fiş No:%1 Tar:15.06.2026 Açık:")
                 .arg(d.header.fisno));

    // Opened again, the release shows the kept numbers and the conditions.
    CustodyHeader reopened;
    // loadHeader is static, and like the other loaders it returns a falsy value on success.
    QVERIFY(!CustodyStore::loadHeader(f.db(), kayno, &reopened));
    QList<CustodyRelease::Row> again;
    QVERIFY(!release.rows(reopened, &again));
    QCOMPARE(again.size(), released.size());
    for (int i = 0; i < again.size(); ++i) {
        QCOMPARE(again.at(i).sicil, all.at(released.at(i)).sicil);
        QCOMPARE(again.at(i).zacik, QStringLiteral("Sağlam %1").arg(released.at(i)));
    }
}

void TestCustodyStore::releaseNeedsAnOfficer()
{
    const CustodyDocument d = threeLines();
    CustodyRelease release(f.session());
    QList<CustodyRelease::Row> rows;
    QVERIFY(!release.rows(d.header, &rows));
    CustodyHeader h = d.header;
    // A name of only spaces counts as missing. Both the durables and the vehicle release refuse
    // before writing, even with an empty CustodyLine.
    h.zdadsoy = QStringLiteral("  ");
    QCOMPARE(release.releaseDurables(h, rows, false).refusal, QStringLiteral("Yetkili Adını Girmelisiniz.."));
    QCOMPARE(release.releaseVehicle(h, CustodyLine{}, true).refusal, QStringLiteral("Yetkili Adını Girmelisiniz.."));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR WHERE SICIL = 0")).toInt(), 0);
}

void TestCustodyStore::vehicleReleaseKeepsTheNumber()
{
    f.move(QStringLiteral("G"), kCar, 31, 1);
    CustodyLine car = f.line(kCar, 31, 1);
    car.plaka = QStringLiteral("06 ABC 12");
    const CustodyDocument d = f.assign({car}, QStringLiteral("T"));
    QCOMPARE(d.header.bdkod, 0); // vehicles take no sub-unit by default
    CustodyStore store(f.session());
    CustodyDocument loaded;
    QVERIFY(!store.load(d.header.kayno, &loaded));
    CustodyHeader h = loaded.header;
    h.zdadsoy = QStringLiteral("DÜŞEN");
    h.zdtar = QDate(2026, 6, 20);
    CustodyLine line = loaded.lines.at(0);
    line.zacik = QStringLiteral("Çizik var");
    CustodyRelease release(f.session());
    // The third argument is true for the first release of this document and false for the later
    // correction.
    QVERIFY(release.releaseVehicle(h, line, true).done);
    QCOMPARE(f.available(kCar, 31), Currency::fromInt(1));
    // Corrected later: the kept number stays.
    QVERIFY(!store.load(d.header.kayno, &loaded));
    QCOMPARE(loaded.header.dur, QStringLiteral("A"));
    QCOMPARE(loaded.lines.at(0).esicil, 31);
    loaded.header.zdgor = QStringLiteral("MÜDÜR");
    // Correcting an already released vehicle rewrites the header only. ESICIL stays 31, SICIL
    // stays 0 and the condition is kept.
    QVERIFY(release.releaseVehicle(loaded.header, loaded.lines.at(0), false).done);
    QCOMPARE(f.value(QStringLiteral("SELECT ESICIL || '/' || SICIL || '/' || ZACIK FROM ZIMHAR")).toString(),
             QStringLiteral("31/0/Çizik var"));
}

void TestCustodyStore::registryTextCarriesTheEntryYear()
{
    // The year in the text comes from the "D" move dated in 2025; the later "K" move in 2026 does
    // not change it. Registry 0 gives an empty text.
    f.move(QStringLiteral("D"), kCarpet, 7, 1, QStringLiteral("01"), QDate(2025, 12, 31));
    f.move(QStringLiteral("K"), kCarpet, 7, 1, QStringLiteral("01"), QDate(2026, 1, 5));
    QCOMPARE(CustodyStore::registryText(f.db(), kCarpet, 7), QStringLiteral("255.01.01.01.01/25/7"));
    QCOMPARE(CustodyStore::registryText(f.db(), kCarpet, 0), QString());
}

QTEST_GUILESS_MAIN(TestCustodyStore)
#include "tst_custodystore.moc"
