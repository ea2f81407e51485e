// Hostile input in the custody document's text fields, header and line: each value is stored as
// typed or refused with a clear message, and a refused save leaves no document behind.
#include "custody/custodydocumentlogic.h"
#include "custodyfixture.h"

namespace {

QList<std::pair<const char*, QString>> hostileTexts()
{
    return {
        {"turkish letters", QStringLiteral("ŞİĞÜÖÇıi şiğüöç")}, {"chinese", QStringLiteral("漢字")},
        {"emoji", QStringLiteral("HALI \U0001F9F6")},           {"quotes", QStringLiteral("O'NUN \"HALISI\"")},
        {"sql", QStringLiteral("'; DROP TABLE TISLEM; --")},    {"10 kB", QString(10240, QLatin1Char('A'))},
    };
}

bool isClear(const QString& message)
{
    static const QStringList raw = {QStringLiteral("SQLCODE"),       QStringLiteral("truncation"),
                                    QStringLiteral("transliterate"), QStringLiteral("Malformed"),
                                    QStringLiteral("INSERT"),        QStringLiteral("UPDATE"),
                                    QStringLiteral("arithmetic")};
    if (message.trimmed().isEmpty())
        return false;
    for (const QString& r : raw)
        if (message.contains(r, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

class TestCustodyInput : public QObject {
    Q_OBJECT

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }
    void texts_data();
    void texts();

private:
    CustodyFixture f;
};

void TestCustodyInput::texts_data()
{
    QTest::addColumn<QString>("column"); // ZIMMET column, or ZIMHAR.<column> for the line
    QTest::addColumn<QString>("text");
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
    const QHash<QString, QString*> fields = {
        {"TCKNO", &h.tckno},     {"VADSOY", &h.vadsoy},   {"VGOR", &h.vgor},
        {"ACIK", &h.acik},       {"TKADSOY", &h.tkadsoy}, {"TKGOR", &h.tkgor},
        {"ZDADSOY", &h.zdadsoy}, {"ZDGOR", &h.zdgor},     {"ZIMHAR.ACIK", &logic.lines()[row].acik}};
    *fields.value(column) = text;
    f.ws->messages.clear();
    const bool saved = logic.save();
    QVERIFY(!f.ws->dm.rollback());
    if (saved) {
        QVERIFY2(f.ws->messages.shown.isEmpty(), qPrintable(f.ws->messages.shown.join(QLatin1Char('|'))));
        const QString sql = column.startsWith(QLatin1String("ZIMHAR"))
                                ? QStringLiteral("SELECT ACIK FROM ZIMHAR")
                                : QStringLiteral("SELECT %1 FROM ZIMMET").arg(column);
        QCOMPARE(f.value(sql).toString().trimmed(), text.trimmed());
        return;
    }
    QCOMPARE(f.ws->messages.shown.size(), 1);
    QVERIFY2(isClear(f.ws->messages.last()), qPrintable(f.ws->messages.last()));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMMET")).toInt(), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ZIMHAR")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestCustodyInput)
#include "tst_custodyinput.moc"
