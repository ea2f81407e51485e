// Hostile input in the search and filter fields of the lists and report windows: the stock list,
// the registry control, the custody list, the slip list, the item code pickers and the audit log.
// Each text gives an empty list (or the field's clear message), never a database error, and the
// same list without the filter shows the books.
#include "app/auditviewerlogic.h"
#include "custody/custodyfixture.h"
#include "custody/custodylistlogic.h"
#include "custody/registrycontrollogic.h"
#include "reference/codeplanlogic.h"
#include "reference/firmsearchlogic.h"
#include "reports/stocklistlogic.h"
#include "reports/useditempickerlogic.h"
#include "slips/itemcodepickerlogic.h"
#include "slips/sliplistlogic.h"
#include "support/hostileinput.h"
#include "support/testenvironment.h"
#include "yearend/carryforwardcontrollogic.h"

namespace {

// The code whose name fills its column of the plan (75 letters).
const QString kLongName = QStringLiteral("150.99.98");
// Its whole name fills the receiver column; it is written into the custody record in initTestCase.
const QString kLongReceiver = QStringLiteral("ALİ VEREN KARAKOÇOĞLUGİLL"); // 25 letters

// A field of a list: what it shows for a text (the number of rows, or -1 after a message).
struct Field {
    const char* name;
    std::function<int(CustodyFixture& f, const QString& text, DbError* e)> rowsFor;
};

// Built once; texts_data names these fields by position (0 stock list code up to 17 audit log
// text), so reordering them shifts its rows.
const QList<Field>& fields()
{
    static const QList<Field> all = {
        {"stock list code",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             // The selectors are loaded before the filter is set; refresh is skipped when that
             // load failed, so e keeps the first error.
             StockListLogic l(f.session());
             *e = l.selectors().load();
             l.query.codePrefix = text;
             if (!*e)
                 *e = l.refresh();
             return int(l.rows().size());
         }},
        {"stock list name",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             StockListLogic l(f.session());
             *e = l.selectors().load();
             l.query.namePart = text;
             if (!*e)
                 *e = l.refresh();
             return int(l.rows().size());
         }},
        {"registry control code",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             RegistryControlLogic l(f.session());
             *e = l.load();
             l.codePrefix = text;
             if (!*e)
                 *e = l.refresh();
             return int(l.items().size());
         }},
        {"registry control name",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             RegistryControlLogic l(f.session());
             *e = l.load();
             l.namePart = text;
             if (!*e)
                 *e = l.refresh();
             return int(l.items().size());
         }},
        {"custody list receiver",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             CustodyListLogic l(f.session());
             *e = l.load();
             l.filter().receiver = text;
             if (!*e)
                 *e = l.refresh();
             return int(l.rows().size());
         }},
        {"custody list plate",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             CustodyListLogic l(f.session());
             *e = l.load();
             l.filter().plate = text;
             if (!*e)
                 *e = l.refresh();
             return int(l.rows().size());
         }},
        {"slip list number",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             SlipListLogic l(f.session());
             *e = l.opening(SlipListLogic::Listing);
             // An empty text, or a failed opening, gives the listing's own row count.
             if (text.isEmpty() || *e)
                 return int(l.rows().size());
             // Cleared so that only a message shown by this search decides between 0 (not found,
             // silent) and -1 (refused).
             f.ws->messages.clear();
             if (l.findSlipNumber(text))
                 return 1;
             return f.ws->messages.shown.isEmpty() ? 0 : -1;
         }},
        {"item code picker code",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             ItemCodePickerLogic l(f.db(), ItemCodePickerLogic::Kind::General);
             *e = l.open();
             if (!*e)
                 *e = l.type(ItemCodePickerLogic::Key::Code, text);
             return int(l.rows().size());
         }},
        {"item code picker name",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             // The name field is tried on the Durable kind, the code field on General.
             ItemCodePickerLogic l(f.db(), ItemCodePickerLogic::Kind::Durable);
             *e = l.open();
             if (!*e)
                 *e = l.type(ItemCodePickerLogic::Key::Name, text);
             return int(l.rows().size());
         }},
        {"used item picker code",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             UsedItemPickerLogic l(f.db());
             l.key = UsedItemPickerLogic::Key::Code;
             l.text = text;
             *e = l.search();
             return int(l.items().size());
         }},
        {"used item picker name",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             UsedItemPickerLogic l(f.db());
             // The key is left as it is, while the code row sets Key::Code.
             l.text = text;
             *e = l.search();
             return int(l.items().size());
         }},
        {"code plan code",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             CodePlanLogic l(f.session());
             *e = l.type(CodePlanLogic::Key::Code, text);
             return int(l.rows().size());
         }},
        {"code plan name",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             CodePlanLogic l(f.session());
             *e = l.type(CodePlanLogic::Key::Name, text);
             return int(l.rows().size());
         }},
        {"firm search name",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             FirmSearchLogic l(f.session());
             l.text = text;
             *e = l.load();
             return int(l.rows().size());
         }},
        {"firm search contact",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             FirmSearchLogic l(f.session());
             l.criterion = FirmSearchLogic::Criterion::Contact;
             l.text = text;
             *e = l.load();
             return int(l.rows().size());
         }},
        {"carry-forward control code",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             CarryForwardControlLogic l(f.session());
             l.kind = CarryForwardControlLogic::Kind::AllDurables;
             // All durables, in stock or not, so the carpets given into custody are counted too.
             l.inStockOnly = false;
             l.codePrefix = text;
             *e = l.query();
             return int(l.rows().size());
         }},
        {"carry-forward control name",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             CarryForwardControlLogic l(f.session());
             l.kind = CarryForwardControlLogic::Kind::AllDurables;
             l.inStockOnly = false;
             l.namePart = text;
             *e = l.query();
             return int(l.rows().size());
         }},
        {"audit log text",
         [](CustodyFixture& f, const QString& text, DbError* e) {
             AuditViewerLogic l(f.session());
             l.text = text;
             *e = l.refresh();
             return int(l.rows().size());
         }},
    };
    return all;
}

} // namespace

class TestFilterInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_f.close(); }
    void texts_data();
    void texts();

private:
    CustodyFixture m_f;
};

// The books every row reads: carpets entered in unit 01, two of them given into custody.
void TestFilterInput::initTestCase()
{
    TestEnvironment::init();
    m_f.open();
    if (QTest::currentTestFailed())
        return;
    m_f.move(QStringLiteral("G"), kCarpet, 12, 2);
    m_f.move(QStringLiteral("G"), kRug, 13, 1);
    m_f.move(QStringLiteral("G"), kLongName, 0, 1);
    // The moves are committed before the custody document is made from them.
    QVERIFY(!m_f.ws->dm.commit());
    const CustodyDocument d = m_f.assign({m_f.line(kCarpet, 12, 2)});
    // A positive KAYNO shows the custody document was written.
    QVERIFY(d.header.kayno > 0);
    // A receiver whose name fills its column.
    QVERIFY(!Query::run(m_f.db(), "UPDATE ZIMMET SET VADSOY = ? WHERE KAYNO = ?", {kLongReceiver, d.header.kayno}));
    // Committed so each row's rollback in texts() keeps the fixture's books.
    QVERIFY(!m_f.ws->dm.commit());
}

void TestFilterInput::texts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows"); // -1: refused with a message; -2: some rows
    for (int i = 0; i < fields().size(); ++i) {
        const QString name = QString::fromLatin1(fields().at(i).name);
        // An empty text must show at least one row.
        QTest::newRow(qPrintable(name + QStringLiteral(" empty"))) << i << QString() << -2;
        // Only "slip list number" ends in "number" and is tried with HostileInput::numbers().
        const bool number = name.endsWith(QLatin1String("number"));
        // A number text that trims to 0 for toInt, such as one with letters in it, expects a
        // message (-1); "-0" and other texts expect no rows.
        for (const auto& [what, text] : number ? HostileInput::numbers() : HostileInput::texts())
            QTest::newRow(qPrintable(name + QLatin1Char(' ') + QLatin1String(what)))
                << i << text
                << (number && QString(text).trimmed().toInt() == 0 && text != QLatin1String("-0") ? -1 : 0);
    }
    // What the filters are for: the carpets by code and by name (typed in lower case).
    const auto row = [](const char* name, int field, const QString& text) {
        QTest::newRow(name) << field << text << -2;
    };
    row("stock list code 255", 0, QStringLiteral("255.01"));
    row("stock list name ipek", 1, QStringLiteral("ipek"));
    row("registry control code 255", 2, QStringLiteral("255.01"));
    row("registry control name ipek", 3, QStringLiteral("ipek"));
    // "ALİ" is the start of kLongReceiver, so a part of the name finds the custody.
    row("custody list receiver", 4, QStringLiteral("ALİ"));
    row("custody list whole receiver", 4, kLongReceiver);
    row("item code picker code", 7, kCarpet);
    row("item code picker name", 8, QStringLiteral("ipek"));
    row("used item picker code", 9, QStringLiteral("255.01"));
    row("used item picker name", 10, QStringLiteral("ipek"));
    row("code plan code", 11, QStringLiteral("255.01"));
    row("code plan name", 12, QStringLiteral("ipek"));
    row("firm search name", 13, QStringLiteral("örnek"));
    row("carry-forward control code", 15, QStringLiteral("255.01"));
    row("carry-forward control name", 16, QStringLiteral("ipek"));
    // A name as long as its column, typed whole: the pattern around it is longer than the column.
    const QString full =
        QStringLiteral("Üretimde Kullanılacak İlk Madde ve Malzemeler (Bu kod, kapsamdaki idarelerden");
    // The first 75 characters of the name, as long as its column.
    row("stock list whole long name", 1, full.left(75));
    row("used item picker whole long name", 10, full.left(75));
    row("code plan whole long name", 12, full.left(75));
}

void TestFilterInput::texts()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, rows);
    // Cleared so that only the messages of this row are counted.
    m_f.ws->messages.clear();
    DbError e;
    const int shown = fields().at(field).rowsFor(m_f, text, &e);
    // Rolled back after each row, so nothing a filter did carries into the next; the rollback
    // itself must succeed.
    QVERIFY(!m_f.ws->dm.rollback());
    QVERIFY2(!e, qPrintable(e.text()));
    if (rows == -1) {
        QCOMPARE(shown, -1);
        // A refusal shows exactly one message, and it must pass HostileInput::isClear.
        QCOMPARE(m_f.ws->messages.shown.size(), 1);
        QVERIFY2(HostileInput::isClear(m_f.ws->messages.last()), qPrintable(m_f.ws->messages.last()));
    } else if (rows == -2) {
        QVERIFY(shown > 0);
    } else {
        QCOMPARE(shown, rows);
    }
}

QTEST_GUILESS_MAIN(TestFilterInput)
#include "tst_filterinput.moc"
