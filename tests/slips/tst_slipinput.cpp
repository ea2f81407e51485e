// Hostile input in the entry slip's fields: header texts, the line note, typed amounts and dates.
// Each value is stored as typed or refused with a clear message; a refused save shows nothing to
// another workstation, and once the field is corrected the same slip saves whole.
#include "platform/report/turkishformat.h"
#include "slipfixture.h"
#include "slips/entrysliplogic.h"
#include "slips/slipstore.h"
#include "support/hostileinput.h"
#include "support/testenvironment.h"

namespace {

const QString kPen = QStringLiteral("150.01.01.04");

QList<std::pair<const char*, QString>> hostileTexts()
{
    QList<std::pair<const char*, QString>> texts = HostileInput::texts();
    texts.append({"chinese", QStringLiteral("漢字")});
    return texts;
}

} // namespace

class TestSlipInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init();
    void cleanup();
    void texts_data();
    void texts();
    void amounts_data();
    void amounts();
    void dates_data();
    void dates();

private:
    // A one-line slip of 5 pens at 10.
    void fillSlip();
    // The save refused with one clear message, nothing visible to another workstation.
    void verifyRefusedCleanly();
    int committed(const char* table) const;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
    std::unique_ptr<EntrySlipLogic> m_logic;
};

void TestSlipInput::init()
{
    openSlipWorkstation(m_db, m_ws);
    if (QTest::currentTestFailed())
        return;
    m_logic = std::make_unique<EntrySlipLogic>(m_ws->session);
    QVERIFY(!m_logic->prepare(0));
}

void TestSlipInput::cleanup()
{
    m_logic.reset();
    m_ws.reset();
    m_db.reset();
}

void TestSlipInput::fillSlip()
{
    m_logic->header().set("TARIH", QDate(2026, 2, 2));
    const int row = m_logic->appendLine();
    QCOMPARE(m_logic->typeCode(row, kPen), EntrySlipLogic::CodeResult::Taken);
    QVERIFY(m_logic->setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(5)));
    QVERIFY(m_logic->setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(10)));
    m_ws->messages.clear();
}

int TestSlipInput::committed(const char* table) const
{
    static int opened = 0;
    QSqlDatabase check = m_db->openExtra(QStringLiteral("check%1").arg(++opened));
    return scalar(check, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

void TestSlipInput::verifyRefusedCleanly()
{
    QCOMPARE(m_ws->messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(m_ws->messages.last()), qPrintable(m_ws->messages.last()));
    QCOMPARE(committed("TISLEM"), 0);
    QCOMPARE(committed("TASHAR"), 0);
}

void TestSlipInput::texts_data()
{
    QTest::addColumn<QString>("column"); // a header column, or "note" for the line's note
    QTest::addColumn<QString>("text");
    const QStringList columns = {"MKSAY", "BELSAY", "ACIK", "MKOD", "TKADSOY", "TKGOR", "TESADSOY", "TESGOR", "note"};
    for (const QString& c : columns)
        for (const auto& [name, text] : hostileTexts())
            QTest::newRow(qPrintable(c + QLatin1Char(' ') + QLatin1String(name))) << c << text;
}

void TestSlipInput::texts()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    fillSlip();
    const bool note = column == QLatin1String("note");
    if (note)
        m_logic->setNote(0, text);
    else
        m_logic->header().set(column, text);
    if (m_logic->save()) {
        QVERIFY2(m_ws->messages.shown.isEmpty(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        QSqlDatabase check = m_db->openExtra(QStringLiteral("stored"));
        const QString sql =
            note ? QStringLiteral("SELECT ACIK FROM TASHAR") : QStringLiteral("SELECT %1 FROM TISLEM").arg(column);
        QCOMPARE(scalar(check, sql).toString().trimmed(), text.trimmed());
        return;
    }
    verifyRefusedCleanly();
    // Corrected, the same slip saves whole: one header, one line.
    if (note)
        m_logic->setNote(0, QStringLiteral("DÜZELTİLDİ"));
    else
        m_logic->header().set(column, QStringLiteral("1"));
    m_ws->messages.clear();
    QVERIFY2(m_logic->save(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
    QCOMPARE(committed("TISLEM"), 1);
    QCOMPARE(committed("TASHAR"), 1);
}

// Amounts as typed in the grid: the shared parser takes the Turkish notation only; what it takes
// reaches the line, and a line too large for its columns is refused at the save.
void TestSlipInput::amounts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parsed"); // empty: not a number
    QTest::addColumn<bool>("saved");
    const int q = int(EntrySlipLogic::Field::Quantity);
    const int p = int(EntrySlipLogic::Field::Price);
    QTest::newRow("1e309") << q << "1e309"
                           << "" << false;
    QTest::newRow("NaN") << p << "NaN"
                         << "" << false;
    QTest::newRow("12,5,3") << q << "12,5,3"
                            << "" << false;
    QTest::newRow("arabic digits") << q << QStringLiteral("١٢") << "" << false;
    QTest::newRow("sql") << p << "1'; DROP TABLE TISLEM; --"
                         << "" << false;
    QTest::newRow("10 kB of digits") << p << QString(10240, QLatin1Char('9')) << "" << false;
    QTest::newRow("-0 price") << p << "-0"
                              << "0.0000" << true;
    QTest::newRow("grouped") << p << "1.234,5"
                             << "1234.5000" << true;
    QTest::newRow("five decimals") << p << "0,00005"
                                   << "0.0000" << true;
    QTest::newRow("large price") << p << "1.000.000.000.000,01"
                                 << "1000000000000.0100" << true;
    QTest::newRow("amount too large") << p << "2.000.000.000.000"
                                      << "2000000000000.0000" << false;
    QTest::newRow("price too large") << p << "922.337.203.685.477"
                                     << "922337203685477.0000" << false;
    QTest::newRow("quantity too large") << q << "99999999999999"
                                        << "99999999999999.0000" << false;
}

void TestSlipInput::amounts()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, parsed);
    QFETCH(bool, saved);
    fillSlip();
    const std::optional<Currency> value = Currency::parse(text);
    QCOMPARE(value ? value->toString() : QString(), parsed);
    if (!value)
        return; // the grid does not take it: the line keeps its value
    if (!m_logic->setNumber(0, EntrySlipLogic::Field(field), *value)) {
        QCOMPARE(m_ws->messages.shown, QStringList{SlipStore::tooLargeMessage});
        QVERIFY(!saved);
        return;
    }
    m_logic->leaveLine(0);
    if (saved) {
        QVERIFY2(m_logic->save(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(committed("TASHAR"), 1);
        return;
    }
    QVERIFY(!m_logic->save());
    QCOMPARE(m_ws->messages.shown, QStringList{SlipStore::tooLargeMessage});
    verifyRefusedCleanly();
}

// Dates as typed in the date fields: checked by the shared helper; an impossible date reaching
// the header (kept empty by the window) is refused by the save.
void TestSlipInput::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("31.02.2026") << "31.02.2026" << false;
    QTest::newRow("00.00.0000") << "00.00.0000" << false;
    QTest::newRow("29.02.2026") << "29.02.2026" << false;
    QTest::newRow("29.02.2028") << "29.02.2028" << true;
    QTest::newRow("arabic digits") << QStringLiteral("٠٢.٠٢.٢٠٢٦") << false;
    QTest::newRow("sql") << "'; DROP TABLE TISLEM; --" << false;
    QTest::newRow("10 kB") << QString(10240, QLatin1Char('1')) << false;
    QTest::newRow("2.2.2026") << "2.2.2026" << false;
    QTest::newRow("padded") << " 02.02.2026 " << true;
}

void TestSlipInput::dates()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(TurkishFormat::dateTextValid(text, true), valid);
    fillSlip();
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    m_logic->header().set("TARIH", date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)));
    if (valid && date.year() == 2026) {
        QVERIFY2(m_logic->save(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        return;
    }
    QVERIFY(!m_logic->save());
    QCOMPARE(m_ws->messages.shown, QStringList{SlipStore::wrongYearMessage});
    verifyRefusedCleanly();
}

QTEST_GUILESS_MAIN(TestSlipInput)
#include "tst_slipinput.moc"
