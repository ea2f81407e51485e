// The registry list unfiltered on the large dataset with its remaining quantities, and the
// unused-number walk, each beside one set-based statement giving the same figures.
#include "benchmark.h"
#include "custody/registrylines.h"
#include "custody/unusedregistrynumbers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace {

// Every numbered durable line with what is left of an entry line in its unit: its quantity less
// what the unit's write-offs and transfers took under code and number, the sum looked up per line
// through the registry index, in the same statement (a lot of one entry line, as nearly all are).
const char* const kListReference = R"(
    SELECT TH.KAYNO, TH.HARNO, TH.HESKOD, H.ACIK, TH.SICIL, TH.OLCU, TH.BFIYAT, B.BIRIM, A.AMBAR, T.FISNO,
           IIF(T.TUR = 'G' OR T.TUR = 'D', CAST(TH.MIKTAR AS NUMERIC(18,4)) - COALESCE((
               SELECT SUM(CAST(X.MIKTAR AS NUMERIC(18,4))) FROM TASHAR X JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
               WHERE (XT.TUR = 'K' OR XT.TUR = 'B') AND XT.BKOD = T.BKOD AND X.HESKOD = TH.HESKOD
                 AND X.SICIL = TH.SICIL), 0), 0) MEVMIK
    FROM TASHAR TH
    LEFT JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    LEFT JOIN HPLAN H ON H.HKOD = TH.HESKOD
    LEFT JOIN BIRIM B ON B.BKOD = T.BKOD
    LEFT JOIN AMBAR A ON A.AKOD = T.AKOD
    WHERE TH.SICIL > 0 AND TH.HESKOD NOT STARTING WITH '150'
    ORDER BY TH.HESKOD, TH.KAYNO, TH.HARNO)";

// The gaps between consecutive numbers in use.
const char* const kGapsReference = R"(
    SELECT PREV + 1, SICIL - 1 FROM (
        SELECT SICIL, COALESCE(LAG(SICIL) OVER (ORDER BY SICIL), 0) PREV
        FROM (SELECT DISTINCT SICIL FROM TASHAR WHERE SICIL > 0))
    WHERE SICIL > PREV + 1)";

volatile long long g_sink = 0;

void readAll(QSqlDatabase db, const char* sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromUtf8(sql)))
        throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next())
        g_sink += q.value(0).toLongLong();
}

[[maybe_unused]] const int list = Bench::add({QStringLiteral("registry list, unfiltered, remaining quantities"),
                                              [](Bench::Context& c) {
                                                  QList<RegistryRow> rows;
                                                  if (DbError e = RegistryLines::read(c.db, {}, &rows))
                                                      throw std::runtime_error(e.text().toStdString());
                                                  g_sink += rows.size();
                                              },
                                              [](Bench::Context& c) { readAll(c.db, kListReference); }});

[[maybe_unused]] const int unused = Bench::add({QStringLiteral("registry unused numbers"),
                                                [](Bench::Context& c) {
                                                    QList<int> numbers;
                                                    if (DbError e = UnusedRegistryNumbers::read(c.db, &numbers))
                                                        throw std::runtime_error(e.text().toStdString());
                                                    g_sink += numbers.size();
                                                },
                                                [](Bench::Context& c) { readAll(c.db, kGapsReference); }});

} // namespace
