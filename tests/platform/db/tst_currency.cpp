// Fixed-point amounts: taking doubles to four decimals, the two roundings, products and quotients.
#include "platform/db/currency.h"

#include <QTest>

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
};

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
    double drift = 0;
    for (int i = 0; i < 10; ++i) {
        sum += Currency::fromDouble(0.1);
        drift += 0.1;
    }
    QVERIFY(drift != 1.0);
    QCOMPARE(sum, Currency::fromInt(1));
    QCOMPARE(sum.toString(), QStringLiteral("1.0000"));
    QCOMPARE((Currency() - Currency::fromDouble(0.25)).toString(), QStringLiteral("-0.2500"));
}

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

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
