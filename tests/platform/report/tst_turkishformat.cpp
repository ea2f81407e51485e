/*
 * Checks how TurkishFormat turns doubles, Currency amounts and QVariants into text under numeric
 * masks, with a dot grouping thousands and a comma before decimals. Each data table feeds a value,
 * a mask and the expected string to one comparison slot. The masks cover grouping, rounding,
 * optional and fixed digits, literal text and sections split by ';'; an empty mask gives the
 * general form. Currency values are built from raw integers in ten-thousandths and checked against
 * results a double could not give.
 */
#include "platform/report/turkishformat.h"
#include "support/testenvironment.h"

#include <QTest>

class TestTurkishFormat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::init(); }

    void masks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");

        QTest::newRow("money thousands") << 1234.56 << "#,0.00"
                                         << "1.234,56";
        QTest::newRow("money millions") << 1234567.891 << "#,0.00"
                                        << "1.234.567,89";
        // 0.125 is exact in binary, so the half rounds up to 0,13.
        QTest::newRow("money rounds half up") << 0.125 << "#,0.00"
                                              << "0,13";
        QTest::newRow("money zero") << 0.0 << "#,0.00"
                                    << "0,00";
        QTest::newRow("money negative") << -1234.5 << "#,0.00"
                                        << "-1.234,50";
        // -0.001 rounds to zero and prints without a minus sign.
        QTest::newRow("money tiny negative has no sign") << -0.001 << "#,0.00"
                                                         << "0,00";
        QTest::newRow("#,# groups") << 1234567.0 << "#,#"
                                    << "1.234.567";
        QTest::newRow("#,# rounds") << 1234.6 << "#,#"
                                    << "1.235";
        // With only '#' digits, a value that rounds to zero prints nothing, 0.4 included. '#,0'
        // keeps one zero digit.
        QTest::newRow("#,# zero is empty") << 0.0 << "#,#"
                                           << "";
        QTest::newRow("#,# under a half is empty") << 0.4 << "#,#"
                                                   << "";
        QTest::newRow("#,0 zero") << 0.0 << "#,0"
                                  << "0";
        QTest::newRow("#,0 groups") << 15000.0 << "#,0"
                                    << "15.000";
        QTest::newRow("# zero is empty") << 0.0 << "#"
                                         << "";
        QTest::newRow("# no grouping") << 12345.0 << "#"
                                       << "12345";
        // '#' before the point prints no leading zero, so 0.5 shows as ,5.
        QTest::newRow("optional decimals") << 0.5 << "#.##"
                                           << ",5";
        QTest::newRow("literal suffix") << 1500.0 << "#,0.00 TL"
                                        << "1.500,00 TL";
        // The part after ';' formats negatives without their sign, here in parentheses.
        QTest::newRow("negative section") << -5.0 << "#,0.00;(#,0.00)"
                                          << "(5,00)";
        QTest::newRow("general integer") << 2.0 << ""
                                         << "2";
        QTest::newRow("general decimals") << 1234.5 << ""
                                          << "1234,5";
        QTest::newRow("general zero") << 0.0 << ""
                                      << "0";
        // 0.1 + 0.2 is 0.30000000000000004 as a double, yet the general form prints 0,3.
        QTest::newRow("general binary noise") << 0.1 + 0.2 << ""
                                              << "0,3";
    }
    void masks()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(TurkishFormat::number(value, mask), expected);
    }

    // Amounts print from their four decimals: a half goes away from zero even where the nearest
    // double lies below it (1.005 is 1.00499999999999989… as a double and printed "1,00").
    void amounts_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");

        // Raw 12345600 is 1234,5600.
        QTest::newRow("money thousands") << qint64(12345600) << "#,0.00"
                                         << "1.234,56";
        QTest::newRow("half away from zero") << qint64(10050) << "#,0.00"
                                             << "1,01";
        QTest::newRow("negative half away from zero") << qint64(-10050) << "#,0.00"
                                                      << "-1,01";
        QTest::newRow("below the half") << qint64(10049) << "#,0.00"
                                        << "1,00";
        // Raw 12345678901230050 is 1234567890123,0050, beyond the integers a double holds exactly,
        // yet the half still rounds up.
        QTest::newRow("large half") << qint64(12345678901230050) << "#,0.00"
                                    << "1.234.567.890.123,01";
        QTest::newRow("tiny negative has no sign") << qint64(-10) << "#,0.00"
                                                   << "0,00";
        QTest::newRow("zero") << qint64(0) << "#,0.00"
                              << "0,00";
        QTest::newRow("#,# zero is empty") << qint64(0) << "#,#"
                                           << "";
        QTest::newRow("#,# half away from zero") << qint64(12345000) << "#,#"
                                                 << "1.235";
        // Raw 25000 is 2,5, which rounds to 3 rather than to the even 2.
        QTest::newRow("# half away from zero, not to even") << qint64(25000) << "#"
                                                            << "3";
        // '0.00##' keeps two decimals plus up to two more when they are nonzero: 10,5550 prints
        // 10,555 and 3,0000 prints 3,00.
        QTest::newRow("quantity mask, four decimals") << qint64(105550) << "#,0.00##"
                                                      << "10,555";
        QTest::newRow("quantity mask, whole") << qint64(30000) << "#,0.00##"
                                              << "3,00";
        // Raw 12345 is 1,2345, and six required decimals pad it with zeros.
        QTest::newRow("more decimals than kept") << qint64(12345) << "0.000000"
                                                 << "1,234500";
        QTest::newRow("negative section") << qint64(-50000) << "#,0.00;(#,0.00)"
                                          << "(5,00)";
        // A third section replaces zero with its literal text.
        QTest::newRow("zero section") << qint64(0) << "#,0.00;(#,0.00);Yok"
                                      << "Yok";
        // The general form prints all nonzero decimals of the four kept: 3000 prints 0,3 and -5
        // prints -0,0005.
        QTest::newRow("general") << qint64(3000) << ""
                                 << "0,3";
        QTest::newRow("general negative") << qint64(-12345) << ""
                                          << "-1,2345";
        QTest::newRow("general negative below one") << qint64(-5) << ""
                                                    << "-0,0005";
        QTest::newRow("general zero") << qint64(0) << ""
                                      << "0";
        QTest::newRow("general, more digits than a double shows") << qint64(9876543210987654) << ""
                                                                  << "987654321098,7654";
    }
    void amounts()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(TurkishFormat::number(Currency::fromRaw(raw), mask), expected);
        // The QVariant path must give the same text as the direct Currency overload.
        QCOMPARE(TurkishFormat::display(QVariant::fromValue(Currency::fromRaw(raw)), mask), expected);
    }

    void display_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("zeroUnmasked");
        QTest::addColumn<QString>("expected");

        // A null value prints empty, whatever the mask or zero rule.
        QTest::newRow("null is empty") << QVariant() << "#,0.00" << false << "";
        QTest::newRow("null unmasked is empty") << QVariant() << "#,0.00" << true << "";
        QTest::newRow("zero masked") << QVariant(0.0) << "#,0.00" << false << "0,00";
        QTest::newRow("zero unmasked") << QVariant(0.0) << "#,0.00" << true << "0";
        QTest::newRow("nonzero unmasked keeps mask") << QVariant(12.5) << "#,0.00" << true << "12,50";
        QTest::newRow("integer column") << QVariant(qlonglong(1234)) << "#,0" << false << "1.234";
        // A default Currency counts as zero for the unmasked-zero rule.
        QTest::newRow("amount zero unmasked") << QVariant::fromValue(Currency()) << "#,0.00" << true << "0";
        QTest::newRow("amount unmasked keeps mask")
            << QVariant::fromValue(Currency::fromRaw(10050)) << "#,0.00" << true << "1,01";
        QTest::newRow("date") << QVariant(QDate(2026, 3, 7)) << "" << false << "07.03.2026";
        // A datetime at midnight prints only its date.
        QTest::newRow("midnight datetime")
            << QVariant(QDateTime(QDate(2026, 1, 2), QTime(0, 0))) << "" << false << "02.01.2026";
        // Text is returned as it is, even under a numeric mask.
        QTest::newRow("text untouched") << QVariant(QStringLiteral("İĞÜŞÖÇ 0012")) << "#,0.00" << false
                                        << "İĞÜŞÖÇ 0012";
    }
    void display()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(bool, zeroUnmasked);
        QFETCH(QString, expected);
        // displayUnmaskedZero is the zeroUnmasked variant: a zero prints as a bare 0, and other
        // values keep the mask.
        const QString text =
            zeroUnmasked ? TurkishFormat::displayUnmaskedZero(value, mask) : TurkishFormat::display(value, mask);
        QCOMPARE(text, expected);
    }
};

QTEST_GUILESS_MAIN(TestTurkishFormat)
#include "tst_turkishformat.moc"
