// The year-end carry-forward over two real database files: what is carried, how it is numbered,
// what is refused, and that a failed run leaves nothing in the next year.
#include "data/databasecreator.h"
#include "data/tanimreader.h"
#include "platform/db/fbadmin.h"
#include "platform/db/generators.h"
#include "yearend/openingbalancecheck.h"
#include "yearendfixture.h"

#include <QDir>
#include <QFile>

namespace {
// Account codes: kPaper, kToner and kPen are consumables, kDesk and kCar durables carried by
// registry number.
const QString kDesk = QStringLiteral("255.01.01.01.01");
const QString kCar = QStringLiteral("254.01.01.01");
const QString kPaper = QStringLiteral("150.01.01.01");
const QString kToner = QStringLiteral("150.01.01.02");
const QString kPen = QStringLiteral("150.01.01.08.01");
} // namespace

class TestCarryForwardLogic : public QObject {
    Q_OBJECT

private slots:
    // Each test gets fresh working and next-year databases, so what one run carries cannot reach
    // another test.
    void init() { f.open(); }
    void cleanup() { f.close(); }

    // One durable entry line of 2026 against one movement; what of it reaches 2027.
    void durableRemaining_data()
    {
        QTest::addColumn<QString>("entryKind");
        QTest::addColumn<double>("entryQty");
        QTest::addColumn<int>("sicil");
        QTest::addColumn<QString>("exitKind");
        QTest::addColumn<QString>("exitUnit");
        QTest::addColumn<double>("exitQty");
        QTest::addColumn<double>("exitPrice");
        QTest::addColumn<QString>("exitMeasure");
        QTest::addColumn<double>("carried"); // 0: no line

        const QString adet = QStringLiteral("ADET");
        const QString g = QStringLiteral("G");
        const QString b01 = QStringLiteral("B01");
        // An exit in B01 at 100 in ADET matches the entry and takes it away; a different unit,
        // price or measure makes the exit another line, so the entry is carried whole.
        QTest::newRow("written off in full") << g << 1.0 << 1001 << "K" << b01 << 1.0 << 100.0 << adet << 0.0;
        QTest::newRow("transferred in full") << g << 1.0 << 1001 << "B" << b01 << 1.0 << 100.0 << adet << 0.0;
        QTest::newRow("exited in its own unit") << g << 1.0 << 1001 << "Ç" << b01 << 1.0 << 100.0 << adet << 0.0;
        QTest::newRow("exited in another unit: carried") << g << 1.0 << 1001 << "Ç"
                                                         << "B02" << 1.0 << 100.0 << adet << 1.0;
        QTest::newRow("written off at another price: carried")
            << g << 1.0 << 1001 << "K" << b01 << 1.0 << 90.0 << adet << 1.0;
        QTest::newRow("written off in another measure: carried")
            << g << 1.0 << 1001 << "K" << b01 << 1.0 << 100.0 << "KG" << 1.0;
        // 5 entered less 2 written off leaves 3; 2 entered against 3 written off leaves nothing
        // rather than a negative line.
        QTest::newRow("part written off") << g << 5.0 << 1001 << "K" << b01 << 2.0 << 100.0 << adet << 3.0;
        QTest::newRow("more written off than entered") << g << 2.0 << 1001 << "K" << b01 << 3.0 << 100.0 << adet << 0.0;
        // An opening-inventory (D) line is carried again with its full 4, while a line with
        // registry 0 is skipped even with nothing taken out of it.
        QTest::newRow("opening inventory carried again")
            << "D" << 4.0 << 1001 << "" << b01 << 0.0 << 0.0 << adet << 4.0;
        QTest::newRow("no registry number: never carried") << g << 1.0 << 0 << "" << b01 << 0.0 << 0.0 << adet << 0.0;
    }
    void durableRemaining()
    {
        QFETCH(QString, entryKind);
        QFETCH(double, entryQty);
        QFETCH(int, sicil);
        QFETCH(QString, exitKind);
        QFETCH(QString, exitUnit);
        QFETCH(double, exitQty);
        QFETCH(double, exitPrice);
        QFETCH(QString, exitMeasure);
        QFETCH(double, carried);

        f.fx->move(entryKind, QStringLiteral("B01"), f.durable(kDesk, sicil, entryQty, 100));
        // An empty exit kind means the entry stands alone.
        if (!exitKind.isEmpty())
            f.fx->move(exitKind, exitUnit, f.leaving(kDesk, sicil, exitQty, exitPrice, exitMeasure));
        // On failure the shown messages, joined with '|', become the failure text.
        QVERIFY2(f.carry(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));

        // Carried durables go onto a D slip in 2027: one line and one slip when something is left,
        // none otherwise.
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE SICIL <> 0")).toInt(), carried > 0 ? 1 : 0);
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM TISLEM WHERE TUR = 'D'")).toInt(), carried > 0 ? 1 : 0);
        if (carried > 0)
            QCOMPARE(f.inNext(QStringLiteral("SELECT MIKTAR FROM TASHAR WHERE SICIL = ?"), {sicil}).toDouble(),
                     carried);
    }

    // Three source slips, the middle one with nothing left: two carried slips numbered 1 and 2,
    // lines numbered on without a gap, each keeping its source slip's number, date and year; the
    // total counts the source quantities and their VAT.
    void carriedSlips()
    {
        // An opening slip dated 2024 with its own FISNO, document number and description, which
        // the carried slip must keep.
        const int first = f.fx->slip(QStringLiteral("D"), QStringLiteral("B01"), QDate(2024, 5, 6));
        QVERIFY(f.fx->exec(
            QStringLiteral("UPDATE TISLEM SET FISNO = 17, BELSAY = 'A-1', ACIK = 'eski' WHERE KAYNO = ?"), {first}));
        StockFixture::Line desks = f.durable(kDesk, 1001, 5, 100);
        f.fx->line(first, desks);
        f.fx->line(first, f.durable(kCar, 1002, 1, 50000));
        // VAT 90 on the desks line counts in the carried slip's total even though only 3 of the 5
        // are left.
        QVERIFY(f.fx->exec(QStringLiteral("UPDATE TASHAR SET KDV = 90 WHERE SICIL = 1001")));
        f.fx->move(QStringLiteral("K"), QStringLiteral("B01"), f.leaving(kDesk, 1001, 2, 100));
        // The car is transferred whole at its entry price, so from this slip only the 3 desks
        // remain.
        f.fx->move(QStringLiteral("B"), QStringLiteral("B01"), f.leaving(kCar, 1002, 1, 50000));

        // Its one desk is written off, so no carried slip is made for it and the carried KAYNOs
        // still run 1, 2.
        const int gone = f.fx->slip(QStringLiteral("G"), QStringLiteral("B01"));
        f.fx->line(gone, f.durable(kDesk, 1003));
        f.fx->move(QStringLiteral("K"), QStringLiteral("B01"), f.leaving(kDesk, 1003));

        const int third = f.fx->slip(QStringLiteral("G"), QStringLiteral("B02"), QDate(2026, 8, 9));
        f.fx->line(third, f.durable(kDesk, 1004, 1, 250));
        f.fx->line(third, f.durable(kDesk, 1005, 1, 250));
        QVERIFY(f.fx->error.isEmpty());
        // Runs the year-end into 2027; true when it succeeded.
        QVERIFY(f.carry());

        QSqlQuery q(f.next->db());
        QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT KAYNO, FISNO, TUR, TARIH, TUTAR, BKOD, BELSAY, ACIK FROM TISLEM "
                                             "ORDER BY KAYNO")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 17);
        QCOMPARE(q.value(2).toString(), QStringLiteral("D"));
        QCOMPARE(q.value(3).toDate(), QDate(2024, 5, 6));
        QCOMPARE(q.value(4).toDouble(), 5 * 100 + 90.0); // source quantity 5, not the 3 left
        QCOMPARE(q.value(6).toString(), QStringLiteral("A-1"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("eski"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        // The value compared is what slip() returned for the third slip, expected as the carried
        // slip's FISNO.
        QCOMPARE(q.value(1).toInt(), third);
        // 2 × 250, with no VAT on these two lines.
        QCOMPARE(q.value(4).toDouble(), 500.0);
        QCOMPARE(q.value(5).toString(), QStringLiteral("B02"));
        QVERIFY(!q.next());

        QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT KAYNO, HARNO, SICIL, MIKTAR, ALTAR FROM TASHAR ORDER BY HARNO")));
        // Lines are numbered 1, 2, 3 across both carried slips; ALTAR holds the year of each
        // source slip's date, 2024 or 2026.
        const QList<QList<QVariant>> expected{{1, 1, 1001, 3.0, QStringLiteral("2024")},
                                              {2, 2, 1004, 1.0, QStringLiteral("2026")},
                                              {2, 3, 1005, 1.0, QStringLiteral("2026")}};
        for (const auto& row : expected) {
            QVERIFY(q.next());
            // Compared as text, so an int, a double of equal value and the ALTAR string compare
            // alike.
            for (int i = 0; i < row.size(); ++i)
                QCOMPARE(q.value(i).toString(), row.at(i).toString());
        }
        QVERIFY(!q.next());
    }

    // Consumables: one opening slip per unit with stock, numbered after the durables, slip number 1,
    // kind 2, 2 January; rows without stock skipped; an exit under another price is not subtracted;
    // write-offs and transfers are; VAT rounded per line.
    void consumablesOpeningSlips()
    {
        // One durable, so the durables' slip takes KAYNO 1 and the consumables' slips start at 2.
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1001));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kPaper, 10, 5));
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), f.consumable(kPaper, 4, 5));
        // Issued at 6 against an entry at 5: not subtracted, so paper in B01 stays 10 − 4 = 6.
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), f.consumable(kPaper, 3, 6)); // other price
        // three lines whose VAT is 0,0054 each: 0,01 per line
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kToner, 1, 0.03));
        // This toner differs from the one above only in measure, so it is its own row and line.
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kToner, 1, 0.03, 18, QStringLiteral("KG")));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kPen, 1, 0.03));
        // B02: its only row issued in full
        f.fx->move(QStringLiteral("G"), QStringLiteral("B02"), f.consumable(kPaper, 2, 5));
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B02"), f.consumable(kPaper, 2, 5));
        // B03: what is left of its pens after a write-off and a transfer
        QVERIFY(f.fx->unit(QStringLiteral("B03"), QStringLiteral("ÜÇÜNCÜ")));
        // The fourth argument is the VAT rate: 3 pens left (6 − 2 − 1) at 2 give 6 plus 8% = 0,48.
        f.fx->move(QStringLiteral("G"), QStringLiteral("B03"), f.consumable(kPen, 6, 2, 8));
        f.fx->move(QStringLiteral("K"), QStringLiteral("B03"), f.consumable(kPen, 2, 2, 8));
        f.fx->move(QStringLiteral("B"), QStringLiteral("B03"), f.consumable(kPen, 1, 2, 8));
        QVERIFY(f.fx->error.isEmpty());
        QVERIFY(f.carry());

        QSqlQuery q(f.next->db());
        QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT KAYNO, FISNO, TUR, TARIH, CESKOD, KURKOD, BKOD, TUTAR FROM TISLEM "
                                             "WHERE TUR = 'G' ORDER BY KAYNO")));
        QVERIFY(q.next());
        // KAYNO 2 follows the one durable slip; B02 had nothing left, so B03's slip is KAYNO 3.
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(3).toDate(), QDate(2027, 1, 2));
        QCOMPARE(q.value(4).toInt(), 2);
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toString(), QStringLiteral("B01"));
        // paper 6 × 5 + 5,40 VAT; three lines of 0,03 + 0,01 VAT each
        QCOMPARE(q.value(7).toDouble(), 35.40 + 3 * 0.04);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 3);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(6).toString(), QStringLiteral("B03"));
        QCOMPARE(q.value(7).toDouble(), 6.48); // 3 × 2 + 0,48 VAT
        QVERIFY(!q.next());

        // Four lines in B01's slip: paper, toner in ADET, toner in KG and pen.
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE KAYNO = 2")).toInt(), 4);
        QCOMPARE(
            f.inNext(QStringLiteral("SELECT MIKTAR FROM TASHAR WHERE KAYNO = 2 AND HESKOD = ?"), {kPaper}).toDouble(),
            6.0);
        // 5,40 for paper plus three lines each rounded from 0,0054 to 0,01 gives 5,43; rounding
        // their sum, 0,0162, would give 5,42.
        QCOMPARE(f.inNext(QStringLiteral("SELECT SUM(KDV) FROM TASHAR WHERE KAYNO = 2")).toDouble(), 5.43);
        // One durable line, four in KAYNO 2 and one in KAYNO 3: HARNO runs to 6.
        QCOMPARE(f.inNext(QStringLiteral("SELECT MAX(HARNO) FROM TASHAR")).toInt(), 6);
        // Consumable lines are carried without a registry number.
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE SICIL <> 0 AND HESKOD STARTING WITH '150'"))
                     .toInt(),
                 0);
    }

    // Write-off and transfer lines of three source slips: three archive numbers after the highest
    // already in the next year; the number that left in SICIL.
    void writeOffArchive()
    {
        QVERIFY(f.next->db().isOpen());
        // An archive row already at KAYNO 7 in the next year, so the new archive numbers start at
        // 8.
        QVERIFY(Query::run(f.next->db(), QStringLiteral("INSERT INTO EKAYDUS (KAYNO, HARNO) VALUES (7, 1)"))
                    .message.isEmpty());
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1001, 3));
        // One write-off slip with two lines of 1001; both lines share archive number 8.
        const int two = f.fx->slip(QStringLiteral("K"), QStringLiteral("B01"));
        f.fx->line(two, f.leaving(kDesk, 1001));
        f.fx->line(two, f.leaving(kDesk, 1001));
        f.fx->move(QStringLiteral("B"), QStringLiteral("B01"), f.leaving(kDesk, 1001));
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), f.consumable(kPaper, 1, 1)); // not archived
        // Registry 1009 never entered; its write-off is still archived, under B02, as number 10.
        f.fx->move(QStringLiteral("K"), QStringLiteral("B02"), f.leaving(kCar, 1009));
        QVERIFY(f.fx->error.isEmpty());
        QVERIFY(f.carry());

        QSqlQuery q(f.next->db());
        // Only rows above the existing 7 are read.
        QVERIFY_SQL(q, q.exec(QStringLiteral("SELECT KAYNO, TUR, SICIL, BKOD FROM EKAYDUS WHERE KAYNO > 7 "
                                             "ORDER BY KAYNO, HARNO")));
        const QStringList expected{QStringLiteral("8 K 1001 B01"), QStringLiteral("8 K 1001 B01"),
                                   QStringLiteral("9 B 1001 B01"), QStringLiteral("10 K 1009 B02")};
        QStringList got;
        while (q.next())
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        QCOMPARE(got, expected);
    }

    // Reference tables replaced, the settings row updated, custody copied with its keys, nulls of
    // the working year's lines made zero, generators set.
    void referenceCustodyAndGenerators()
    {
        // A warehouse only the next year has; replacing the table removes it, leaving the working
        // year's 01.
        QVERIFY(Query::run(f.next->db(), QStringLiteral("INSERT INTO AMBAR (AKOD, AMBAR) VALUES ('99', 'ESKİ')"))
                    .message.isEmpty());
        // Set in the next year beforehand; the run is expected to leave GEN_SKOD at 55, checked
        // below.
        QVERIFY(Generators::set(f.next->db(), QStringLiteral("GEN_SKOD"), 55));
        QVERIFY(f.fx->exec(QStringLiteral("UPDATE TANIM SET KURUM = 'ÖRNEK KURUM', AKAKOD = '01'")));
        // BIRDET key 12 is what GEN_BDKOD is expected to reach.
        QVERIFY(f.fx->exec(QStringLiteral("INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (12, 'ŞUBE', 'B01')")));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1201));
        const int doc = f.fx->custody(QStringLiteral("B01"));
        f.fx->custodyLine(doc, kDesk, 1201);
        // A second custody document of state A whose line refers to 1201, read back below as
        // ZIMHAR.ESICIL.
        const int released = f.fx->custody(QStringLiteral("B01"), QStringLiteral("A"));
        f.fx->custodyLine(released, kDesk, 0, 1, 1201);
        // A line whose BFIYAT, KDVOR and KDV stay null; the run sets such nulls of the working
        // year to zero, checked with inCurrent.
        const int nulls = f.fx->slip(QStringLiteral("G"), QStringLiteral("B01"));
        QVERIFY(f.fx->exec(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR) "
                                          "VALUES (?, 900, ?, 0, 'ADET', 1)"),
                           {nulls, kPaper}));
        // The price index: a month added this year goes over; one the next year has keeps its value.
        QVERIFY(f.fx->exec(QStringLiteral("INSERT INTO YIUFE (YIL, AY, ENDEKS) VALUES (2026, 4, 4100.5)")));
        // Month 5 is in both years with different values: the next year's 4210 stays.
        QVERIFY(f.fx->exec(QStringLiteral("INSERT INTO YIUFE (YIL, AY, ENDEKS) VALUES (2026, 5, 4200)")));
        QVERIFY(Query::run(f.next->db(), QStringLiteral("INSERT INTO YIUFE (YIL, AY, ENDEKS) VALUES (2026, 5, 4210)"))
                    .message.isEmpty());
        QVERIFY(f.fx->error.isEmpty());
        QVERIFY(f.carry());

        QCOMPARE(f.inNext(QStringLiteral("SELECT LIST(AY || ':' || CAST(ENDEKS AS NUMERIC(9,2))) FROM "
                                         "(SELECT AY, ENDEKS FROM YIUFE WHERE YIL = 2026 AND AY > 3 ORDER BY AY)"))
                     .toString(),
                 QStringLiteral("4:4100.50,5:4210.00"));
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM YIUFE")).toInt(), 245);
        QCOMPARE(f.inCurrent(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE BFIYAT IS NULL OR KDV IS NULL OR "
                                            "KDVOR IS NULL OR MIKTAR IS NULL"))
                     .toInt(),
                 0);
        // AMBAR in 2027 now holds only the working year's warehouse, and BIRIM the two units.
        QCOMPARE(f.inNext(QStringLiteral("SELECT LIST(AKOD) FROM AMBAR")).toString(), QStringLiteral("01"));
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM BIRIM")).toInt(), 2);
        QCOMPARE(f.inNext(QStringLiteral("SELECT KURUM FROM TANIM")).toString(), QStringLiteral("ÖRNEK KURUM"));
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM TANIM")).toInt(), 1);
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM USERS")).toInt(),
                 f.inCurrent(QStringLiteral("SELECT COUNT(*) FROM USERS")).toInt());
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM CESIT")).toInt(),
                 f.inCurrent(QStringLiteral("SELECT COUNT(*) FROM CESIT")).toInt());
        // Custody documents arrive with their working-year KAYNO and state, in key order.
        QCOMPARE(f.inNext(QStringLiteral("SELECT LIST(KAYNO || ':' || DUR) FROM (SELECT KAYNO, DUR FROM ZIMMET "
                                         "ORDER BY KAYNO)"))
                     .toString(),
                 QStringLiteral("%1:Z,%2:A").arg(doc).arg(released));
        QCOMPARE(f.inNext(QStringLiteral("SELECT ESICIL FROM ZIMHAR WHERE KAYNO = ?"), {released}).toInt(), 1201);

        // GEN_SICIL reaches registry 1201, GEN_BDKOD the BIRDET key 12, GEN_ZKAYNO the released
        // document's key, and GEN_SKOD keeps the 55 set beforehand.
        const QList<std::pair<QString, qint64>> generators{
            {QStringLiteral("GEN_BDKOD"), 12},        {QStringLiteral("GEN_SICIL"), 1201},
            {QStringLiteral("GEN_TKAYNO"), 3},        {QStringLiteral("GEN_THARNO"), 3},
            {QStringLiteral("GEN_ZKAYNO"), released}, {QStringLiteral("GEN_ZHARNO"), 2},
            {QStringLiteral("GEN_SKOD"), 55},         {QStringLiteral("GEN_TFISNO"), 1}};
        // A missing generator reads as -1 and fails the comparison.
        for (const auto& [name, value] : generators)
            QCOMPARE(Generators::current(f.next->db(), name).value_or(-1), value);
        QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral("2027 Devir işlemleri Yapıldı..")});
    }

    // A database made before the price index table, on either side, does not stop the year-end.
    void priceIndexTableMissing_data()
    {
        QTest::addColumn<bool>("inWorkingYear");
        QTest::newRow("working year") << true;
        QTest::newRow("next year") << false;
    }
    void priceIndexTableMissing()
    {
        QFETCH(bool, inWorkingYear);
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1201));
        QVERIFY(f.fx->error.isEmpty());
        // commit() returns an error value; the durable is committed before the table is dropped.
        QVERIFY(!f.ws->dm.commit());
        if (inWorkingYear) {
            // In the working year the drop goes through the workstation's transaction and is
            // committed; in the next year Query::run does it directly.
            QVERIFY(f.fx->exec(QStringLiteral("DROP TABLE YIUFE")));
            QVERIFY(!f.ws->dm.commit());
        } else {
            QVERIFY(Query::run(f.next->db(), QStringLiteral("DROP TABLE YIUFE")).message.isEmpty());
        }
        QVERIFY2(f.carry(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
        // The durable is still carried.
        QCOMPARE(f.inNext(QStringLiteral("SELECT COUNT(*) FROM TASHAR WHERE SICIL = 1201")).toInt(), 1);
    }

    void stockCardsSetTheirGenerator()
    {
        // A stock card with SKOD 41: the run copies it and sets GEN_SKOD to 41.
        QVERIFY(f.fx->exec(QStringLiteral("INSERT INTO STOK (SKOD, STOKADI) VALUES (41, 'KAĞIT')")));
        QVERIFY(f.carry());
        QCOMPARE(Generators::current(f.next->db(), QStringLiteral("GEN_SKOD")).value_or(-1), 41);
        QCOMPARE(f.inNext(QStringLiteral("SELECT STOKADI FROM STOK")).toString(), QStringLiteral("KAĞIT"));
    }

    // What leaves a unit's consumables: exit, write-off and transfer slips alike. A transfer's
    // mirror entry brings the goods into the receiving unit, where they are carried instead.
    void consumablesLeaving_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("exit") << "Ç";
        QTest::newRow("write-off") << "K";
        QTest::newRow("transfer") << "B";
    }
    void consumablesLeaving()
    {
        QFETCH(QString, kind);
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kPaper, 10, 5));
        f.fx->move(kind, QStringLiteral("B01"), f.consumable(kPaper, 4, 5));
        // A transfer's mirror entry is a separate G slip of the receiving unit.
        if (kind == QLatin1String("B"))
            f.fx->move(QStringLiteral("G"), QStringLiteral("B02"), f.consumable(kPaper, 4, 5));
        QVERIFY(f.fx->error.isEmpty());
        QVERIFY(f.carry());
        const QString carried = QStringLiteral("SELECT T.BKOD, H.MIKTAR FROM TASHAR H JOIN TISLEM T ON "
                                               "T.KAYNO = H.KAYNO WHERE H.HESKOD = ? ORDER BY T.BKOD");
        QSqlQuery q(f.next->db());
        QVERIFY_SQL(q, q.prepare(carried));
        q.addBindValue(kPaper);
        QVERIFY_SQL(q, q.exec());
        QStringList got;
        while (q.next())
            got << q.value(0).toString() + QLatin1Char(':') + QString::number(q.value(1).toDouble());
        // B01 keeps 10 − 4 = 6 whichever slip took the 4; with a transfer B02 also has the 4.
        QCOMPARE(got, kind == QLatin1String("B") ? (QStringList{QStringLiteral("B01:6"), QStringLiteral("B02:4")})
                                                 : QStringList{QStringLiteral("B01:6")});

        OpeningBalanceCheck::Result proof;
        // The closing-equals-opening proof finds no difference for any of the three kinds.
        QVERIFY(!OpeningBalanceCheck::run(f.ws->db(), f.next->db(), QStringLiteral("2027"), &proof));
        QVERIFY(proof.differences.isEmpty());
    }

    // A written-off durable whose code is 21 characters long reaches the archive even where the
    // archive's code column was made 18 wide: the run widens it, and so does the program's start.
    void archiveTakesLongCodes()
    {
        // 21 characters, three more than the narrow archive's 18.
        const QString code = QStringLiteral("255.02.01.01.01.03.01");
        // An archive whose HESKOD is only VARCHAR(18).
        const QString narrowArchive = QStringLiteral(
            "CREATE TABLE EKAYDUS (KAYNO INTEGER, HARNO INTEGER, TUR VARCHAR(1), TARIH DATE, BKOD VARCHAR(6), "
            "AKOD VARCHAR(2), MKOD VARCHAR(6), CESKOD SMALLINT, KURKOD SMALLINT, HESKOD VARCHAR(18), SICIL INTEGER, "
            "OLCU VARCHAR(6), MIKTAR DOUBLE PRECISION, BFIYAT DOUBLE PRECISION, KDVOR DOUBLE PRECISION, "
            "KDV DOUBLE PRECISION, ALTAR VARCHAR(4), ARTIS DOUBLE PRECISION)");
        // Character length of EKAYDUS.HESKOD, read from the system tables.
        const QString width = QStringLiteral(
            "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
            "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'EKAYDUS' AND R.RDB$FIELD_NAME = 'HESKOD'");
        // The next year's archive is replaced directly; Query::run's result is false when it holds
        // no error.
        QVERIFY(!Query::run(f.next->db(), QStringLiteral("DROP TABLE EKAYDUS")));
        QVERIFY(!Query::run(f.next->db(), narrowArchive));
        // In the working year the drop and the create each go through the workstation's
        // transaction and are committed in turn.
        QVERIFY(!Query::run(f.ws->db(), QStringLiteral("DROP TABLE EKAYDUS")));
        QVERIFY(!f.ws->dm.commit());
        QVERIFY(!Query::run(f.ws->db(), narrowArchive));
        QVERIFY(!f.ws->dm.commit());
        QCOMPARE(f.inNext(width).toInt(), 18);

        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(code, 1001, 2));
        f.fx->move(QStringLiteral("K"), QStringLiteral("B01"), f.leaving(code, 1001));
        QVERIFY(f.fx->error.isEmpty());
        QVERIFY2(f.carry(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(f.inNext(QStringLiteral("SELECT HESKOD FROM EKAYDUS")).toString(), code);
        // The run widened the next year's column to 25.
        QCOMPARE(f.inNext(width).toInt(), 25);

        // The run leaves the working year's archive at 18; reading the settings row, as the
        // program's start does, widens it to 25.
        QCOMPARE(f.inCurrent(width).toInt(), 18);
        QVERIFY(!TanimReader::readSettingsRow(f.ws->session));
        QCOMPARE(f.inCurrent(width).toInt(), 25);
    }

    // The next year's database there but its making cut short (no table at all, or the tables
    // without their seed): the run says so and, on Yes, finishes it and carries into it.
    void unfinishedNextDatabase_data()
    {
        QTest::addColumn<bool>("tables");
        QTest::addColumn<bool>("use");
        QTest::newRow("no tables, used") << false << true;
        QTest::newRow("no tables, declined") << false << false;
        QTest::newRow("no seed, used") << true << true;
        QTest::newRow("no seed, declined") << true << false;
    }
    void unfinishedNextDatabase()
    {
        QFETCH(bool, tables);
        QFETCH(bool, use);
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1001));
        QVERIFY(f.fx->error.isEmpty());
        QTemporaryDir folder;
        DbLocation location = f.next->location();
        // A next-year file in an empty temporary folder, made below in one of the two unfinished
        // forms.
        location.path = QDir(folder.path()).filePath(QStringLiteral("TSNR2027.GDB"));
        if (tables) {
            // Copies the template, then deletes every row of every user table.
            QVERIFY(TestDatabase::copyTemplateTo(location.path));
            // The schema committed, its seed not: every table empty.
            DbError e;
            {
                // The inner block ends the connection object before closeConnection drops it by
                // name; e keeps the first error and skips the rest.
                QSqlDatabase db = openConnection(location, QStringLiteral("unseed"), &e);
                QStringList tables;
                Query q(db);
                if (!e && q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL")))
                    while (q.next())
                        tables << q.text(0);
                // The list query is closed before the DELETEs run on the same connection.
                q.close();
                for (const QString& table : std::as_const(tables))
                    if (!e)
                        e = Query::run(db, QStringLiteral("DELETE FROM ") + table);
            }
            closeConnection(QStringLiteral("unseed"));
            QVERIFY2(!e, qPrintable(e.text()));
        } else {
            // An empty database with no tables; createDatabase returns an error value.
            QVERIFY(!FbAdmin::createDatabase(location));
        }
        auto logic = f.logic();
        logic->setNextLocation(location);
        // The one answer for the question activate() asks.
        f.ws->messages.answers = {use ? Messages::Answer::Yes : Messages::Answer::No};

        // activate() succeeds only when the user agrees to finish the database.
        QCOMPARE(logic->activate(), use);
        QCOMPARE(f.ws->messages.asked,
                 QStringList{QStringLiteral("DİKKAT! 2027 Taşınır Veritabanı var ama boş; oluşturulması yarım "
                                            "kalmış, içinde fiş yok. Eksikleri tamamlanarak bu veritabanı "
                                            "kullanılsın mı?")});
        if (!use) {
            QCOMPARE(f.ws->messages.shown,
                     QStringList{QStringLiteral("DİKKAT! 2027 Taşınır Veritabanı Açılırken Bir Hata Oluştu...\n") +
                                 QStringLiteral("DİKKAT! Dosya bu programın veritabanı dosyası değil ya da bozuk; "
                                                "açılamadı..")});
            // Declining leaves nothing to run.
            QVERIFY(!logic->canRun());
            return;
        }
        // On Yes the database is brought up to the current version, 25.001, and the run carries
        // the durable into it.
        QCOMPARE(logic->nextVersion(), QStringLiteral("25.001"));
        QVERIFY2(logic->run(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(scalar(logic->nextDb(), QStringLiteral("SELECT SICIL FROM TASHAR")).toInt(), 1001);
        // The logic's next-year connection is closed before the temporary folder is removed.
        logic->close();
    }

    // Before the run the window lists what the run will carry, by its rule: five chairs on one
    // line, one written off and one transferred to B02 (its mirror entry there), leave three in
    // B01 and one in B02; a consumables group issued in full is not listed.
    void listsShowWhatIsCarried()
    {
        const QString chair = QStringLiteral("255.01.02.01.01");
        // Five chairs with registry 1001 enter B01; one is written off, one transferred, and its
        // mirror entry brings it into B02.
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(chair, 1001, 5));
        f.fx->move(QStringLiteral("K"), QStringLiteral("B01"), f.leaving(chair, 1001, 1));
        f.fx->move(QStringLiteral("B"), QStringLiteral("B01"), f.leaving(chair, 1001, 1));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B02"), f.durable(chair, 1001, 1));
        // The desk exits in its own unit and is not listed.
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1002, 1));
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), f.leaving(kDesk, 1002, 1));
        // Paper 10 − 4 − 1 = 5 in B01; the toner of B02 is transferred in full and not listed.
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kPaper, 10, 5));
        f.fx->move(QStringLiteral("Ç"), QStringLiteral("B01"), f.consumable(kPaper, 4, 5));
        f.fx->move(QStringLiteral("K"), QStringLiteral("B01"), f.consumable(kPaper, 1, 5));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B02"), f.consumable(kToner, 2, 40));
        f.fx->move(QStringLiteral("B"), QStringLiteral("B02"), f.consumable(kToner, 2, 40));
        QVERIFY(f.fx->error.isEmpty());
        auto logic = f.logic();
        // The lists are ready after activate(), before any run.
        QVERIFY(logic->activate());

        QStringList durables;
        // remaining() prints with four decimals.
        for (const DurableStockLine& l : logic->durables())
            durables << QStringLiteral("%1 %2 %3 %4").arg(l.bkod, l.heskod).arg(l.sicil).arg(l.remaining().toString());
        QCOMPARE(durables, (QStringList{QStringLiteral("B01 255.01.02.01.01 1001 3.0000"),
                                        QStringLiteral("B02 255.01.02.01.01 1001 1.0000")}));
        QStringList consumables;
        for (const ConsumablesStockRow& r : logic->consumables())
            consumables << QStringLiteral("%1 %2 %3").arg(r.bkod, r.heskod, r.mevcut().toString());
        QCOMPARE(consumables, QStringList{QStringLiteral("B01 150.01.01.01 5.0000")});
    }

    // Refusals and failures leave the next year as it was: a version that differs, a second run,
    // a custody key already taken in the next year (the whole run rolled back).
    void refusedOrFailedRunWritesNothing_data()
    {
        QTest::addColumn<QString>("prepareNext");
        QTest::addColumn<bool>("runFirst");
        QTest::addColumn<QStringList>("messages");

        // A next-year version other than the working year's: the run refuses and names both the
        // version and the general step.
        QTest::newRow("version differs") << "UPDATE TANIM SET VER = '19.002'" << false
                                         << QStringList{QStringLiteral("Devir Yapılacak Yıl Versiyonu Hatalı."),
                                                        QStringLiteral("Genel Dosya Devir İşlemi Yapılamadı")};
        // A ZIMMET row with KAYNO 1 in the next year, which copying the working year's custody
        // with its keys runs into.
        QTest::newRow("custody key taken") << "INSERT INTO ZIMMET (KAYNO, FISNO) VALUES (1, 1)" << false
                                           << QStringList{QStringLiteral("Dayanılı Taşınır Devir İşlemi Yapılamadı")};
        // The run done once already; the second is refused as a repeat.
        QTest::newRow("second run") << "" << true
                                    << QStringList{QStringLiteral("DİKKAT! 2027 Veritabanına Devir İşlemi Daha Önce "
                                                                  "Yapılmış. Devir İşlemi Tekrarlanamaz..")};
    }
    void refusedOrFailedRunWritesNothing()
    {
        QFETCH(QString, prepareNext);
        QFETCH(bool, runFirst);
        QFETCH(QStringList, messages);

        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1001));
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.consumable(kPaper, 3, 1));
        // A write-off of a car never entered, so the run has an archive line to write.
        f.fx->move(QStringLiteral("K"), QStringLiteral("B01"), f.leaving(kCar, 1002));
        const int doc = f.fx->custody(QStringLiteral("B01"));
        f.fx->custodyLine(doc, kDesk, 1001);
        QVERIFY(f.fx->error.isEmpty());
        if (!prepareNext.isEmpty())
            QVERIFY(Query::run(f.next->db(), prepareNext).message.isEmpty());
        if (runFirst)
            QVERIFY(f.carry());
        // Counts of five next-year tables joined into one string, taken before and after the
        // refused run.
        const QString snapshot =
            QStringLiteral("SELECT (SELECT COUNT(*) FROM TISLEM) || '/' || (SELECT COUNT(*) FROM TASHAR) || '/' || "
                           "(SELECT COUNT(*) FROM EKAYDUS) || '/' || (SELECT COUNT(*) FROM ZIMHAR) || '/' || "
                           "(SELECT COUNT(*) FROM BIRIM) FROM RDB$DATABASE");
        const QString before = f.inNext(snapshot).toString();
        // The setup's and any first run's messages are cleared.
        f.ws->messages.clear();

        auto logic = f.logic();
        QVERIFY(logic->activate());
        // activate() still succeeds; the refusal or failure comes from run().
        QVERIFY(!logic->run());
        QCOMPARE(f.ws->messages.shown, messages);
        QCOMPARE(f.inNext(snapshot).toString(), before);
        QVERIFY(logic->canRun()); // a failed run may be tried again
    }

    // The next year's database missing: offered; made on Yes (then carried into), refused on No.
    void missingNextDatabase_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("created") << true;
        QTest::newRow("declined") << false;
    }
    void missingNextDatabase()
    {
        QFETCH(bool, create);
        f.fx->move(QStringLiteral("G"), QStringLiteral("B01"), f.durable(kDesk, 1001));
        QTemporaryDir folder;
        DbLocation location = f.next->location();
        // A path in a fresh temporary folder, where no database exists.
        location.path = QDir(folder.path()).filePath(QStringLiteral("TSNR2027.GDB"));
        auto logic = f.logic();
        logic->setNextLocation(location);
        f.ws->messages.answers = {create ? Messages::Answer::Yes : Messages::Answer::No};

        QVERIFY2(logic->activate() == create, qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(f.ws->messages.asked,
                 QStringList{QStringLiteral("DİKKAT! 2027 Taşınır Veritabanı Bulunamadı. Boş Bir Veritabanı "
                                            "Oluşturulsun mu?")});
        // The file exists only when the user agreed.
        QCOMPARE(QFile::exists(location.path), create);
        if (!create) {
            QCOMPARE(f.ws->messages.shown,
                     QStringList{QStringLiteral("DİKKAT! 2027 Taşınır Veritabanı Açılırken Bir Hata Oluştu...")});
            QVERIFY(!logic->canRun());
            return;
        }
        // The new database is made at the current version, 25.001.
        QCOMPARE(logic->nextVersion(), QStringLiteral("25.001"));
        QVERIFY(logic->run());
        QCOMPARE(scalar(logic->nextDb(), QStringLiteral("SELECT SICIL FROM TASHAR")).toInt(), 1001);
        logic->close();
    }

private:
    YearEndFixture f;
};

QTEST_GUILESS_MAIN(TestCarryForwardLogic)
#include "tst_carryforwardlogic.moc"
