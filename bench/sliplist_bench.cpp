// The slip list over the large year, and the stock check of a 50-line exit slip, each beside one
// plain statement reading the same rows.
#include "benchmark.h"
#include "workstation.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "slips/exitsliplogic.h"
#include "slips/sliplistlogic.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The year is bound as the single parameter. Slips of type D are left out, and the reference reads
// column 5, TUTAR, into the sink.
const char* const kPlainList = R"(
    SELECT T.KAYNO, T.FISNO, T.TARIH, T.TUR, T.CESKOD, T.TUTAR, T.ILGNO, T.BELTAR, T.BELSAY, T.GBKOD
    FROM TISLEM T WHERE T.TUR <> 'D' AND EXTRACT(YEAR FROM TARIH) = ? ORDER BY FISNO)";

// Fifty consumable lots that have stock, and one grouped statement over the same lots.
const char* const kLots = R"(
    SELECT FIRST 50 H.HESKOD, H.BFIYAT FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND H.HESKOD STARTING WITH '150' GROUP BY H.HESKOD, H.BFIYAT)";
// Entries add and exits subtract, giving the net stock per code and price. This covers every
// consumable lot, not only the fifty the checked slip holds.
const char* const kLotStock = R"(
    SELECT H.HESKOD, H.BFIYAT, SUM(IIF(T.TUR = 'G', 1, -1) * CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR IN ('G', 'Ç') AND H.HESKOD STARTING WITH '150'
    GROUP BY H.HESKOD, H.BFIYAT)";

// Updated as g_sink = g_sink + x, because compound assignment to a volatile object is deprecated
// in C++20.
volatile double g_sink = 0;

using Bench::Workstation;
using Bench::workstation;

[[maybe_unused]] const int listYear = Bench::add({QStringLiteral("slip list: whole year"),
                                                  [](Bench::Context& c) {
                                                      SlipListLogic list(workstation(c).session);
                                                      // Month 0 is the setting the scenario name describes
                                                      // as the whole year.
                                                      list.month = 0;
                                                      list.refresh();
                                                      g_sink = g_sink + list.rows().size();
                                                  },
                                                  [](Bench::Context& c) {
                                                      Query q(c.db);
                                                      q.exec(QString::fromUtf8(kPlainList), {c.year});
                                                      while (q.next())
                                                          g_sink = g_sink + q.value(5).toDouble();
                                                  }});

// Runs on the shared workstation's own connection, so the fifty lots it reads come from the
// dataset as generated, not from the harness's transaction.
[[maybe_unused]] const int exitCheck = Bench::add({QStringLiteral("exit slip: stock check of 50 lines"),
                                                   [](Bench::Context& c) {
                                                       Workstation& ws = workstation(c);
                                                       ExitSlipLogic exit(ws.session);
                                                       exit.store().openNew();
                                                       Query q(ws.dm.mainConnection());
                                                       q.exec(QString::fromUtf8(kLots));
                                                       while (q.next()) {
                                                           // Each lot becomes one line with quantity 1, so the
                                                           // check has to confirm that at least one unit is
                                                           // left of every lot.
                                                           const int row = exit.store().appendLine();
                                                           SlipLine& line = exit.lines()[row];
                                                           line.heskod = q.text(0);
                                                           line.bfiyat = Currency::fromVariant(q.value(1));
                                                           line.miktar = Currency::fromInt(1);
                                                       }
                                                       g_sink = g_sink + exit.quantityCheck().size();
                                                       // The rollback discards whatever the new slip and
                                                       // its lines started on the workstation's connection,
                                                       // so the next run and other scenarios using the
                                                       // workstation begin from the same state.
                                                       ws.dm.rollback();
                                                   },
                                                   [](Bench::Context& c) {
                                                       Query q(c.db);
                                                       q.exec(QString::fromUtf8(kLotStock));
                                                       while (q.next())
                                                           g_sink = g_sink + q.value(2).toDouble();
                                                   }});

} // namespace
