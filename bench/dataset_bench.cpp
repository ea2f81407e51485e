// The dataset itself: building the large set from scratch, and the yardstick of every
// aggregate scenario — one pass over all slip lines joined to their headers.
#include "benchmark.h"

#include "data/databasecreator.h"
#include "data/datasetgenerator.h"
#include "platform/db/currency.h"
#include "platform/db/dblocation.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Per unit and item code it computes quantities in for 'G' and 'D', out for 'Ç' and down for 'K'
// and 'B', plus a signed amount that counts 'G' and 'D' as plus and every other kind as minus. For
// example, a 'G' line of 2 at 10 adds 20 and a 'Ç' line of 1 at 10 takes off 10, which gives 10.
// The casts to NUMERIC(18,4) keep the sums in fixed point.
const char* const kAggregate = R"(
    SELECT T.BKOD, H.HESKOD,
           SUM(IIF(T.TUR IN ('G', 'D'), CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) GIREN,
           SUM(IIF(T.TUR = 'Ç', CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) CIKAN,
           SUM(IIF(T.TUR IN ('K', 'B'), CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) DUSEN,
           SUM(IIF(T.TUR IN ('G', 'D'), 1, -1) * CAST(H.MIKTAR * H.BFIYAT AS NUMERIC(18,4))) TUTAR
    FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    GROUP BY T.BKOD, H.HESKOD)";

// Results go here so that no fetch can be skipped.
volatile double g_sink = 0;

Currency amount(const QVariant& value)
{
    return Currency::fromVariant(value);
}

// Times building a new database file and filling it with the generator, once and without the
// cached dataset. Failures only log a warning and return, so the line still shows a time.
[[maybe_unused]] const int createLarge =
    Bench::add({QStringLiteral("create large dataset (new file, generator)"),
                [](Bench::Context& c) {
                    const QString folder = QDir(c.scratchDir).filePath(QStringLiteral("create-large"));
                    // The folder is cleared first so that nothing from before gets in the way of
                    // the new file, and it is cleared again at the end.
                    QDir(folder).removeRecursively();
                    QDir().mkpath(folder);
                    DatabaseCreator::Options o;
                    o.year = QString::number(c.year);
                    o.folder = folder;
                    DbLocation location;
                    if (DbError e = DatabaseCreator::create(o, &location)) {
                        qWarning("create large dataset: %s", qPrintable(e.text()));
                        return;
                    }
                    const QString name = QStringLiteral("zentaro-bench-create");
                    {
                        // The block ends db before closeConnection, so no handle to the named
                        // connection is still alive when it is closed.
                        DbError e;
                        QSqlDatabase db = openConnection(location, name, &e);
                        DatasetGenerator::Options g;
                        g.size = DatasetGenerator::Size::Large;
                        g.year = c.year;
                        if (!e)
                            e = DatasetGenerator::generate(db, g);
                        if (e)
                            qWarning("create large dataset: %s", qPrintable(e.text()));
                    }
                    closeConnection(name);
                    QDir(folder).removeRecursively();
                },
                {},
                1,
                false});

[[maybe_unused]] const int aggregate =
    Bench::add({QStringLiteral("aggregate: all lines per unit and item code"),
                [](Bench::Context& c) {
                    QSqlQuery q(c.db);
                    // Forward only, so rows already read need not be kept while the next ones are
                    // fetched.
                    q.setForwardOnly(true);
                    if (!q.exec(QString::fromUtf8(kAggregate)))
                        qWarning("aggregate: %s", qPrintable(q.lastError().text()));
                    Currency sum;
                    while (q.next())
                        sum += amount(q.value(2)) - amount(q.value(3)) + amount(q.value(5));
                    g_sink = sum.toDouble();
                },
                {},
                5,
                true});

} // namespace
