// Hostile input in the custody document's text fields, header and line: each value is stored as
// typed or refused with a clear message, and a refused save leaves no document behind.
#include "custody/custodydocumentlogic.h"
#include "custody/custodyreleaselogic.h"
#include "custodyfixture.h"
#include "support/hostileinput.h"

namespace {

// Adds a CJK text to the shared hostile set. Only the header and line test uses this wider list;
// the release test takes HostileInput::texts as it is.
QList<std::pair<const char*, QString>> hostileTexts()
{
    QList<std::pair<const char*, QString>> texts = HostileInput::texts();
    texts.append({"chinese", QStringLiteral("漢字")});
    return texts;
}

} // namespace

class TestCustodyInput : public QObject {
    Q_OBJECT

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }
    void texts_data();
    void texts();
    void release_data();
    void release();

private:
    CustodyFixture f;
};

void TestCustodyInput::texts_data()
{
    QTest::addColumn<QString>("column"); // ZIMMET column, or ZIMHAR.<column> for the line
    QTest::addColumn<QString>("text");
    // Every header column, plus the line's ACIK, is crossed with every hostile text, giving one
    // data row each, named by column and text name.
    const QStringList columns = {"TCKNO", "VADSOY",  "VGOR",  "ACIK",       "TKADSOY",
                                 "TKGOR", "ZDADSOY", "ZDGOR", "ZIMHAR.ACIK"};
    for (const QString& c : columns)
        for (const auto& [name, text] : hostileTexts())
            QTest::newRow(qPrintable(c + QLatin1Char(' ') + QLatin1String(name))) << c << text;
}

void TestCustodyInput::texts()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    // Two carpets enter and the line picks both, so quantity and stock give save no reason to
    // refuse and only the hostile text can.
    f.move(QStringLiteral("G"), kCarpet, 12, 2);
    CustodyDocumentLogic logic(f.session(), QStringLiteral("D"));
    QVERIFY(logic.prepare(0));
    StockPick p;
    p.code = kCarpet;
    p.registry = 12;
    p.quantity = Currency::fromInt(2);
    p.name = QStringLiteral("Halı");
    const int row = logic.appendLine();
    logic.takePick(row, p);
    CustodyHeader& h = logic.header();
    // Maps each column name to its field in the live header or line, so one assignment puts the
    // text where the row says. No line is appended afterwards, so the pointer into lines() stays
    // valid.
    const QHash<QString, QString*> fields = {
        {"TCKNO", &h.tckno},     {"VADSOY", &h.vadsoy},   {"VGOR", &h.vgor},
        {"ACIK", &h.acik},       {"TKADSOY", &h.tkadsoy}, {"TKGOR", &h.tkgor},
        {"ZDADSOY", &h.zdadsoy}, {"ZDGOR", &h.zdgor},     {"ZIMHAR.ACIK", &logic.lines()[row].acik}};
    *fields.value(column) = text;
    f.ws->messages.clear();
    const bool saved = logic.save();
    // The rollback runs whatever save returned, so the reads below see only what save itself left
    // behind.
    QVERIFY(!f.ws->dm.rollback());
    if (saved) {
        QVERIFY2(f.ws->messages.shown.isEmpty(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
        const QString sql = column.startsWith(QLatin1String("ZIMHAR"))
                                ? QStringLiteral("SELECT ACIK FROM ZIMHAR")
                                : QStringLiteral("SELECT %1 FROM ZIMMET").arg(column);
        // Values are compared trimmed, so a stored value may lose leading and trailing blanks but
        // nothing else.
        QCOMPARE(f.value(sql).toString().trimmed(), text.trimmed());
        return;
    }
    // A refusal shows exactly one message that HostileInput::isClear accepts, and it leaves
    // neither a header row nor a line row.
    QCOMPARE(f.ws->messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(f.ws->messages.last()), qPrintable(f.ws->messages.last()));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR")).toInt(), 0);
}

// The release windows' fields: the officer, the title, the condition of a row (a durable release)
// or of the vehicle at return, and the release date. Each is stored as typed (the condition cut
// to its column, as the windows cut it) or refused with a clear message; a refused release
// leaves the documents as they were for another workstation, and once corrected it is saved.
void TestCustodyInput::release_data()
{
    // For each kind, the three text fields are crossed with the hostile texts, and ZDTAR is
    // crossed with the hostile dates.
    QTest::addColumn<bool>("vehicle");
    QTest::addColumn<QString>("field"); // ZDADSOY, ZDGOR, ZACIK or ZDTAR
    QTest::addColumn<QString>("text");
    for (const bool vehicle : {false, true}) {
        const QString kind = vehicle ? QStringLiteral("vehicle ") : QStringLiteral("durables ");
        for (const char* field : {"ZDADSOY", "ZDGOR", "ZACIK"})
            for (const auto& [name, text] : HostileInput::texts())
                QTest::newRow(qPrintable(kind + QLatin1String(field) + QLatin1Char(' ') + QLatin1String(name)))
                    << vehicle << QString::fromLatin1(field) << text;
        for (const auto& [name, text] : HostileInput::dates())
            QTest::newRow(qPrintable(kind + QStringLiteral("ZDTAR ") + QLatin1String(name)))
                << vehicle << QStringLiteral("ZDTAR") << QString(text);
    }
}

void TestCustodyInput::release()
{
    QFETCH(bool, vehicle);
    QFETCH(QString, field);
    QFETCH(QString, text);
    // Registry 12 serves both kinds. The vehicle line gets a plate, then its item enters and is
    // assigned, giving one document to release.
    CustodyLine line = f.line(vehicle ? kCar : kCarpet, 12, 1);
    if (vehicle)
        line.plaka = QStringLiteral("06 A 1");
    f.move(QStringLiteral("G"), line.heskod, 12, 1);
    const CustodyDocument doc = f.assign({line}, vehicle ? QStringLiteral("T") : QStringLiteral("D"));
    QVERIFY(doc.header.kayno > 0);
    // state reads through a second connection and joins each header to its lines. It concatenates
    // KAYNO, DUR, ZDADSOY, SICIL, ESICIL and ZACIK in sorted order, so a change to any of these
    // alters the string.
    QSqlDatabase check = f.database->openExtra(QStringLiteral("check"));
    const auto state = [&check] {
        return scalar(check, "SELECT LIST(K) FROM (SELECT Z.KAYNO || Z.DUR || COALESCE(Z.ZDADSOY, '') || '/' || "
                             "H.SICIL || H.ESICIL || COALESCE(H.ZACIK, '') K FROM ZIMMET Z JOIN ZIMHAR H ON "
                             "H.KAYNO = Z.KAYNO ORDER BY 1)")
            .toString();
    };
    const QString before = state();

    CustodyReleaseLogic logic(f.session());
    QVERIFY(logic.prepare(doc.header.kayno));
    // The officer name starts as an ordinary value, so rows that test another field change only
    // that field.
    logic.header().zdadsoy = QStringLiteral("DÜŞEN");
    // Routes the value to the field the row names. The vehicle condition is cut to 100 characters,
    // and the durable condition goes through setCondition(0, …). The date is parsed as dd.MM.yyyy
    // after trimming, and an unparseable text gives an invalid QDate.
    const auto set = [&](const QString& value) {
        if (field == QLatin1String("ZDADSOY"))
            logic.header().zdadsoy = value;
        else if (field == QLatin1String("ZDGOR"))
            logic.header().zdgor = value;
        else if (field == QLatin1String("ZACIK") && vehicle)
            logic.vehicleLine().zacik = value.left(100); // as the window cuts it
        else if (field == QLatin1String("ZACIK"))
            logic.setCondition(0, value);
        else
            logic.header().zdtar = QDate::fromString(value.trimmed(), QStringLiteral("dd.MM.yyyy"));
    };
    set(text);
    f.ws->messages.clear();
    // Every question save asks is answered Yes.
    f.ws->messages.answers = {Messages::Answer::Yes};
    if (logic.save()) {
        QVERIFY2(f.ws->messages.shown.isEmpty(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
        const int kayno = logic.header().kayno;
        if (field == QLatin1String("ZDTAR")) {
            const QDate typed = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
            // A saved release must hold the parsed date, so a text that parses to no valid date
            // must be refused.
            QVERIFY2(typed.isValid(), "a release without a date was taken");
            QCOMPARE(scalar(check, "SELECT ZDTAR FROM ZIMMET WHERE KAYNO = ?", {kayno}).toDate(), typed);
        } else {
            const QString sql = field == QLatin1String("ZACIK")
                                    ? QStringLiteral("SELECT ZACIK FROM ZIMHAR WHERE KAYNO = ?")
                                    : QStringLiteral("SELECT %1 FROM ZIMMET WHERE KAYNO = ?").arg(field);
            // The condition is expected cut to 100 characters for both kinds, and the other fields
            // whole.
            const QString typed = field == QLatin1String("ZACIK") ? text.left(100) : text;
            QCOMPARE(scalar(check, sql, {kayno}).toString().trimmed(), typed.trimmed());
        }
        return;
    }
    QCOMPARE(f.ws->messages.shown.size(), 1);
    QVERIFY2(HostileInput::isClear(f.ws->messages.last()), qPrintable(f.ws->messages.last()));
    if (field == QLatin1String("ZDTAR"))
        QCOMPARE(f.ws->messages.last(), CustodyReleaseLogic::invalidDateMessage);
    // Seen from the second connection, a refused release changed no status, name, registry or
    // condition.
    QCOMPARE(state(), before);
    // Corrected, the release goes through.
    set(field == QLatin1String("ZDTAR") ? QStringLiteral("15.06.2026") : QStringLiteral("DÜZELTİLDİ"));
    f.ws->messages.clear();
    f.ws->messages.answers = {Messages::Answer::Yes};
    QVERIFY2(logic.save(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
    QVERIFY(state() != before);
}

QTEST_GUILESS_MAIN(TestCustodyInput)
#include "tst_custodyinput.moc"
