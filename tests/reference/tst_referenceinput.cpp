// Hostile input in every text field of the unit, warehouse, firm and code cards and in the
// general definitions: each value is stored exactly as typed (trimmed) or refused with a clear
// message, never with the engine's text, and a refused save leaves nothing behind.
#include "reference/firmcardlogic.h"
#include "reference/generaldefinitionslogic.h"
#include "reference/itemcodecardlogic.h"
#include "reference/unitcardlogic.h"
#include "reference/warehousecardlogic.h"
#include "referencefixture.h"
#include "support/hostileinput.h"

#include <cmath>
#include <limits>

namespace {

// Texts a user can type or paste into a field: the shared ones and a few a card's fields meet.
QList<std::pair<const char*, QString>> hostileTexts()
{
    // Takes the shared hostile list and adds three cases met in card fields: non-Latin script,
    // every kind of quote, and control characters.
    QList<std::pair<const char*, QString>> texts = HostileInput::texts();
    texts.append({"chinese", QStringLiteral("漢字")});
    texts.append({"backquotes", QStringLiteral("O'NUN \"KALEMİ\" `x`")});
    // Tab, line feed, carriage return and the code point 0x01, all in one value.
    texts.append({"control characters", QStringLiteral("A\tB\nC\r\x01")});
    return texts;
}

} // namespace

// One fixture per test: init() opens it, and cleanup() disconnects its data manager, so each test
// starts from the fixture's own rows.
class TestReferenceInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void init() { m_f.open(); }
    void cleanup() { m_f.dm.disconnect(); }
    void unitCard_data();
    void unitCard();
    void warehouseCard_data();
    void warehouseCard();
    void firmCard_data();
    void firmCard();
    void codeCard_data();
    void codeCard();
    void codeCardRate_data();
    void codeCardRate();
    void definitionNumbers_data();
    void definitionNumbers();
    void definitionTexts_data();
    void definitionTexts();

private:
    // Either stored as typed (trimmed), or refused with one clear message and nothing stored.
    void verifyStoredOrRefused(bool saved, const QString& typed, const QString& sql, const QVariantList& key,
                               int rowsBefore, const QString& countSql);
    ReferenceFixture m_f;
};

namespace {

// Builds the cross product of columns and hostile texts. Row names such as "BIRIM chinese" join
// the column and the case name, so each row name is unique.
void addTextRows(const QStringList& columns)
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    for (const QString& c : columns)
        for (const auto& [name, text] : hostileTexts())
            QTest::newRow(qPrintable(c + QLatin1Char(' ') + QLatin1String(name))) << c << text;
}

} // namespace

// Checks both allowed outcomes. A saved row must show no message and read back, by its key, as the
// typed text trimmed: " A " comes back as "A". A refused save must show exactly one message that
// passes HostileInput::isClear. A rollback must then report no error, the table must still hold
// rowsBefore rows, and no audit row may exist.
void TestReferenceInput::verifyStoredOrRefused(bool saved, const QString& typed, const QString& sql,
                                               const QVariantList& key, int rowsBefore, const QString& countSql)
{
    if (saved) {
        QVERIFY2(m_f.messages.shown.isEmpty(), qPrintable(m_f.messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(m_f.value(sql, key).toString(), typed.trimmed());
        return;
    }
    QCOMPARE(m_f.messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(m_f.messages.last()), qPrintable(m_f.messages.last()));
    // Rolling back after a refusal shows that nothing half-written was left pending in the
    // transaction; the row count after it confirms this.
    QVERIFY(!m_f.dm.rollback());
    QCOMPARE(m_f.count(countSql), rowsBefore);
    QCOMPARE(m_f.auditRows(), 0);
}

void TestReferenceInput::unitCard_data()
{
    addTextRows(UnitCardLogic::columns);
}

// Starts a new unit with code 09, then puts the hostile text into one field, which may be the code
// field itself. Three BIRIM rows are expected to exist before the save.
void TestReferenceInput::unitCard()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    UnitCardLogic card(m_f.session);
    card.startNew();
    card.fields = {{"BKOD", "09"}, {"BIRIM", "YENİ BİRİM"}};
    card.fields[column] = text;
    // Read after the hostile text is put in, so when BKOD is the field under test, the row is
    // looked up by that text, trimmed.
    const QString code = card.field("BKOD").trimmed();
    const bool saved = card.save();
    verifyStoredOrRefused(saved, text, QStringLiteral("SELECT %1 FROM BIRIM WHERE BKOD = ?").arg(column), {code}, 3,
                          QStringLiteral("SELECT COUNT(*) FROM BIRIM"));
}

void TestReferenceInput::warehouseCard_data()
{
    addTextRows({QStringLiteral("AKOD"), QStringLiteral("AMBAR"), QStringLiteral("AADSOY"), QStringLiteral("AGOR")});
}

void TestReferenceInput::warehouseCard()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    WarehouseCardLogic card(m_f.session);
    card.startNew();
    card.akod = QStringLiteral("09");
    card.ambar = QStringLiteral("YENİ AMBAR");
    card.bkod = QStringLiteral("01");
    // The pointers and the column names must keep the same order, because indexOf() on the names
    // picks the member that receives the text.
    QString* fields[] = {&card.akod, &card.ambar, &card.aadsoy, &card.agor};
    const QStringList columns = {"AKOD", "AMBAR", "AADSOY", "AGOR"};
    *fields[columns.indexOf(column)] = text;
    const QString code = card.akod.trimmed();
    const bool saved = card.save();
    verifyStoredOrRefused(saved, text, QStringLiteral("SELECT %1 FROM AMBAR WHERE AKOD = ?").arg(column), {code}, 2,
                          QStringLiteral("SELECT COUNT(*) FROM AMBAR"));
}

void TestReferenceInput::firmCard_data()
{
    addTextRows(FirmCardLogic::textColumns);
}

void TestReferenceInput::firmCard()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    FirmCardLogic card(m_f.session);
    // startNew() on a firm card returns an error value, which must be empty. The read-back below
    // assumes that the new firm receives FKOD 3 and that two firms exist before the save.
    QVERIFY(!card.startNew());
    card.fields = {{"FIRMA", "YENİ FİRMA"}};
    card.fields[column] = text;
    const bool saved = card.save();
    verifyStoredOrRefused(saved, text, QStringLiteral("SELECT %1 FROM FIRMA WHERE FKOD = 3").arg(column), {}, 2,
                          QStringLiteral("SELECT COUNT(*) FROM FIRMA"));
}

void TestReferenceInput::codeCard_data()
{
    addTextRows({QStringLiteral("HKOD"), QStringLiteral("ACIK")});
}

void TestReferenceInput::codeCard()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    // Counted at run time rather than fixed, because the HPLAN rows of the fixture are not counted
    // here.
    const int before = m_f.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN"));
    ItemCodeCardLogic card(m_f.session);
    card.openNew(QString());
    card.code = QStringLiteral("150.01.01.01.99");
    card.name = QStringLiteral("YENİ KOD");
    (column == QLatin1String("HKOD") ? card.code : card.name) = text;
    const QString code = card.code.trimmed();
    const bool saved = card.save();
    verifyStoredOrRefused(saved, text, QStringLiteral("SELECT %1 FROM HPLAN WHERE HKOD = ?").arg(column), {code},
                          before, QStringLiteral("SELECT COUNT(*) FROM HPLAN"));
}

// The rate comes from a spin box today; the card itself keeps any other caller from storing a
// rate that is no number or out of 0..100.
void TestReferenceInput::codeCardRate_data()
{
    // 0 to 100 is inclusive at both ends, and -0.0 counts as 0. Values outside that range, NaN and
    // infinity must all be refused.
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("stored");
    QTest::newRow("18") << 18.0 << true;
    QTest::newRow("-0") << -0.0 << true;
    QTest::newRow("100") << 100.0 << true;
    QTest::newRow("negative") << -1.0 << false;
    QTest::newRow("above 100") << 100.5 << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    // The row is named after 1e309 because that literal is beyond the largest double and becomes
    // infinity.
    QTest::newRow("infinite (1e309)") << std::numeric_limits<double>::infinity() << false;
}

void TestReferenceInput::codeCardRate()
{
    QFETCH(double, rate);
    QFETCH(bool, stored);
    const int before = m_f.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN"));
    ItemCodeCardLogic card(m_f.session);
    card.openNew(QString());
    card.code = QStringLiteral("150.01.01.01.99");
    card.name = QStringLiteral("YENİ KOD");
    card.vatRate = rate;
    QCOMPARE(card.save(), stored);
    if (stored) {
        // Adding 0.0 turns -0.0 into +0.0, so the "-0" row expects a plain zero.
        QCOMPARE(m_f.value(QStringLiteral("SELECT KDV FROM HPLAN WHERE HKOD = '150.01.01.01.99'")).toDouble(),
                 rate + 0.0);
        return;
    }
    QCOMPARE(m_f.messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(m_f.messages.last()), qPrintable(m_f.messages.last()));
    // The card reports which field caused the refusal, so a window can put focus back on the rate.
    QCOMPARE(card.refusedField(), ItemCodeCardLogic::Field::Rate);
    QCOMPARE(m_f.count(QStringLiteral("SELECT COUNT(*) FROM HPLAN")), before);
}

void TestReferenceInput::definitionNumbers_data()
{
    QTest::addColumn<QString>("text");
    // -1 cannot be a stored value, because negative input is itself refused, so it marks rows that
    // must be refused.
    QTest::addColumn<qint64>("stored"); // -1: refused
    QTest::newRow("plain") << "500" << qint64(500);
    QTest::newRow("spaces") << " 600 " << qint64(600);
    QTest::newRow("-0") << "-0" << qint64(0);
    QTest::newRow("1e309") << "1e309" << qint64(-1);
    QTest::newRow("12,5,3") << "12,5,3" << qint64(-1);
    QTest::newRow("NaN") << "NaN" << qint64(-1);
    QTest::newRow("arabic digits") << QStringLiteral("١٢") << qint64(-1);
    // 2^32, one more than the largest unsigned 32-bit value.
    QTest::newRow("beyond 32 bits") << "4294967296" << qint64(-1);
    QTest::newRow("negative") << "-5" << qint64(-1);
    QTest::newRow("sql") << "1; DROP TABLE TISLEM" << qint64(-1);
    QTest::newRow("10 kB") << QString(10240, QLatin1Char('9')) << qint64(-1);
}

// Puts a text into the custody number and saves. It rolls back, then reads through a fresh logic
// object, so only a committed value can be seen. A valid text must come back as its number, for
// example " 600 " as 600. An invalid one must leave the earlier value and show one short message.
void TestReferenceInput::definitionNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, stored);
    GeneralDefinitionsLogic defs(m_f.session);
    QVERIFY(!defs.activate());
    const QString before = defs.numberTexts[GeneralDefinitionsLogic::Custody];
    defs.numberTexts[GeneralDefinitionsLogic::Custody] = text;
    QCOMPARE(defs.save(), stored >= 0);
    QVERIFY(!m_f.dm.rollback());
    GeneralDefinitionsLogic again(m_f.session);
    QVERIFY(!again.activate());
    if (stored >= 0) {
        QVERIFY2(m_f.messages.shown.isEmpty(), qPrintable(m_f.messages.shown.join(QLatin1Char('|'))));
        QCOMPARE(again.numberTexts[GeneralDefinitionsLogic::Custody].toLongLong(), stored);
        return;
    }
    QCOMPARE(m_f.messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(m_f.messages.last()), qPrintable(m_f.messages.last()));
    // The 10 kB row is the one that tests this bound: the message may quote the input only in
    // part.
    QVERIFY2(m_f.messages.last().size() < 200, "the message quotes a bounded part of the text");
    QCOMPARE(again.numberTexts[GeneralDefinitionsLogic::Custody], before);
}

void TestReferenceInput::definitionTexts_data()
{
    addTextRows({QStringLiteral("KURUM"), QStringLiteral("EMAIL"), QStringLiteral("KKOD"), QStringLiteral("AMKOD")});
}

void TestReferenceInput::definitionTexts()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    GeneralDefinitionsLogic defs(m_f.session);
    QVERIFY(!defs.activate());
    // Read before the edit, so that a refused save can be checked against the value the row held
    // at the start.
    const QString before = m_f.value(QStringLiteral("SELECT %1 FROM TANIM").arg(column)).toString();
    // Same pairing as in warehouseCard: the order of the members must match the order of the
    // column names.
    QString* fields[] = {&defs.row.kurum, &defs.row.email, &defs.row.kkod, &defs.row.amkod};
    const QStringList columns = {"KURUM", "EMAIL", "KKOD", "AMKOD"};
    *fields[columns.indexOf(column)] = text;
    const bool saved = defs.save();
    if (saved) {
        QVERIFY2(m_f.messages.shown.isEmpty(), qPrintable(m_f.messages.shown.join(QLatin1Char('|'))));
        // Both sides are trimmed, so padding added by the column does not count as a difference.
        QCOMPARE(m_f.value(QStringLiteral("SELECT %1 FROM TANIM").arg(column)).toString().trimmed(), text.trimmed());
        return;
    }
    QCOMPARE(m_f.messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(m_f.messages.last()), qPrintable(m_f.messages.last()));
    QVERIFY(!m_f.dm.rollback());
    QCOMPARE(m_f.value(QStringLiteral("SELECT %1 FROM TANIM").arg(column)).toString(), before);
}

QTEST_GUILESS_MAIN(TestReferenceInput)
#include "tst_referenceinput.moc"
