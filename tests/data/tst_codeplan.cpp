// The code plan rules: splitting codes, the consumable tests, the checks of typed and picked
// codes, the VAT rate of a line's code, item names and the default measure.
#include "data/codeplan.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// A private branch of the plan below the seeded account 255, deep enough for every level:
// 255.97.01.01.01.01 (18) has two 21-character children, 255.97.01.01.01.02 (18) has none.
const QStringList kBranch{
    QStringLiteral("255.97"),
    QStringLiteral("255.97.01"),
    QStringLiteral("255.97.01.01"),
    QStringLiteral("255.97.01.01.01"),
    QStringLiteral("255.97.01.01.01.01"),
    QStringLiteral("255.97.01.01.01.01.01"),
    QStringLiteral("255.97.01.01.01.01.02"),
    QStringLiteral("255.97.01.01.01.02"),
};

// Each branch code is inserted with "Deneme " and the code as its name and a rate of 0.
const char* const kInsertCode = R"(
    INSERT INTO HPLAN (HKOD, ACIK, KDV) VALUES (?, ?, 0))";

const char* const kSetRate = R"(
    UPDATE HPLAN SET KDV = ? WHERE HKOD = ?)";

// Prepares the statement, binds the values in order and runs it; on failure it writes the error
// into error, with the query text after an exec failure, and returns false.
bool exec(QSqlDatabase db, const char* sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(db);
    if (!q.prepare(QString::fromUtf8(sql))) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text() + QStringLiteral(" [") + q.lastQuery() + QLatin1Char(']');
        return false;
    }
    return true;
}

// "code=rate" pairs.
QList<std::pair<QString, double>> rateRows(const QStringList& pairs)
{
    // Each pair splits at its first "="; the text after it is the rate, and an empty or unreadable
    // one converts to 0.
    QList<std::pair<QString, double>> rows;
    for (const QString& p : pairs)
        rows.append({p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1).toDouble()});
    return rows;
}

} // namespace

// The checks that need a database build a fresh TestDatabase and add the private branch to it
// through prepare().
class TestCodePlan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }

    void kodcoz_data();
    void kodcoz();
    void displayLevels_data();
    void displayLevels();
    void consumableTests_data();
    void consumableTests();
    void matchVatRate_data();
    void matchVatRate();

    void checkLineCode_data();
    void checkLineCode();
    void checkPickedCode_data();
    void checkPickedCode();
    void kdvoranbul_data();
    void kdvoranbul();
    void itemName();
    void defaultMeasure();
    void databaseFailureIsReturned();

private:
    // Adds the private branch to a fresh database; the error, or empty.
    static QString prepare(TestDatabase& t);
};

// Stops at the first failed insert and returns its error; an invalid database returns its own
// error before any insert.
QString TestCodePlan::prepare(TestDatabase& t)
{
    if (!t.isValid())
        return t.error();
    QString error;
    for (const QString& code : kBranch) {
        if (!exec(t.db(), kInsertCode, {code, QStringLiteral("Deneme ") + code}, &error))
            return error;
    }
    return {};
}

void TestCodePlan::kodcoz_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    // A code is split at its dots into exactly five parts, padded with empty ones.
    QTest::newRow("five levels") << "253.02.01.01.01" << QStringList{"253", "02", "01", "01", "01"};
    QTest::newRow("two parts") << "02.01" << QStringList{"02", "01", "", "", ""};
    QTest::newRow("no dot") << "150" << QStringList{"150", "", "", "", ""};
    // Seven parts: the sixth and seventh are dropped.
    QTest::newRow("six dots: after the fifth dropped")
        << "253.02.03.04.05.06.07" << QStringList{"253", "02", "03", "04", "05"};
    // Six parts: the fifth ends at the fifth dot and "07" is dropped.
    QTest::newRow("five dots: the fifth part stops at the fifth dot")
        << "02.03.04.05.06.07" << QStringList{"02", "03", "04", "05", "06"};
    QTest::newRow("version text") << "25.001" << QStringList{"25", "001", "", "", ""};
    QTest::newRow("trailing dot") << "253." << QStringList{"253", "", "", "", ""};
    // An empty code still gives five empty parts.
    QTest::newRow("empty") << "" << QStringList{"", "", "", "", ""};
}

void TestCodePlan::kodcoz()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QCOMPARE(CodePlan::splitCode(text), parts);
}

void TestCodePlan::displayLevels_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("levels");
    // Display levels go to seven, padded with empty levels.
    QTest::newRow("seven levels") << "253.02.03.04.05.06.07" << QStringList{"253", "02", "03", "04", "05", "06", "07"};
    QTest::newRow("18 characters") << "253.02.03.04.05.06" << QStringList{"253", "02", "03", "04", "05", "06", ""};
    QTest::newRow("level 2") << "150.01" << QStringList{"150", "01", "", "", "", "", ""};
    QTest::newRow("account") << "255" << QStringList{"255", "", "", "", "", "", ""};
}

void TestCodePlan::displayLevels()
{
    QFETCH(QString, code);
    QFETCH(QStringList, levels);
    QCOMPARE(CodePlan::displayLevels(code), levels);
}

void TestCodePlan::consumableTests_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("by150");
    QTest::addColumn<bool>("by15");
    QTest::addColumn<bool>("by1");
    // The three tests check the code's start against "150", "15" and "1"; "151.01" passes the last
    // two, "120.01" only the last, and an empty code none.
    QTest::newRow("consumable") << "150.01.01.01" << true << true << true;
    QTest::newRow("account 150 alone") << "150" << true << true << true;
    QTest::newRow("other 15 account") << "151.01" << false << true << true;
    QTest::newRow("other 1 account") << "120.01" << false << false << true;
    QTest::newRow("durable") << "253.02.01" << false << false << false;
    QTest::newRow("vehicle") << "254.01" << false << false << false;
    QTest::newRow("empty") << "" << false << false << false;
}

void TestCodePlan::consumableTests()
{
    QFETCH(QString, code);
    QFETCH(bool, by150);
    QFETCH(bool, by15);
    QFETCH(bool, by1);
    QCOMPARE(CodePlan::isConsumable150(code), by150);
    QCOMPARE(CodePlan::isConsumable15(code), by15);
    QCOMPARE(CodePlan::isConsumable1(code), by1);
}

void TestCodePlan::matchVatRate_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("rate"); // -1: no match, the line keeps its rate
    // The rate comes from the longest row code that is a dotted prefix of the line's code,
    // whatever the row order.
    QTest::newRow("account only") << QStringList{"253=20"} << "253.02.01" << 20.0;
    QTest::newRow("nested: most specific wins") << QStringList{"253=20", "253.02=8"} << "253.02.01.01" << 8.0;
    QTest::newRow("nested, other order") << QStringList{"253.02=8", "253=20"} << "253.02.01.01" << 8.0;
    QTest::newRow("the code itself") << QStringList{"253=20", "253.02.01.01=1"} << "253.02.01.01" << 1.0;
    // A row code longer than the line's code never matches, so the account's 20 holds.
    QTest::newRow("longer code is no prefix") << QStringList{"253=20", "253.02.01.01.05=8"} << "253.02.01.01" << 20.0;
    QTest::newRow("sibling only") << QStringList{"253.03=8"} << "253.02.01" << -1.0;
    QTest::newRow("no rows") << QStringList{} << "253.02.01" << -1.0;
    // A rate of 0 or below on the best match gives 18 rather than falling back to the account's
    // 20.
    QTest::newRow("rate 0 on the match gives 18") << QStringList{"253=20", "253.02=0"} << "253.02.01" << 18.0;
    QTest::newRow("negative rate gives 18") << QStringList{"253.02=-5"} << "253.02.01" << 18.0;
}

void TestCodePlan::matchVatRate()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, code);
    QFETCH(double, rate);
    const std::optional<double> found = CodePlan::matchVatRate(code, rateRows(rows));
    if (rate < 0) {
        QVERIFY2(!found, qPrintable(QString::number(found.value_or(0))));
    } else {
        QVERIFY(found);
        QCOMPARE(*found, rate);
    }
}

void TestCodePlan::checkLineCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<CodePlan::DetailLength>("length");
    QTest::addColumn<int>("status");
    using L = CodePlan::DetailLength;
    using C = CodePlan::Check;
    // For an entry line, an 18-character code with 21-character children is not a detail; an exit
    // line accepts it.
    QTest::newRow("18 with 21-character children, entry line") << "255.97.01.01.01.01" << L::Entry << int(C::NotDetail);
    QTest::newRow("18 with 21-character children, exit line")
        << "255.97.01.01.01.01" << L::Outgoing << int(C::Accepted);
    QTest::newRow("21 characters, entry line") << "255.97.01.01.01.01.02" << L::Entry << int(C::Accepted);
    QTest::newRow("21 characters, exit line") << "255.97.01.01.01.01.02" << L::Outgoing << int(C::Accepted);
    QTest::newRow("18-character leaf, entry line") << "255.97.01.01.01.02" << L::Entry << int(C::Accepted);
    // An exit line still refuses a 15-character code with children.
    QTest::newRow("15 characters with children, exit line") << "255.97.01.01.01" << L::Outgoing << int(C::NotDetail);
    QTest::newRow("account, entry line") << "255" << L::Entry << int(C::NotDetail);
    QTest::newRow("not in the plan") << "255.97.01.01.01.03" << L::Entry << int(C::UnknownCode);
    QTest::newRow("not in the plan, exit line") << "999" << L::Outgoing << int(C::UnknownCode);
    // A code longer than any in the plan is unknown, not rejected as a non-detail.
    QTest::newRow("longer than any code") << "255.97.01.01.01.01.01.01" << L::Outgoing << int(C::UnknownCode);
}

void TestCodePlan::checkLineCode()
{
    QFETCH(QString, code);
    QFETCH(CodePlan::DetailLength, length);
    QFETCH(int, status);
    TestDatabase t;
    const QString prepared = prepare(t);
    QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
    const CodePlan plan(t.db());
    const CodePlan::Check check = plan.checkLineCode(code, length);
    QVERIFY2(!check.error, qPrintable(check.error.text()));
    QCOMPARE(int(check.status), status);
    // Each refusal status carries its own warning; an accepted code carries none.
    const QString message = status == CodePlan::Check::UnknownCode ? QStringLiteral("DİKKAT! Hesap Kodu Hatalı..")
                            : status == CodePlan::Check::NotDetail
                                ? QStringLiteral("DİKKAT! Detay Hesap için İşlem Yapmalısınız..")
                                : QString();
    QCOMPARE(check.message, message);
    QCOMPARE(check.accepted(), status == CodePlan::Check::Accepted);
}

void TestCodePlan::checkPickedCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<CodePlan::Picker>("picker");
    QTest::addColumn<bool>("accepted");
    using P = CodePlan::Picker;
    // The general picker refuses an 18-character code with children and accepts a leaf or a
    // 21-character code.
    QTest::newRow("general: 18 with children") << "255.97.01.01.01.01" << P::General << false;
    QTest::newRow("general: 18-character leaf") << "255.97.01.01.01.02" << P::General << true;
    QTest::newRow("general: 21 characters") << "255.97.01.01.01.01.01" << P::General << true;
    QTest::newRow("general: level 2 of the seed") << "253.01" << P::General << false;
    // The durable picker accepts 15 and 18-character codes with children but not a 12-character
    // one.
    QTest::newRow("durable: 12 with children") << "255.97.01.01" << P::Durable << false;
    QTest::newRow("durable: 15 with children") << "255.97.01.01.01" << P::Durable << true;
    QTest::newRow("durable: 18 with children") << "255.97.01.01.01.01" << P::Durable << true;
}

void TestCodePlan::checkPickedCode()
{
    QFETCH(QString, code);
    QFETCH(CodePlan::Picker, picker);
    QFETCH(bool, accepted);
    TestDatabase t;
    const QString prepared = prepare(t);
    QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
    const CodePlan::Check check = CodePlan(t.db()).checkPickedCode(code, picker);
    QVERIFY2(!check.error, qPrintable(check.error.text()));
    QCOMPARE(check.accepted(), accepted);
    QCOMPARE(check.message, accepted ? QString() : QStringLiteral("DİKKAT! Detay Hesap için İşlem Yapmalısınız.."));
}

void TestCodePlan::kdvoranbul_data()
{
    // The seed gives the account rows a rate of 20 and every other row none.
    QTest::addColumn<QStringList>("rates"); // "code=rate" set before the lookup
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("rate"); // -1: the line keeps its rate
    // The branch rows hold 0 from prepare(), yet the code takes account 255's 20.
    QTest::newRow("account rate") << QStringList{} << "255.97.01.01.01.02" << 20.0;
    QTest::newRow("nested rates") << QStringList{"255.97.01=8"} << "255.97.01.01.01.02" << 8.0;
    QTest::newRow("nested rates, deeper")
        << QStringList{"255.97.01=8", "255.97.01.01.01=10"} << "255.97.01.01.01.01.02" << 10.0;
    QTest::newRow("rate of the code itself")
        << QStringList{"255.97.01=8", "255.97.01.01.01.01.02=1"} << "255.97.01.01.01.01.02" << 1.0;
    // With 255 set to 0 no row gives a rate, unlike matchVatRate, which turns a 0 on its match
    // into 18.
    QTest::newRow("no rate under the account") << QStringList{"255=0"} << "255.97.01.01.01.02" << -1.0;
    // Number 8 on a sibling does not reach this code, so it still has no rate.
    QTest::newRow("rated sibling only") << QStringList{"255=0", "255.97.01.01.01.01=8"} << "255.97.01.01.01.02" << -1.0;
}

void TestCodePlan::kdvoranbul()
{
    QFETCH(QStringList, rates);
    QFETCH(QString, code);
    QFETCH(double, rate);
    TestDatabase t;
    const QString prepared = prepare(t);
    QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
    // Set rates are checked one by one; a failed update stops the test with its error.
    QString error;
    for (const auto& [rated, value] : rateRows(rates))
        QVERIFY2(exec(t.db(), kSetRate, {value, rated}, &error), qPrintable(error));

    DbError dbError;
    const std::optional<double> found = CodePlan(t.db()).vatRateOf(code, &dbError);
    QVERIFY2(!dbError, qPrintable(dbError.text()));
    if (rate < 0) {
        QVERIFY2(!found, qPrintable(QString::number(found.value_or(0))));
    } else {
        QVERIFY(found);
        QCOMPARE(*found, rate);
    }
}

void TestCodePlan::itemName()
{
    TestDatabase t;
    const QString prepared = prepare(t);
    QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
    const CodePlan plan(t.db());
    DbError error;
    // The name comes from the plan row of that exact code.
    QCOMPARE(plan.itemName(QStringLiteral("255.97.01.01.01.01.02"), &error),
             QStringLiteral("Deneme 255.97.01.01.01.01.02"));
    QCOMPARE(plan.itemName(QStringLiteral("150.01"), &error), QStringLiteral("Kırtasiye Malzemeleri Grubu"));
    // A code not in the plan gives an empty name and no error.
    QCOMPARE(plan.itemName(QStringLiteral("255.97.09"), &error), QString());
    QVERIFY2(!error, qPrintable(error.text()));
}

void TestCodePlan::defaultMeasure()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    const CodePlan plan(t.db());
    DbError error;
    QCOMPARE(plan.defaultMeasure(&error), QStringLiteral("ADET"));
    // A blank measure takes the default ADET; a given one is kept.
    QCOMPARE(plan.measureOrDefault(QStringLiteral("  "), &error), QStringLiteral("ADET"));
    QCOMPARE(plan.measureOrDefault(QStringLiteral("KG"), &error), QStringLiteral("KG"));

    QSqlQuery q(t.db());
    QVERIFY_SQL(q, q.exec(QStringLiteral("DELETE FROM OLCU")));
    // With the measure table emptied, the default is empty and no error is set.
    QCOMPARE(plan.measureOrDefault(QString(), &error), QString());
    QVERIFY2(!error, qPrintable(error.text()));
}

void TestCodePlan::databaseFailureIsReturned()
{
    TestDatabase t;
    QVERIFY2(t.isValid(), qPrintable(t.error()));
    QSqlQuery q(t.db());
    // Dropping the plan table makes every lookup below fail.
    QVERIFY_SQL(q, q.exec(QStringLiteral("DROP TABLE HPLAN")));
    const CodePlan plan(t.db());

    // A failed lookup gives the Failed status, no message, the database error, and is not
    // accepted.
    const CodePlan::Check check = plan.checkLineCode(QStringLiteral("150.01"), CodePlan::DetailLength::Entry);
    QCOMPARE(int(check.status), int(CodePlan::Check::Failed));
    QVERIFY(check.message.isEmpty());
    QVERIFY(check.error.isError());
    QCOMPARE(check.error.code, -204); // unknown table
    QVERIFY(!check.accepted());

    DbError error;
    // vatRateOf returns no rate and reports the error through its pointer.
    QVERIFY(!plan.vatRateOf(QStringLiteral("150.01"), &error));
    QVERIFY(error.isError());
}

QTEST_GUILESS_MAIN(TestCodePlan)
#include "tst_codeplan.moc"
