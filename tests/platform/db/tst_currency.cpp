// Fixed-point amounts: taking doubles to four decimals, the two roundings, products and quotients,
// database values and typed texts, amounts inside QVariants and as hash keys.
#include "platform/db/currency.h"

#include <limits>

#include <QSet>
#include <QTest>

// The tests show that an amount is held as a qint64 raw count of ten-thousandths, so 1.2345 is raw
// 12345.
class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    void fromDouble_data();
    void fromDouble();
    void rounding_data();
    void rounding();
    void product_data();
    void product();
    void sumsStayExact();
    void quotientByWholeNumber_data();
    void quotientByWholeNumber();
    void fromVariant_data();
    void fromVariant();
    void parse_data();
    void parse();
    void insideVariant();
    void hashKeys();
};

// Doubles are scaled to ten-thousandths and rounded half to even. 10.555 is not exact in binary,
// yet it lands on 105550. 0.03125 and 0.09375 are exact binary ties at 312.5 and 937.5, and they
// go to the even neighbours 312 and 938.
void TestCurrency::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("binary fraction below the decimal") << 10.555 << qint64(105550);
    QTest::newRow("negative") << -0.1 << qint64(-1000);
    QTest::newRow("fifth decimal rounds") << 1.23456 << qint64(12346);
    QTest::newRow("exact half to even, down") << 0.03125 << qint64(312); // 312.5 ten-thousandths
    QTest::newRow("exact half to even, up") << 0.09375 << qint64(938);
    QTest::newRow("large") << 123456789.1234 << qint64(1234567891234);
}

void TestCurrency::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QCOMPARE(Currency::fromDouble(value).raw(), raw);
}

// roundTo rounds half away from zero and roundHalfEven rounds half to even, with the result still
// in ten-thousandths. For 0.125 to 2 decimals the two give 1300 and 1200, while 0.135 gives 1400
// under both because 13 is odd.
void TestCurrency::rounding_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qint64>("awayFromZero");
    QTest::addColumn<qint64>("halfEven");
    QTest::newRow("5.5197 to 2") << qint64(55197) << 2 << qint64(55200) << qint64(55200);
    QTest::newRow("0.125 to 2") << qint64(1250) << 2 << qint64(1300) << qint64(1200);
    QTest::newRow("0.135 to 2") << qint64(1350) << 2 << qint64(1400) << qint64(1400);
    QTest::newRow("-0.125 to 2") << qint64(-1250) << 2 << qint64(-1300) << qint64(-1200);
    QTest::newRow("0.1249 to 2") << qint64(1249) << 2 << qint64(1200) << qint64(1200);
    QTest::newRow("0.5 to 0") << qint64(5000) << 0 << qint64(10000) << qint64(0);
    QTest::newRow("1.5 to 0") << qint64(15000) << 0 << qint64(20000) << qint64(20000);
    QTest::newRow("2.5 to 0") << qint64(25000) << 0 << qint64(30000) << qint64(20000);
    QTest::newRow("four decimals unchanged") << qint64(12345) << 4 << qint64(12345) << qint64(12345);
}

void TestCurrency::rounding()
{
    QFETCH(qint64, raw);
    QFETCH(int, decimals);
    QFETCH(qint64, awayFromZero);
    QFETCH(qint64, halfEven);
    QCOMPARE(Currency::fromRaw(raw).roundTo(decimals).raw(), awayFromZero);
    QCOMPARE(Currency::fromRaw(raw).roundHalfEven(decimals).raw(), halfEven);
}

// The product of the raws is scaled back by 10000 with half to even. For 3 × 10.555 that is 30000
// × 105550 / 10000 = 316650, and for 0.0003 × 0.5 it is 3 × 5000 / 10000 = 1.5, which becomes 2.
void TestCurrency::product_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("quantity by price") << 3.0 << 10.555 << qint64(316650);
    QTest::newRow("half ten-thousandth to even") << 0.0001 << 0.5 << qint64(0);
    QTest::newRow("three halves to even") << 0.0003 << 0.5 << qint64(2);
    QTest::newRow("negative") << -2.5 << 1.1 << qint64(-27500);
    // Would overflow 64 bits in between: 9e8 × 9e8 ten-thousandths² before scaling back.
    QTest::newRow("wide intermediate") << 90000.0 << 90000.0 << qint64(81000000000000);
}

void TestCurrency::product()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(qint64, raw);
    QCOMPARE((Currency::fromDouble(a) * Currency::fromDouble(b)).raw(), raw);
}

void TestCurrency::sumsStayExact()
{
    // Ten times 0.1 as doubles drifts; as amounts it is exactly 1.
    Currency sum;
    // The double sum of ten 0.1 values misses 1.0 by a rounding error, while each fromDouble(0.1)
    // is exactly raw 1000.
    double drift = 0;
    for (int i = 0; i < 10; ++i) {
        sum += Currency::fromDouble(0.1);
        drift += 0.1;
    }
    QVERIFY(drift != 1.0);
    QCOMPARE(sum, Currency::fromInt(1));
    QCOMPARE(sum.toString(), QStringLiteral("1.0000"));
    // A default-constructed amount is zero, and toString prints four decimals with a leading minus
    // sign.
    QCOMPARE((Currency() - Currency::fromDouble(0.25)).toString(), QStringLiteral("-0.2500"));

    // Sums and differences beyond the range stop at its ends instead of changing sign.
    const Currency top = Currency::fromRaw(std::numeric_limits<qint64>::max());
    const Currency bottom = Currency::fromRaw(std::numeric_limits<qint64>::min());
    QCOMPARE(top + Currency::fromInt(1), top);
    QCOMPARE(bottom - Currency::fromInt(1), bottom);
    // Negating the lowest value has no positive counterpart, so it saturates to the top.
    QCOMPARE(-bottom, top);
    // Compound addition saturates like operator+.
    Currency running = top;
    running += top;
    QCOMPARE(running, top);
}

// Division by a whole number rounds the raw quotient half to even. 150 / 100 = 1.5 becomes 2 and
// 50 / 100 = 0.5 becomes 0. A zero divisor yields 0.
void TestCurrency::quotientByWholeNumber_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<qint64>("divisor");
    QTest::addColumn<qint64>("result");
    QTest::newRow("VAT by 100") << qint64(5519700) << qint64(100) << qint64(55197);
    QTest::newRow("half to even down") << qint64(50) << qint64(100) << qint64(0);
    QTest::newRow("half to even up") << qint64(150) << qint64(100) << qint64(2);
    QTest::newRow("negative divisor") << qint64(300) << qint64(-3) << qint64(-100);
    QTest::newRow("by zero") << qint64(300) << qint64(0) << qint64(0);
}

void TestCurrency::quotientByWholeNumber()
{
    QFETCH(qint64, raw);
    QFETCH(qint64, divisor);
    QFETCH(qint64, result);
    QCOMPARE((Currency::fromRaw(raw) / divisor).raw(), result);
}

// Integers are scaled by 10000, and text is read digit by digit, so fifteen significant digits
// stay exact. Null, invalid and non-numeric values give 0, and an amount already inside a variant
// passes through unchanged.
void TestCurrency::fromVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("double") << QVariant(10.555) << qint64(105550);
    QTest::newRow("integer") << QVariant(12) << qint64(120000);
    QTest::newRow("long long") << QVariant(qlonglong(-3)) << qint64(-30000);
    // A NUMERIC read as text: exact even where a double is not.
    QTest::newRow("numeric text") << QVariant(QStringLiteral("98765432109.8765")) << qint64(987654321098765);
    QTest::newRow("text, fifth decimal half to even") << QVariant(QStringLiteral("0.00015")) << qint64(2);
    QTest::newRow("text, negative") << QVariant(QStringLiteral("-0.25")) << qint64(-2500);
    // fromVariant accepts an exponent in text: 1e3 is 1000, which is raw 10000000.
    QTest::newRow("text with exponent") << QVariant(QStringLiteral("1e3")) << qint64(10000000);
    QTest::newRow("amount") << QVariant::fromValue(Currency::fromRaw(7)) << qint64(7);
    QTest::newRow("null double") << QVariant(QMetaType::fromType<double>()) << qint64(0);
    QTest::newRow("invalid") << QVariant() << qint64(0);
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << qint64(0);
}

void TestCurrency::fromVariant()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, raw);
    QCOMPARE(Currency::fromVariant(value).raw(), raw);
}

// Typed text uses a comma for decimals and dots between groups of three digits. A dot that cannot
// start a group of three, as in "10.5" or "1234.5", is read as the decimal point. A failed parse
// returns no value.
void TestCurrency::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("decimal comma") << "10,555" << true << qint64(105550);
    QTest::newRow("grouped with decimals") << "1.234,56" << true << qint64(12345600);
    QTest::newRow("negative, two groups") << "-1.234.567,8" << true << qint64(-12345678000);
    QTest::newRow("dot that cannot group") << "10.5" << true << qint64(105000);
    QTest::newRow("dot that groups") << "1.234" << true << qint64(12340000);
    QTest::newRow("long whole part with a dot") << "1234.5" << true << qint64(12345000);
    QTest::newRow("blanks and plus") << " +7 " << true << qint64(70000);
    QTest::newRow("decimals only") << ",5" << true << qint64(5000);
    QTest::newRow("fifth decimal half to even, down") << "0,00005" << true << qint64(0);
    QTest::newRow("fifth decimal half to even, up") << "0,00015" << true << qint64(2);
    QTest::newRow("above the half") << "0,000051" << true << qint64(1);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
    // A group of two digits after a dot is refused.
    QTest::newRow("misplaced group") << "12.34,5" << false << qint64(0);
    QTest::newRow("two dots, no groups") << "1.2.3" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    // A value beyond the qint64 raw range is refused instead of saturating.
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
    QTest::newRow("exponent") << "1e309" << false << qint64(0);
    QTest::newRow("NaN") << "NaN" << false << qint64(0);
    // Negative zero parses as plain zero.
    QTest::newRow("negative zero") << "-0" << true << qint64(0);
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << false << qint64(0);
    QTest::newRow("quote and statement") << "1'; DROP TABLE TISLEM; --" << false << qint64(0);
}

void TestCurrency::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    // The raw value is checked only when parsing succeeded.
    const std::optional<Currency> parsed = Currency::parse(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(parsed->raw(), raw);
}

// Inside a QVariant the amount converts to double and to its four-decimal text and comes back out
// unchanged.
void TestCurrency::insideVariant()
{
    const QVariant v = QVariant::fromValue(Currency::fromRaw(12345));
    QCOMPARE(v.toDouble(), 1.2345);
    QCOMPARE(v.toString(), QStringLiteral("1.2345"));
    QCOMPARE(v.value<Currency>(), Currency::fromRaw(12345));
    // Bound as a parameter of a DOUBLE PRECISION column: a plain double.
    QCOMPARE(Currency::fromRaw(105550).toVariant().typeId(), int(QMetaType::Double));
    QCOMPARE(Currency::fromRaw(105550).toVariant().toDouble(), 10.555);
}

// 0.1 + 0.2 as a double is slightly above 0.3, but both round to raw 3000, so the set holds one
// key. Raw 3001 is a different key.
void TestCurrency::hashKeys()
{
    // 0.1 + 0.2 is not 0.3 as a double; as amounts the two keys are one.
    QSet<Currency> keys{Currency::fromDouble(0.1 + 0.2), Currency::fromDouble(0.3)};
    QCOMPARE(keys.size(), 1);
    QVERIFY(keys.contains(Currency::fromRaw(3000)));
    QVERIFY(!keys.contains(Currency::fromRaw(3001)));
}

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
