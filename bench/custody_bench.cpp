// The custody list of the year and the durable picker's availability on the large dataset, each
// beside one set-based statement; the custody save's availability check of 20 lines.
#include "benchmark.h"
#include "custody/custodylistlogic.h"
#include "custody/custodystore.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "reports/stockstatuslogic.h"
#include "workstation.h"

#include <QCoreApplication>
#include <memory>
#include <stdexcept>

namespace {

// Every assignment with its line count and first vehicle line, grouped once.
const char* const kListReference = R"(
    SELECT Z.KAYNO, Z.FISNO, Z.TARIH, B.BIRIM, D.BIRDET, COUNT(H.HARNO),
           MIN(IIF(H.HESKOD STARTING WITH '253' OR H.HESKOD STARTING WITH '254', H.HARNO, NULL))
    FROM ZIMMET Z
    LEFT JOIN ZIMHAR H ON H.KAYNO = Z.KAYNO
    LEFT JOIN BIRIM B ON B.BKOD = Z.BKOD
    LEFT JOIN BIRDET D ON D.BDKOD = Z.BDKOD
    WHERE Z.DUR = 'Z'
    GROUP BY Z.KAYNO, Z.FISNO, Z.TARIH, B.BIRIM, D.BIRDET
    ORDER BY Z.FISNO)";

// What each fixture lot of a unit has left for custody: entered less written off or transferred
// less in custody.
const char* const kAvailableReference = R"(
    SELECT H.HESKOD, H.SICIL,
           SUM(IIF(T.TUR IN ('G', 'D'), H.MIKTAR, 0)) - SUM(IIF(T.TUR IN ('K', 'B'), H.MIKTAR, 0))
             - COALESCE((SELECT SUM(Z.MIKTAR) FROM ZIMHAR Z WHERE Z.SICIL = H.SICIL AND Z.HESKOD = H.HESKOD), 0)
    FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.BKOD = ? AND H.SICIL > 0 AND T.TUR IN ('G', 'D', 'K', 'B')
      AND (H.HESKOD STARTING WITH '255'
           OR (H.HESKOD STARTING WITH '253' AND H.HESKOD NOT STARTING WITH '253.02.04'))
    GROUP BY H.HESKOD, H.SICIL)";

// The unit with the most slip lines whose code starts with '255' and that carry a SICIL above 0;
// the picker and save scenarios both work on it. On a tie in the count, FIRST 1 takes whichever
// row the grouping returns first.
const char* const kBusiestUnit = R"(
    SELECT FIRST 1 T.BKOD FROM TISLEM T JOIN TASHAR H ON H.KAYNO = T.KAYNO
    WHERE H.HESKOD STARTING WITH '255' AND H.SICIL > 0
    GROUP BY T.BKOD ORDER BY COUNT(*) DESC)";

// 20 fixture lots of the unit with something left.
const char* const kFreeLots = R"(
    SELECT FIRST 20 H.HESKOD, H.SICIL FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.BKOD = ? AND T.TUR = 'G' AND H.HESKOD STARTING WITH '255' AND H.SICIL > 0
      AND NOT EXISTS (SELECT 1 FROM ZIMHAR Z WHERE Z.SICIL = H.SICIL)
      AND NOT EXISTS (SELECT 1 FROM TASHAR X JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
                      WHERE X.SICIL = H.SICIL AND XT.TUR IN ('K', 'B'))
    ORDER BY H.SICIL)";

// Every run adds what it read here, and because the variable is volatile those writes cannot be
// dropped, so no fetch or result can be skipped.
volatile double g_sink = 0;

using Bench::Workstation;
using Bench::workstation;

// Runs kBusiestUnit again on every call, so its cost is inside both the picker's run and its
// reference. The result is trimmed so that trailing blanks do not reach the bound parameter.
QString busiestUnit(QSqlDatabase db)
{
    return Query::scalar(db, QString::fromUtf8(kBusiestUnit)).toString().trimmed();
}

// Fetches every row of one statement and throws on failure, which the harness prints as a failed
// scenario. The +1 makes each row change the sink even when its first column is null or zero.
void readAll(QSqlDatabase db, const char* sql, const QVariantList& values = {})
{
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql), values))
        throw std::runtime_error(q.error().text().toStdString());
    while (q.next())
        g_sink = g_sink + q.value(0).toDouble() + 1;
}

// Times one refresh of the list logic, and the row count goes to the sink so that the result is
// used.
[[maybe_unused]] const int list = Bench::add({QStringLiteral("custody list: every assignment, calculated columns"),
                                              [](Bench::Context& c) {
                                                  CustodyListLogic logic(workstation(c).session);
                                                  // Set to 0 before the refresh; the reference this is
                                                  // timed against reads every assignment with no year
                                                  // condition.
                                                  logic.filter().year = 0;
                                                  if (DbError e = logic.refresh())
                                                      throw std::runtime_error(e.text().toStdString());
                                                  g_sink = g_sink + logic.rows().size();
                                              },
                                              [](Bench::Context& c) { readAll(c.db, kListReference); }});

// Reads the same list through rowsPerRow, with 3 repeats instead of the default 5.
[[maybe_unused]] const int listPlain =
    Bench::add({QStringLiteral("custody list: calculated columns per document (plain definition)"),
                [](Bench::Context& c) {
                    CustodyListLogic logic(workstation(c).session);
                    logic.filter().year = 0;
                    QList<CustodyListRow> rows;
                    if (DbError e = logic.rowsPerRow(&rows))
                        throw std::runtime_error(e.text().toStdString());
                    g_sink = g_sink + rows.size();
                },
                [](Bench::Context& c) { readAll(c.db, kListReference); }, 3});

[[maybe_unused]] const int picker =
    Bench::add({QStringLiteral("durable picker: availability of the busiest unit"),
                [](Bench::Context& c) {
                    Workstation& ws = workstation(c);
                    StockStatusLogic logic(ws.session);
                    // The busiest unit is looked up inside the timed run, as it is in the
                    // reference, so both sides carry that cost.
                    if (DbError e = logic.open(2, busiestUnit(ws.dm.mainConnection())))
                        throw std::runtime_error(e.text().toStdString());
                    if (DbError e = logic.refresh())
                        throw std::runtime_error(e.text().toStdString());
                    g_sink = g_sink + logic.lots().size();
                },
                [](Bench::Context& c) { readAll(c.db, kAvailableReference, {busiestUnit(c.db)}); }});

// Builds a new document for the busiest unit with up to 20 lots that have no custody line and no
// 'K' or 'B' line, one unit each, and saves it. The timing covers the save's own check of these
// lines together with the lookups and the document setup.
[[maybe_unused]] const int save =
    Bench::add({QStringLiteral("custody save: 20 lines checked again"),
                [](Bench::Context& c) {
                    Workstation& ws = workstation(c);
                    QSqlDatabase db = ws.dm.mainConnection();
                    const QString unit = busiestUnit(db);
                    CustodyStore store(ws.session);
                    CustodyDocument d;
                    if (DbError e = store.prepareNew(QStringLiteral("D"), &d))
                        throw std::runtime_error(e.text().toStdString());
                    d.header.bkod = unit;
                    Query q(db);
                    // FIRST 20 ordered by SICIL gives the same lots on every repeat; if the unit
                    // has fewer free lots, the document is shorter.
                    q.exec(QString::fromUtf8(kFreeLots), {unit});
                    while (q.next()) {
                        CustodyLine l;
                        l.heskod = q.text(0).trimmed();
                        l.sicil = q.value(1).toLongLong();
                        // One unit per line, the smallest whole quantity.
                        l.miktar = Currency::fromInt(1);
                        d.lines << l;
                    }
                    const CustodyStore::Outcome o = store.save(d, true, false, false);
                    // Either a refusal or a database error throws with both texts joined, so the
                    // harness reports this scenario as failed and goes on with the next.
                    if (!o.done)
                        throw std::runtime_error((o.refusal + o.error.text()).toStdString());
                    g_sink = g_sink + d.lines.size();
                    // Rolled back after every save, so the next repeat's kFreeLots query, which
                    // skips lots already in ZIMHAR, can pick the same 20 lots again.
                    ws.dm.rollback();
                },
                [](Bench::Context& c) { readAll(c.db, kAvailableReference, {busiestUnit(c.db)}); }});

} // namespace
