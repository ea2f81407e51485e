// The inflation adjustment's rules over a real database: which lines are listed, the increase by
// the price index, the preview asked before writing, the lines left without an index, the work
// kept in the main transaction until F5 and never half written, and the closed year.
#include "data/yearclosure.h"
#include "inflationfixture.h"
#include "reports/statementfigures.h"
#include "yearend/inflationadjustmentlogic.h"
#include "yearend/priceindexlogic.h"

#include <QTest>

using Key = InflationFixture::Key;

namespace {
// Account codes used in the tests. kPen's 150 account holds consumables, which the listing leaves
// out; the others are durable accounts.
const QString kCarpet = QStringLiteral("255.01.01.01.01");
const QString kTractor = QStringLiteral("253.02.04.01");
const QString kPen = QStringLiteral("150.01.01.01");
} // namespace

// Each test function gets the fixture opened by init and closed by cleanup. Lines are made with
// f.durable(date, price, unit, slip type, account, quantity, earlier increase). f.increase reads
// the main transaction and f.committedIncrease reads the committed data.
class TestInflationAdjustmentLogic : public QObject {
    Q_OBJECT

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    // The increase per unit is price × (December index / entry-month index − 1), with the factor
    // cut to four decimals and the result rounded to two. For June 250 and December 260: 260/250 =
    // 1.04, and 100 × 0.04 = 4.00.
    void increaseByTheIndex_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<double>("entryIndex");
        QTest::addColumn<double>("decemberIndex");
        QTest::addColumn<double>("price");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        const QVariant none;
        QTest::newRow("June 250, December 260: 100.00 gains 4.00")
            << 6 << 250.0 << 260.0 << 100.0 << none << QVariant(4.0);
        QTest::newRow("a falling index keeps the previous increase")
            << 6 << 260.0 << 250.0 << 100.0 << QVariant(1.5) << QVariant(1.5);
        QTest::newRow("a falling index gives none") << 6 << 260.0 << 250.0 << 100.0 << none << none;
        QTest::newRow("a December line gains nothing")
            << 12 << 260.0 << 260.0 << 100.0 << QVariant(2.0) << QVariant(2.0);
        // 301/300 = 1.003333… is taken as 1.0033, so 1000 gives 3.30 rather than 3.33.
        QTest::newRow("the factor is taken to four decimals")
            << 6 << 300.0 << 301.0 << 1000.0 << none << QVariant(3.30);
        // 263/250 = 1.052, and 33.33 × 0.052 = 1.73316, which rounds to 1.73.
        QTest::newRow("the increase is rounded to two decimals")
            << 6 << 250.0 << 263.0 << 33.33 << none << QVariant(1.73);
        // 2001/2000 = 1.0005, and 10 × 0.0005 = 0.005, which rounds up to 0.01.
        QTest::newRow("half a kuruş rounds up") << 6 << 2000.0 << 2001.0 << 10.0 << none << QVariant(0.01);
    }
    void increaseByTheIndex()
    {
        QFETCH(int, month);
        QFETCH(double, entryIndex);
        QFETCH(double, decemberIndex);
        QFETCH(double, price);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        // December is always in the table. The entry month is added separately only when it is not
        // December itself.
        QList<std::tuple<int, int, double>> months{{2026, 12, decemberIndex}};
        if (month != 12)
            months << std::tuple{2026, month, entryIndex};
        QVERIFY(f.index(months));
        const Key line =
            f.durable(QDate(2026, month, 10), price, QStringLiteral("B01"), QStringLiteral("G"), kCarpet, 1, before);
        InflationAdjustmentLogic logic(f.ws->session);
        // prepare signals success with a false value, while calculate and setIncrease return true
        // on success.
        QVERIFY(!logic.prepare());
        QCOMPARE(logic.year(), 2026);
        // A Yes is queued for the preview question so that the calculation writes.
        f.ws->messages.answers = {Messages::Answer::Yes};
        logic.calculate();
        const QVariant stored = f.increase(line);
        // A null value means no increase is stored on the line.
        if (after.isNull())
            QVERIFY(stored.isNull());
        else
            QCOMPARE(Currency::fromVariant(stored), Currency::fromDouble(after.toDouble()));
    }

    // From the unit price, never from price + increase: a second run writes nothing new.
    void runningTwiceGivesTheSameValues()
    {
        // March: 260/200 = 1.3, and 100 × 0.3 = 30. June: 260/250 gives 4.
        QVERIFY(f.index({{2026, 3, 200}, {2026, 6, 250}, {2026, 12, 260}}));
        const Key march = f.durable(QDate(2026, 3, 2), 100);
        const Key june = f.durable(QDate(2026, 6, 20), 100, QStringLiteral("B02"));
        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        f.ws->messages.answers = {Messages::Answer::Yes};
        QVERIFY(logic.calculate());
        QCOMPARE(f.increase(march).toDouble(), 30.0);
        QCOMPARE(f.increase(june).toDouble(), 4.0);
        // lines() is in date order, so the March line comes first.
        QCOMPARE(logic.lines().at(0).increase, Currency::fromInt(30));

        f.ws->messages.clear();
        f.ws->messages.answers = {Messages::Answer::Yes};
        // On the second run every value is already correct, so calculate returns false and shows
        // only the "no line will change" message.
        QVERIFY(!logic.calculate());
        QCOMPARE(f.ws->messages.shown, QStringList{QStringLiteral("Enflasyon tutarı değişecek satır yok.")});
        QCOMPARE(f.increase(march).toDouble(), 30.0);
        QCOMPARE(f.increase(june).toDouble(), 4.0);
    }

    // Durable lines of entry ("G") and opening or carried-over ("D") slips dated in the year;
    // consumables and exits never; "TÜMÜ" or one unit; a bound user sees the own unit only.
    void listedLines()
    {
        // Of the five lines, only the G lines of 2026 (entry and other) and the 2025 D line
        // (carried) are ever listed. The 150 pen line and the exit slip Ç never are.
        const Key entry = f.durable(QDate(2026, 3, 10), 100, QStringLiteral("B01"));
        const Key carried = f.durable(QDate(2025, 5, 4), 300, QStringLiteral("B02"), QStringLiteral("D"));
        f.durable(QDate(2026, 3, 10), 5, QStringLiteral("B01"), QStringLiteral("G"), kPen, 10);
        f.durable(QDate(2026, 4, 1), 100, QStringLiteral("B01"), QStringLiteral("Ç"));
        const Key other = f.durable(QDate(2026, 7, 1), 200, QStringLiteral("B02"), QStringLiteral("G"), kTractor);
        auto keys = [](const InflationAdjustmentLogic& logic) {
            QList<std::pair<int, int>> list;
            for (const InflationLine& l : logic.lines())
                list << std::pair{l.kayno, l.harno};
            return list;
        };
        auto key = [](const Key& k) { return std::pair{k.kayno, k.harno}; };

        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        // The years are offered newest first, and 2026 is chosen at the start.
        QCOMPARE(logic.years(), (QStringList{QStringLiteral("2026"), QStringLiteral("2025")}));
        QCOMPARE(logic.selectors().unitText(), QStringLiteral("TÜMÜ"));
        QCOMPARE(keys(logic), (QList<std::pair<int, int>>{key(entry), key(other)}));
        // The name shown for kTractor's line comes from its account.
        QCOMPARE(logic.lines().at(1).name, QStringLiteral("Traktörler"));

        // chooseUnit and query also return false on success. After choosing this unit, only the
        // B02 line is listed.
        QVERIFY(!logic.selectors().chooseUnit(QStringLiteral("DESTEK HİZMETLERİ")));
        QVERIFY(!logic.query());
        QCOMPARE(keys(logic), (QList<std::pair<int, int>>{key(other)}));
        // In 2025 only the carried D line is dated in the year.
        logic.chooseYear(2025);
        QVERIFY(!logic.query());
        QCOMPARE(keys(logic), (QList<std::pair<int, int>>{key(carried)}));

        // A user bound to B01 gets the unit locked to MALİ HİZMETLER and sees only B01's line.
        f.ws->bindUserTo(QStringLiteral("B01"));
        InflationAdjustmentLogic bound(f.ws->session);
        QVERIFY(!bound.prepare());
        QVERIFY(bound.selectors().unitLocked());
        QCOMPARE(bound.selectors().unitText(), QStringLiteral("MALİ HİZMETLER"));
        QCOMPARE(keys(bound), (QList<std::pair<int, int>>{key(entry)}));
    }

    // The preview comes first: per account, the largest increases, the trigger figures and the
    // lines without an index; No writes nothing. After the run a message names the missing months.
    void previewThenMissingMonthsReported()
    {
        QVERIFY(f.index({{2023, 12, 100}, {2025, 12, 150}, {2026, 6, 250}, {2026, 12, 260}}));
        const Key carpet = f.durable(QDate(2026, 6, 10), 100, QStringLiteral("B01"), QStringLiteral("G"), kCarpet, 2);
        const Key tractor = f.durable(QDate(2026, 6, 10), 1000, QStringLiteral("B02"), QStringLiteral("G"), kTractor);
        const Key april =
            f.durable(QDate(2026, 4, 3), 500, QStringLiteral("B01"), QStringLiteral("G"), kCarpet, 1, 7.0);
        // Totals are grouped by the first two segments of the account (253.02, 255.01), and the
        // largest increases are listed highest first.
        const QString preview =
            QStringLiteral("2026 yılı, TÜMÜ: enflasyon düzeltmesi önizlemesi\n"
                           "Yİ-ÜFE artışı son üç yılda (Aralık 2023 – Aralık 2026): %160,00 (koşul: %100'den fazla)\n"
                           "Yİ-ÜFE artışı 2026 yılında (Aralık 2025 – Aralık 2026): %73,33 (koşul: %10'dan fazla)\n"
                           "Düzeltme koşulları sağlanıyor.\n"
                           "\n"
                           "Hesap: satır sayısı, değer artışı\n"
                           "253.02: 1 satır, 40,00\n"
                           "255.01: 1 satır, 8,00\n"
                           "Toplam: 2 satır, 48,00\n"
                           "\n"
                           "En büyük artışlar:\n"
                           "10.06.2026 253.02.04.01 1002 Traktörler: 1 × 40,00 = 40,00\n"
                           "10.06.2026 255.01.01.01.01 1001 İpek Halılar: 2 × 4,00 = 8,00\n"
                           "\n"
                           "Endeksi olmadığından hesaplanmayacak satır: 1 (Nisan 2026)\n"
                           "\n"
                           "Enflasyon tutarları yazılsın mı?");

        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        // No Yes is queued, so the question goes unconfirmed. The preview is asked once, nothing
        // is shown, and nothing is written.
        QVERIFY(!logic.calculate());
        QCOMPARE(f.ws->messages.asked, QStringList{preview});
        QVERIFY(f.ws->messages.shown.isEmpty());
        QVERIFY(f.increase(carpet).isNull());
        QVERIFY(f.increase(tractor).isNull());

        f.ws->messages.clear();
        f.ws->messages.answers = {Messages::Answer::Yes};
        QVERIFY(logic.calculate());
        QCOMPARE(f.ws->messages.shown,
                 QStringList{QStringLiteral("DİKKAT! 1 satırın enflasyon tutarı hesaplanmadı; Yİ-ÜFE tablosunda şu "
                                            "ayların endeksi yok: Nisan 2026.")});
        QCOMPARE(f.increase(carpet).toDouble(), 4.0);
        QCOMPARE(f.increase(tractor).toDouble(), 40.0);
        // The April line could not be computed and keeps its earlier 7.0.
        QCOMPARE(f.increase(april).toDouble(), 7.0);
    }

    // Without December of the year nothing is computed; a year whose index falls fails the
    // conditions; figures the table cannot give are said to be missing.
    void withoutDecemberNothingIsComputed()
    {
        // With only June in the table, December 2026 is missing. No preview is asked, and the line
        // is reported as not computed.
        QVERIFY(f.index({{2026, 6, 250}}));
        const Key line = f.durable(QDate(2026, 6, 10), 100);
        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        f.ws->messages.answers = {Messages::Answer::Yes};
        QVERIFY(!logic.calculate());
        QVERIFY(f.ws->messages.asked.isEmpty());
        QCOMPARE(f.ws->messages.shown,
                 QStringList{QStringLiteral("DİKKAT! 1 satırın enflasyon tutarı hesaplanmadı; Yİ-ÜFE tablosunda şu "
                                            "ayların endeksi yok: Aralık 2026.")});
        QVERIFY(f.increase(line).isNull());

        PriceIndexTable index;
        // f.index replaces the whole table: after the call at 397, December 2023 and December 2025
        // are gone too. Here: 250/100 − 1 = 150%, and 250/260 − 1 = −3.85%, so the conditions
        // fail.
        QVERIFY(f.index({{2023, 12, 100}, {2025, 12, 260}, {2026, 12, 250}}));
        QVERIFY(!PriceIndexTable::read(f.ws->db(), &index));
        QCOMPARE(logic.triggerFigures(index),
                 (QStringList{QStringLiteral("Yİ-ÜFE artışı son üç yılda (Aralık 2023 – Aralık 2026): %150,00 "
                                             "(koşul: %100'den fazla)"),
                              QStringLiteral("Yİ-ÜFE artışı 2026 yılında (Aralık 2025 – Aralık 2026): %-3,85 (koşul: "
                                             "%10'dan fazla)"),
                              QStringLiteral("Düzeltme koşulları sağlanmıyor.")}));
        QVERIFY(f.index({{2026, 12, 250}}));
        QVERIFY(!PriceIndexTable::read(f.ws->db(), &index));
        // When a figure cannot be computed it reads "endeks yok", and the verdict line is left
        // out.
        QCOMPARE(logic.triggerFigures(index),
                 (QStringList{QStringLiteral("Yİ-ÜFE artışı son üç yılda (Aralık 2023 – Aralık 2026): endeks yok "
                                             "(koşul: %100'den fazla)"),
                              QStringLiteral("Yİ-ÜFE artışı 2026 yılında (Aralık 2025 – Aralık 2026): endeks yok "
                                             "(koşul: %10'dan fazla)")}));
    }

    // Computed and typed increases stay in the main transaction: another workstation sees them
    // only after F5; F6 takes them away.
    void keptUntilSaveDroppedByCancel()
    {
        // July has no index, so the July line keeps its committed 1.25, and the value typed for it
        // changes only the main transaction.
        QVERIFY(f.index({{2026, 6, 250}, {2026, 12, 260}}));
        const Key june = f.durable(QDate(2026, 6, 10), 100);
        const Key july =
            f.durable(QDate(2026, 7, 10), 100, QStringLiteral("B01"), QStringLiteral("G"), kCarpet, 1, 1.25);
        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        f.ws->messages.answers = {Messages::Answer::Yes};
        QVERIFY(logic.calculate());
        // Typed text uses a decimal comma and is rounded to two decimals: "12,345" becomes 12.35.
        QVERIFY(logic.setIncrease(1, QStringLiteral("12,345")));
        QCOMPARE(logic.lines().at(1).increase, Currency::fromDouble(12.35));
        QCOMPARE(f.increase(june).toDouble(), 4.0);
        QCOMPARE(f.increase(july).toDouble(), 12.35);
        // The second connection still sees the committed data, so the new June value is not
        // visible yet.
        QVERIFY(f.committedIncrease(june).isNull());
        QCOMPARE(f.committedIncrease(july).toDouble(), 1.25);

        // save commits the work and writes a single IZLEM row under ENFLASYON, which the other
        // connection can then see.
        QVERIFY(!logic.save());
        QCOMPARE(f.committedIncrease(june).toDouble(), 4.0);
        QCOMPARE(f.committedIncrease(july).toDouble(), 12.35);
        QCOMPARE(scalar(f.other, QStringLiteral("SELECT COUNT(*) FROM IZLEM WHERE BOLUM = 'ENFLASYON'")).toInt(), 1);

        QVERIFY(logic.setIncrease(0, QStringLiteral("9")));
        // cancel drops the typed 9, and June goes back to the 4.0 that save committed.
        QVERIFY(!logic.cancel());
        QCOMPARE(f.increase(june).toDouble(), 4.0);
    }

    // The account statements count what F5 kept as quantity × increase.
    void statementsCountTheIncrease()
    {
        // Two units at 100 each gain 4 each: the increase is 8, and the grand total is 2 × 100 + 8
        // = 208. The statement reports the line under the three-segment code 255.01.01.
        QVERIFY(f.index({{2026, 6, 250}, {2026, 12, 260}}));
        f.durable(QDate(2026, 6, 10), 100, QStringLiteral("B01"), QStringLiteral("G"), kCarpet, 2);
        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        f.ws->messages.answers = {Messages::Answer::Yes};
        QVERIFY(logic.calculate());
        QVERIFY(!logic.save());
        StatementQuery query;
        query.inflation = true;
        QList<StatementRow> rows;
        QVERIFY(!StatementFigures(f.other).rows(query, &rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).code, QStringLiteral("255.01.01"));
        QCOMPARE(rows.at(0).increase, Currency::fromInt(8));
        QCOMPARE(rows.at(0).grandTotal, Currency::fromInt(208));
    }

    // A negative number and text that does not parse both get the same message.
    void typedIncreaseRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("below 0") << QStringLiteral("-1");
        QTest::newRow("not a number") << QStringLiteral("1,2,3");
    }
    void typedIncreaseRefused()
    {
        QFETCH(QString, text);
        const Key line =
            f.durable(QDate(2026, 6, 10), 100, QStringLiteral("B01"), QStringLiteral("G"), kCarpet, 1, 2.0);
        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        QVERIFY(!logic.setIncrease(0, text));
        QCOMPARE(f.ws->messages.shown,
                 QStringList{QStringLiteral("DİKKAT! Enflasyon tutarı 0 veya daha büyük bir sayı olmalıdır.")});
        // A refused text leaves the stored increase at 2.0.
        QCOMPARE(f.increase(line).toDouble(), 2.0);
    }

    // A calculation that fails on one line writes none of them.
    void neverHalfWritten()
    {
        QVERIFY(f.index({{2026, 6, 250}, {2026, 12, 260}}));
        const Key first = f.durable(QDate(2026, 6, 10), 100);
        const Key second = f.durable(QDate(2026, 6, 11), 100);
        // The exception and then the trigger are each committed before the logic runs. The trigger
        // fails any update of the second line.
        QVERIFY(f.fx->exec(QStringLiteral("CREATE EXCEPTION ARTIS_YAZILAMAZ 'yazılamaz'")));
        QVERIFY(!f.ws->dm.commit());
        QVERIFY(f.fx->exec(QStringLiteral("CREATE TRIGGER TASHAR_ARTIS FOR TASHAR BEFORE UPDATE AS BEGIN "
                                          "IF (NEW.KAYNO = %1) THEN EXCEPTION ARTIS_YAZILAMAZ; END")
                               .arg(second.kayno)));
        QVERIFY(!f.ws->dm.commit());
        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        f.ws->messages.answers = {Messages::Answer::Yes};
        // The first line's update succeeded, but it is undone too. Exactly one message is shown,
        // and even the listed increase stays zero.
        QVERIFY(!logic.calculate());
        QCOMPARE(f.ws->messages.shown.size(), 1);
        QVERIFY(f.increase(first).isNull());
        QVERIFY(f.increase(second).isNull());
        QVERIFY(logic.lines().at(0).increase.isZero());
    }

    // Once the year is carried forward the revaluation is refused like every write of the books:
    // before the preview, and for a typed value.
    void carriedYearRefuses()
    {
        QVERIFY(f.index({{2026, 6, 250}, {2026, 12, 260}}));
        const Key line = f.durable(QDate(2026, 6, 10), 100);
        // From here on, the year counts as carried forward, so every write of 2026 is refused.
        QVERIFY(!YearClosure::markCarried(f.ws->dm));
        f.ws->session.user.label = QStringLiteral("AYSE"); // not the service user: no offer to reopen
        const QString refusal = QStringLiteral("DİKKAT! 2026 yılı devredildi; bu yılın fiş, zimmet ve sicil kayıtları "
                                               "artık değiştirilemez. Değişikliği 2027 yılında yapınız..");
        InflationAdjustmentLogic logic(f.ws->session);
        QVERIFY(!logic.prepare());
        f.ws->messages.answers = {Messages::Answer::Yes};
        // The refusal comes before the preview, so nothing is asked.
        QVERIFY(!logic.calculate());
        QVERIFY(f.ws->messages.asked.isEmpty());
        QCOMPARE(f.ws->messages.shown, QStringList{refusal});
        // A typed value is refused with the same message a second time.
        QVERIFY(!logic.setIncrease(0, QStringLiteral("5")));
        QCOMPARE(f.ws->messages.shown, (QStringList{refusal, refusal}));
        QVERIFY(f.increase(line).isNull());
    }

    // A published month is added on the second connection: it is there at once, and the open
    // work of the main transaction stays uncommitted. Not a positive number, a month not over
    // yet, or a month already there without confirmation: refused or kept.
    void addingAMonth_data()
    {
        // Values use dots for thousands and a comma for decimals, so "4.050,25" is 4050.25. The
        // message column joins shown and asked texts with '|', and an empty text means none.
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("stored"); // the month's value afterwards; 0: no row
        // Results are compared as ints so the enum fits a test data column.
        const int stored = int(PriceIndexLogic::Result::Stored);
        const int refused = int(PriceIndexLogic::Result::Refused);
        const int kept = int(PriceIndexLogic::Result::Kept);
        const QString notPositive = QStringLiteral("DİKKAT! Endeks değeri 0'dan büyük bir sayı olmalıdır.");
        const QString notOver = QStringLiteral("DİKKAT! Henüz sona ermemiş bir ayın endeksi girilemez.");
        const QString replace = QStringLiteral("DİKKAT! Nisan 2026 endeksi tabloda var (4.000,00). 4.100,50 olarak "
                                               "değiştirilsin mi?");
        QTest::newRow("a new month") << 2026 << 5 << QStringLiteral("4.050,25") << false << stored << QString()
                                     << 4050.25;
        QTest::newRow("0") << 2026 << 5 << QStringLiteral("0") << false << refused << notPositive << 0.0;
        QTest::newRow("below 0") << 2026 << 5 << QStringLiteral("-4000") << false << refused << notPositive << 0.0;
        QTest::newRow("not a number") << 2026 << 5 << QStringLiteral("dört bin") << false << refused << notPositive
                                      << 0.0;
        // Here month 6 counts as not yet over, so no index can be entered for it.
        QTest::newRow("the month under way")
            << 2026 << 6 << QStringLiteral("4100") << false << refused << notOver << 0.0;
        // Without a queued Yes, the replacement question goes unconfirmed and the old 4000 is
        // kept.
        QTest::newRow("there, not confirmed")
            << 2026 << 4 << QStringLiteral("4100,50") << false << kept << replace << 4000.0;
        QTest::newRow("there, confirmed")
            << 2026 << 4 << QStringLiteral("4100,50") << true << stored << replace << 4100.5;
    }
    void addingAMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, value);
        QFETCH(bool, confirm);
        QFETCH(int, result);
        QFETCH(QString, message);
        QFETCH(double, stored);
        // The table ends at April 2026, so next() proposes May 2026.
        QVERIFY(f.index({{2026, 4, 4000}}));
        const Key line = f.durable(QDate(2026, 4, 10), 100);
        InflationAdjustmentLogic adjustment(f.ws->session);
        QVERIFY(!adjustment.prepare());
        // This typed value stays uncommitted and shows that adding a month does not commit the
        // main transaction.
        QVERIFY(adjustment.setIncrease(0, QStringLiteral("3"))); // open work of the main transaction

        PriceIndexLogic logic(f.ws->session);
        QVERIFY(!logic.load());
        QCOMPARE(logic.next().year, 2026);
        QCOMPARE(logic.next().month, 5);
        if (confirm)
            f.ws->messages.answers = {Messages::Answer::Yes};
        QCOMPARE(int(logic.add(year, month, value)), result);
        QCOMPARE((f.ws->messages.shown + f.ws->messages.asked).join(QLatin1Char('|')), message);
        // Read on the other connection to prove the month is committed at once. COALESCE turns "no
        // row" into 0.
        QCOMPARE(scalar(f.other, QStringLiteral("SELECT COALESCE(MAX(ENDEKS), 0) FROM YIUFE WHERE YIL = ? AND AY = ?"),
                        {year, month})
                     .toDouble(),
                 stored);
        // The open increase of 3 is still only in the main transaction.
        QVERIFY(f.committedIncrease(line).isNull());
        QCOMPARE(f.increase(line).toDouble(), 3.0);
    }

private:
    // Opened fresh before each test function and closed after it by init and cleanup.
    InflationFixture f;
};

QTEST_GUILESS_MAIN(TestInflationAdjustmentLogic)
#include "tst_inflationadjustmentlogic.moc"
