// Hostile input in the exit, write-off and transfer slips: every header text, the write-off
// details, the typed line numbers and the dates. Each value is stored as typed (on a transfer in
// its mirror entry as well) or refused with a clear message; a refused save shows nothing of the
// slip to another workstation, and once the field is corrected the same slip saves whole.
#include "durablesfixture.h"
#include "platform/report/turkishformat.h"
#include "slipfixture.h"
#include "slips/entrysliplogic.h"
#include "slips/exitsliplogic.h"
#include "slips/slipstore.h"
#include "slips/transfersliplogic.h"
#include "slips/writeoffsliplogic.h"
#include "support/hostileinput.h"
#include "support/testenvironment.h"

namespace {

const QString kPaper = QStringLiteral("150.01.01.01");
const QString kPen = QStringLiteral("150.01.01.04");
const QString kNotANumber = QStringLiteral("DİKKAT! Bu alana yalnız sayı girilebilir.");

const QStringList kExitTexts = {"VERTCKNO", "VERADSOY", "ACIK",   "TESADSOY", "TESGOR",
                                "TKADSOY",  "TKGOR",    "BELSAY", "MKSAY"};
const QStringList kDetailTexts = {"DUSACK1", "DUSACK2", "KBAS", "KGOR", "UYE", "UGOR", "HYET", "HGOR", "UST", "USGOR"};

using Inputs = QList<std::pair<const char*, QString>>;

// The columns kind, <fieldColumn> and text, and a row for every input in every field of every kind.
void addRows(const char* fieldColumn, const QList<std::pair<QString, QStringList>>& fields, const Inputs& inputs)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>(fieldColumn);
    QTest::addColumn<QString>("text");
    for (const auto& [kind, names] : fields)
        for (const QString& f : names)
            for (const auto& [name, text] : inputs)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(kind, f, QLatin1String(name))))
                    << kind << f << text;
}

} // namespace

class TestSlipKindsInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void numbers_data();
    void numbers();
    void dates_data();
    void dates();

private:
    // A new slip of the kind ("entry", "exit", "write-off", "transfer") with one line: 5 pens at
    // 10 on an entry, 10 sheets of paper at 5 on an exit, the computer of registry number 5
    // otherwise (to unit 02 on a transfer).
    void openSlip(const QString& kind);
    // The save refused with one clear message, nothing of the slip visible to another workstation;
    // then, corrected by fix, the same slip saves whole.
    void verifyRefusedThenSaved(const std::function<void()>& fix);
    int committed(const char* table) const;
    // Rows of the seeded entry slip.
    static constexpr int seededSlips = 1;
    static constexpr int seededLines = 4;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
    QSqlDatabase m_check; // another workstation: sees what was committed
    std::unique_ptr<SlipWindowLogic> m_slip;
    QString m_kind;
    EntrySlipLogic* m_entry = nullptr;
    ExitSlipLogic* m_exit = nullptr;
    WriteOffSlipLogic* m_writeOff = nullptr;
};

// One database for every row: each row starts from the seeded books (see init).
void TestSlipKindsInput::initTestCase()
{
    TestEnvironment::init();
    openSlipWorkstation(m_db, m_ws);
    if (QTest::currentTestFailed())
        return;
    QSqlDatabase db = m_ws->dm.mainConnection();
    Durables::seed(db);
    QVERIFY(!Query::run(db, "INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV, "
                            "ESICIL) VALUES (1, 4, '150.01.01.01', 0, 'ADET', 10, 5, 20, 10, 0)"));
    QVERIFY(!Query::run(db, "UPDATE BIRIM SET MKOD = '02' WHERE BKOD = '02'"));
    QVERIFY(!m_ws->dm.commit());
    m_ws->session.user.label = QStringLiteral("ZEMU"); // every column editable
    m_check = m_db->openExtra(QStringLiteral("check"));
}

// Back to the seeded books: what the previous row left open is rolled back, what it saved goes.
void TestSlipKindsInput::init()
{
    QVERIFY(m_ws);
    QVERIFY(!m_ws->dm.rollback());
    QSqlDatabase db = m_ws->dm.mainConnection();
    for (const char* sql : {"DELETE FROM TASHAR WHERE KAYNO > 1", "DELETE FROM TISLEM WHERE KAYNO > 1",
                            "DELETE FROM DUSUM", "DELETE FROM IZLEM"})
        QVERIFY(!Query::run(db, QString::fromLatin1(sql)));
    QVERIFY(!m_ws->dm.commit());
    m_ws->messages.clear();
}

void TestSlipKindsInput::cleanup()
{
    m_entry = nullptr;
    m_exit = nullptr;
    m_writeOff = nullptr;
    m_slip.reset();
}

void TestSlipKindsInput::cleanupTestCase()
{
    m_check = QSqlDatabase();
    m_ws.reset();
    m_db.reset();
}

void TestSlipKindsInput::openSlip(const QString& kind)
{
    m_kind = kind;
    if (kind == QLatin1String("entry")) {
        auto entry = std::make_unique<EntrySlipLogic>(m_ws->session);
        QVERIFY(!entry->prepare(0));
        entry->header().set("TARIH", QDate(2026, 2, 2));
        const int row = entry->appendLine();
        QCOMPARE(entry->typeCode(row, kPen), EntrySlipLogic::CodeResult::Taken);
        QVERIFY(entry->setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(5)));
        QVERIFY(entry->setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(10)));
        QVERIFY(entry->setNumber(row, EntrySlipLogic::Field::Rate, Currency::fromInt(20)));
        m_entry = entry.get();
        m_slip = std::move(entry);
    } else if (kind == QLatin1String("exit")) {
        auto exit = std::make_unique<ExitSlipLogic>(m_ws->session);
        QVERIFY(!exit->prepare(0));
        const int row = exit->store().appendLine();
        exit->takeStock(row, {kPaper, QStringLiteral("ADET"), Currency::fromInt(10), Currency::fromInt(5), Currency(),
                              Currency::fromInt(20)});
        m_exit = exit.get();
        m_slip = std::move(exit);
    } else {
        std::unique_ptr<WriteOffSlipLogic> w;
        if (kind == QLatin1String("transfer"))
            w = std::make_unique<TransferSlipLogic>(m_ws->session);
        else
            w = std::make_unique<WriteOffSlipLogic>(m_ws->session);
        QVERIFY(!w->prepare(0));
        if (kind == QLatin1String("transfer")) {
            w->header().set("GBKOD", "02");
            w->header().set("GAKOD", "02");
        }
        const int row = w->store().appendLine();
        w->takeStock(row, {Durables::computer, QStringLiteral("ADET"), 5, Currency::fromInt(1), Currency::fromInt(1000),
                           Currency::fromInt(20)});
        m_writeOff = w.get();
        m_slip = std::move(w);
    }
    m_ws->messages.clear();
}

int TestSlipKindsInput::committed(const char* table) const
{
    return scalar(m_check, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

void TestSlipKindsInput::verifyRefusedThenSaved(const std::function<void()>& fix)
{
    QCOMPARE(m_ws->messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(m_ws->messages.last()), qPrintable(m_ws->messages.last()));
    QCOMPARE(committed("TISLEM"), seededSlips);
    QCOMPARE(committed("TASHAR"), seededLines);
    QCOMPARE(committed("DUSUM"), 0);
    fix();
    m_ws->messages.clear();
    QVERIFY2(m_slip->save(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
    const int slips = m_kind == QLatin1String("transfer") ? 2 : 1; // a transfer and its mirror
    QCOMPARE(committed("TISLEM"), seededSlips + slips);
    QCOMPARE(committed("TASHAR"), seededLines + slips);
    QCOMPARE(committed("DUSUM"), m_writeOff ? 1 : 0);
}

void TestSlipKindsInput::texts_data()
{
    // A TISLEM column, or DUSUM.<column> for the details of write-offs and transfers.
    QStringList detailed = kExitTexts;
    for (const QString& d : kDetailTexts)
        detailed << QStringLiteral("DUSUM.") + d;
    addRows("column",
            {{QStringLiteral("exit"), kExitTexts},
             {QStringLiteral("write-off"), detailed},
             {QStringLiteral("transfer"), detailed}},
            HostileInput::texts());
}

void TestSlipKindsInput::texts()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QString, text);
    openSlip(kind);
    if (QTest::currentTestFailed())
        return;
    const bool detail = column.startsWith(QLatin1String("DUSUM."));
    const QString name = detail ? column.mid(6) : column;
    const auto set = [&](const QString& value) {
        if (detail)
            m_writeOff->details.insert(name, value);
        else
            m_slip->header().set(name, value);
    };
    set(text);
    if (m_slip->save()) {
        QVERIFY2(m_ws->messages.shown.isEmpty(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        QSqlDatabase check = m_check;
        const int kayno = m_slip->header().kayno();
        const QString table = detail ? QStringLiteral("DUSUM") : QStringLiteral("TISLEM");
        QCOMPARE(scalar(check, QStringLiteral("SELECT %1 FROM %2 WHERE KAYNO = ?").arg(name, table), {kayno})
                     .toString()
                     .trimmed(),
                 text.trimmed());
        if (kind == QLatin1String("transfer") && !detail) {
            const QVariant mirror = scalar(check, "SELECT ILGNO FROM TISLEM WHERE KAYNO = ?", {kayno});
            QCOMPARE(scalar(check, QStringLiteral("SELECT %1 FROM TISLEM WHERE KAYNO = ?").arg(name), {mirror})
                         .toString()
                         .trimmed(),
                     text.trimmed());
        }
        return;
    }
    verifyRefusedThenSaved([&] { set(QStringLiteral("DÜZELTİLDİ")); });
}

// Numbers typed into the line columns, read as the windows read them: amounts by the shared
// parser, the registry number as a whole number. What is not a number never reaches the line;
// what is refused keeps the line as it was.
void TestSlipKindsInput::numbers_data()
{
    // The entry slip's amounts are in its own table; its rate, VAT and discount are here.
    addRows("field",
            {{QStringLiteral("entry"), {"discount", "rate", "vat"}},
             {QStringLiteral("exit"), {"quantity", "discount", "rate", "vat"}},
             {QStringLiteral("write-off"), {"quantity", "vat", "registry"}},
             {QStringLiteral("transfer"), {"quantity", "vat", "registry"}}},
            HostileInput::numbers());
}

void TestSlipKindsInput::numbers()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QString, text);
    openSlip(kind);
    if (QTest::currentTestFailed())
        return;
    const SlipLine before = m_slip->lines().at(0);
    bool taken = false;
    if (field == QLatin1String("registry")) {
        bool ok = false;
        const int sicil = text.trimmed().toInt(&ok);
        if (!ok)
            m_ws->messages.show(kNotANumber); // what the window says
        else
            taken = m_writeOff->typeRegistry(0, sicil);
    } else if (const std::optional<Currency> value = Currency::parse(text); !value) {
        m_ws->messages.show(kNotANumber);
    } else if (m_entry) {
        const auto f = field == QLatin1String("rate")  ? EntrySlipLogic::Field::Rate
                       : field == QLatin1String("vat") ? EntrySlipLogic::Field::Vat
                                                       : EntrySlipLogic::Field::Discount;
        taken = m_entry->setNumber(0, f, *value);
    } else if (field == QLatin1String("quantity")) {
        taken = m_exit ? m_exit->typeQuantity(0, *value) : m_writeOff->typeQuantity(0, *value);
    } else if (field == QLatin1String("vat")) {
        taken = m_exit ? m_exit->setNumber(0, ExitSlipLogic::Field::Vat, *value) : m_writeOff->typeVat(0, *value);
    } else {
        taken = m_exit->setNumber(
            0, field == QLatin1String("rate") ? ExitSlipLogic::Field::Rate : ExitSlipLogic::Field::Discount, *value);
    }
    const SlipLine& line = m_slip->lines().at(0);
    if (!taken) {
        // Refused as typed, with one clear message, the line unchanged.
        QCOMPARE(m_ws->messages.shown.size(), 1);
        QVERIFY2(HostileInput::isClear(m_ws->messages.last()), qPrintable(m_ws->messages.last()));
        QCOMPARE(line.miktar, before.miktar);
        QCOMPARE(line.kdv, before.kdv);
        QCOMPARE(line.kdvor, before.kdvor);
        QCOMPARE(line.iskonto, before.iskonto);
        QCOMPARE(line.sicil, before.sicil);
        m_ws->messages.clear();
    } else {
        QVERIFY2(m_ws->messages.shown.isEmpty(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        // Whatever a line takes is a figure the books can hold: nothing below zero.
        QVERIFY(line.miktar > Currency());
        QVERIFY(!(line.kdv < Currency()));
        QVERIFY(!(line.kdvor < Currency()));
        QVERIFY(!(line.iskonto < Currency()));
        QVERIFY(line.sicil >= 0);
    }
    m_slip->leaveLine(0);
    if (m_slip->save()) {
        QVERIFY2(m_ws->messages.shown.isEmpty(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        // The stored total is the sum of what the lines hold.
        QSqlDatabase check = m_check;
        const int kayno = m_slip->header().kayno();
        const Currency total =
            Currency::fromVariant(scalar(check, "SELECT TUTAR FROM TISLEM WHERE KAYNO = ?", {kayno}));
        const SlipLine& saved = m_slip->lines().at(0);
        QCOMPARE(total, (saved.amount() + saved.kdv - saved.iskonto).roundTo2());
        return;
    }
    verifyRefusedThenSaved([&] {
        SlipLine& l = m_slip->lines()[0];
        l.miktar = before.miktar;
        l.kdv = before.kdv;
        l.kdvor = before.kdvor;
        l.iskonto = before.iskonto;
        l.sicil = before.sicil;
        l.dirty = true;
        m_slip->leaveLine(0);
    });
}

// Dates: the date fields of these windows only give dates of the calendar; a date that did not
// read (31.02.2026, kept empty) or one of another year is refused by the save. The document dates
// of a write-off or transfer are free: a date that did not read is stored as none.
void TestSlipKindsInput::dates_data()
{
    addRows("column",
            {{QStringLiteral("exit"), {"TARIH"}},
             {QStringLiteral("write-off"), {"TARIH", "MKTAR", "BELTAR"}},
             {QStringLiteral("transfer"), {"TARIH", "MKTAR", "BELTAR"}}},
            HostileInput::dates());
}

void TestSlipKindsInput::dates()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QString, text);
    openSlip(kind);
    if (QTest::currentTestFailed())
        return;
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(TurkishFormat::dateTextValid(text, true), date.isValid());
    m_slip->header().set(column, date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)));
    if (m_slip->save()) {
        QVERIFY(column != QLatin1String("TARIH") || date.year() == 2026);
        QVERIFY2(m_ws->messages.shown.isEmpty(), qPrintable(m_ws->messages.shown.join(QLatin1Char('|'))));
        QSqlDatabase check = m_check;
        const QVariant stored = scalar(check, QStringLiteral("SELECT %1 FROM TISLEM WHERE KAYNO = ?").arg(column),
                                       {m_slip->header().kayno()});
        QCOMPARE(stored.toDate(), date);
        return;
    }
    QCOMPARE(column, QStringLiteral("TARIH"));
    QCOMPARE(m_ws->messages.shown, QStringList{SlipStore::wrongYearMessage});
    verifyRefusedThenSaved([&] { m_slip->header().set(column, QDate(2026, 6, 15)); });
}

QTEST_GUILESS_MAIN(TestSlipKindsInput)
#include "tst_slipkindsinput.moc"
