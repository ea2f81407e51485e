// Stock picker and stock list on the large dataset, each beside one grouped statement over the
// same rows (quantities summed as NUMERIC(18,4), as the program sums them).
#include "benchmark.h"
#include "reports/stockfigures.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace {

// Consumable lots: entries and exits of the same keys in one grouped statement.
const char* const kConsumableReference = R"(
    SELECT BKOD, HESKOD, OLCU, BFIYAT, KDVOR, SUM(GMIK), SUM(CMIK) FROM (
        SELECT T.BKOD, TH.HESKOD, TH.OLCU, TH.BFIYAT, TH.KDVOR, CAST(TH.MIKTAR AS NUMERIC(18,4)) GMIK, 0 CMIK
        FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
        WHERE T.TUR = 'G' AND TH.MIKTAR > 0 AND TH.HESKOD STARTING WITH '150' %1
        UNION ALL
        SELECT T.BKOD, TH.HESKOD, TH.OLCU, TH.BFIYAT, TH.KDVOR, 0, CAST(TH.MIKTAR AS NUMERIC(18,4))
        FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
        WHERE T.TUR = 'Ç' AND TH.HESKOD STARTING WITH '150' %1)
    GROUP BY 1, 2, 3, 4, 5)";

// Durable lots: entries, write-offs and transfers and custody per registry number.
const char* const kDurableReference = R"(
    SELECT HESKOD, SICIL, SUM(GMIK), SUM(CMIK), SUM(ZMIK) FROM (
        SELECT TH.HESKOD, TH.SICIL, CAST(TH.MIKTAR AS NUMERIC(18,4)) GMIK, 0 CMIK, 0 ZMIK
        FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
        WHERE TH.SICIL > 0 AND (T.TUR = 'G' OR T.TUR = 'D') AND TH.HESKOD NOT STARTING WITH '150' %1
        UNION ALL
        SELECT TH.HESKOD, TH.SICIL, 0, CAST(TH.MIKTAR AS NUMERIC(18,4)), 0
        FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
        WHERE TH.SICIL > 0 AND (T.TUR = 'K' OR T.TUR = 'B') %1
        UNION ALL
        SELECT HESKOD, SICIL, 0, 0, CAST(MIKTAR AS NUMERIC(18,4)) FROM ZIMHAR WHERE SICIL > 0)
    GROUP BY 1, 2)";

// Stock list rows at a level: entries, exits and custody by row code in one grouped statement.
const char* const kStockListReference = R"(
    SELECT R.BKOD, R.HKOD, SUM(GMIK), SUM(CMIK), SUM(ZMIK) FROM (
        SELECT T.BKOD, %1 HKOD, CAST(TH.MIKTAR AS NUMERIC(18,4)) GMIK, 0 CMIK, 0 ZMIK
        FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
        WHERE T.TUR = 'G' OR T.TUR = 'D'
        UNION ALL
        SELECT T.BKOD, %1, 0, CAST(TH.MIKTAR AS NUMERIC(18,4)), 0
        FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
        WHERE T.TUR = 'Ç' OR ((T.TUR = 'K' OR T.TUR = 'B') AND TH.ESICIL <> 0)
        UNION ALL
        SELECT Z.BKOD, %2, 0, 0, CAST(H.MIKTAR AS NUMERIC(18,4))
        FROM ZIMHAR H JOIN ZIMMET Z ON Z.KAYNO = H.KAYNO
        WHERE Z.DUR = 'Z' AND H.SICIL <> 0) R
    JOIN HPLAN P ON P.HKOD = R.HKOD
    GROUP BY 1, 2)";

// Picks the lowest BKOD in BIRIM and throws if the statement fails or the table is empty. It is
// called inside each timed run, so its query is part of every one-unit timing.
QString firstUnit(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT FIRST 1 BKOD FROM BIRIM ORDER BY BKOD")) || !q.next())
        throw std::runtime_error("no unit in the dataset");
    return q.value(0).toString();
}

// Values are bound by position, in order, so the list must have one entry per "?" in the
// statement. Rows are fetched but not read, so the timing covers execution and fetching.
void readAll(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next()) {
    }
}

qsizetype g_lotsNarrowed = 0; // keeps the narrowing from being optimised away

// The lots are read and dropped. A DbError is turned into an exception so the harness sees the
// failure. With perRow set, lotsPerRow is used instead of lots.
void lots(Bench::Context& c, StockKind kind, bool oneUnit, bool perRow = false)
{
    LotQuery q;
    q.kind = kind;
    q.unitCode = oneUnit ? firstUnit(c.db) : QString();
    QList<StockLot> result;
    const StockFigures figures(c.db);
    if (DbError e = perRow ? figures.lotsPerRow(q, &result) : figures.lots(q, &result))
        throw std::runtime_error(e.text().toStdString());
}

// The condition goes into each %1 of the reference statement. Both the consumable and durable
// statements have %1 in exactly two branches (the durable ZIMHAR branch has none), so a single
// unit is bound twice. Any kind other than Consumables, including Fixtures and Vehicles, is
// checked against the durable statement.
void lotReference(Bench::Context& c, StockKind kind, bool oneUnit)
{
    const QString unit = oneUnit ? firstUnit(c.db) : QString();
    const QString condition = oneUnit ? QStringLiteral("AND T.BKOD = ?") : QString();
    if (kind == StockKind::Consumables)
        readAll(c.db, QString::fromUtf8(kConsumableReference).arg(condition),
                oneUnit ? QVariantList{unit, unit} : QVariantList{});
    else
        readAll(c.db, QString::fromUtf8(kDurableReference).arg(condition),
                oneUnit ? QVariantList{unit, unit} : QVariantList{});
}

// Maps the picker's mode number, used only in the scenario name, to the kind read; modes 4 and 5
// time the same work under two names.
const struct {
    int mode;
    StockKind kind;
} kModes[] = {{1, StockKind::Consumables},
              {2, StockKind::Fixtures},
              {3, StockKind::Vehicles},
              {4, StockKind::Durables},
              {5, StockKind::Durables}}; // a search from the registry list keeps the durable kind

// Registers ten scenarios (five modes, each for one unit and for all units) plus two more. It
// returns 0 only so that a namespace-scope constant can run it during static initialisation.
int registerPicker()
{
    for (const auto& m : kModes) {
        for (bool oneUnit : {true, false}) {
            const StockKind kind = m.kind;
            Bench::add({QStringLiteral("stock picker mode %1, %2").arg(m.mode).arg(oneUnit ? "one unit" : "TÜMÜ"),
                        [kind, oneUnit](Bench::Context& c) { lots(c, kind, oneUnit); },
                        [kind, oneUnit](Bench::Context& c) { lotReference(c, kind, oneUnit); }});
        }
    }
    // Typing into the "TÜMÜ" picker's name box: the lots read once are narrowed in memory at each
    // key; the reference is the lot statement the key used to run.
    Bench::add({QStringLiteral("stock picker mode 1, TÜMÜ, one keystroke in Hesap Adı"),
                [](Bench::Context& c) {
                    // Static, so the database read happens on the first run only. Later runs time
                    // the five in-memory narrowings alone, one per typed prefix from "K" to
                    // "KALEM".
                    static QList<StockLot> read;
                    if (read.isEmpty()) {
                        LotQuery q;
                        q.kind = StockKind::Consumables;
                        if (DbError e = StockFigures(c.db).lots(q, &read))
                            throw std::runtime_error(e.text().toStdString());
                    }
                    LotQuery typed;
                    typed.kind = StockKind::Consumables;
                    for (const char* part : {"K", "KA", "KAL", "KALE", "KALEM"}) {
                        typed.namePart = QString::fromUtf8(part);
                        g_lotsNarrowed += StockFigures::narrowLots(read, typed).size();
                    }
                },
                [](Bench::Context& c) {
                    // The reference repeats the full lot read five times, once per keystroke, to
                    // match the five narrowings. The trailing 3 here and the 1 below fill the
                    // fourth field, repeats, in the same order as the designated fields in
                    // report_bench.
                    for (int key = 0; key < 5; ++key)
                        lots(c, StockKind::Consumables, false);
                },
                3});
    // The plain definition, one statement per lot, for comparison.
    Bench::add({QStringLiteral("stock picker mode 1, TÜMÜ, one statement per lot"),
                [](Bench::Context& c) { lots(c, StockKind::Consumables, false, true); },
                [](Bench::Context& c) { lotReference(c, StockKind::Consumables, false); }, 1});
    return 0;
}

// Registers one scenario per level from 0 to Level5. The name is taken from names[level], so the
// array needs an entry for every level up to Level5.
int registerStockList()
{
    const char* names[] = {"Tümü", "Ana Hesap", "I. Düzey", "II. Düzey", "III. Düzey", "IV. Düzey", "V. Düzey"};
    for (int level = 0; level <= int(StockListQuery::Level::Level5); ++level) {
        Bench::add({QStringLiteral("stock list, level %1").arg(QString::fromUtf8(names[level])),
                    [level](Bench::Context& c) {
                        StockListQuery q;
                        q.level = StockListQuery::Level(level);
                        QList<StockRow> rows;
                        if (DbError e = StockFigures(c.db).stockRows(q, &rows))
                            throw std::runtime_error(e.text().toStdString());
                    },
                    [level](Bench::Context& c) {
                        // When the level takes sub-codes, rows are grouped by the first n
                        // characters of the code, for example SUBSTRING(TH.HESKOD FROM 1 FOR 3)
                        // when n is 3; otherwise by the full code. The custody branch gets the
                        // same cut on H.HESKOD. The join to HPLAN then keeps only cut codes that
                        // exist in the plan.
                        const int n = StockListQuery::levelLength(StockListQuery::Level(level));
                        const bool prefix = StockListQuery::levelTakesSubCodes(StockListQuery::Level(level));
                        const QString line = prefix ? QStringLiteral("SUBSTRING(TH.HESKOD FROM 1 FOR %1)").arg(n)
                                                    : QStringLiteral("TH.HESKOD");
                        const QString custody = prefix ? QStringLiteral("SUBSTRING(H.HESKOD FROM 1 FOR %1)").arg(n)
                                                       : QStringLiteral("H.HESKOD");
                        readAll(c.db, QString::fromUtf8(kStockListReference).arg(line, custody), {});
                    }});
    }
    return 0;
}

// Both registrations run during static initialisation of this file, picker scenarios first.
const int pickerRegistered = registerPicker();
const int stockListRegistered = registerStockList();

} // namespace
