// The account statements (Ö.13, whole institution) and the final account summary (Ö.17, every
// level) on the large dataset, beside one grouped statement over the same lines: the year's
// entry, carried-over and exit sums per code prefix of the level and measure, without the plan
// and its names ("Tümü": per line code).
#include "benchmark.h"
#include "reports/statementfigures.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

const char* const kReference = R"(
    SELECT %1, TH.OLCU,
           SUM(IIF(T.TUR = 'G' OR T.TUR = 'D', TH.MIKTAR * TH.BFIYAT, 0)),
           SUM(IIF(T.TUR = 'D' OR (T.TUR = 'G' AND T.FISNO = 1), TH.MIKTAR * TH.BFIYAT, 0)),
           SUM(IIF(T.TUR = 'G' AND T.FISNO > 1, TH.MIKTAR * TH.BFIYAT, 0)),
           SUM(IIF(T.TUR = 'Ç' OR T.TUR = 'B' OR T.TUR = 'K', TH.MIKTAR * TH.BFIYAT, 0))
    FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO + 0 = T.KAYNO + 0
    WHERE T.TUR IN ('G', 'D', 'Ç', 'B', 'K')
    GROUP BY 1, 2)";

void figures(Bench::Context& c, StatementQuery::Form form, StatementQuery::Level level)
{
    StatementQuery q;
    q.form = form;
    q.level = level;
    QList<StatementRow> rows;
    if (DbError e = StatementFigures(c.db).rows(q, &rows))
        throw std::runtime_error(e.text().toStdString());
    if (rows.isEmpty())
        throw std::runtime_error("no rows");
}

void reference(Bench::Context& c, StatementQuery::Level level)
{
    const int n = StatementQuery::levelLength(level);
    const QString prefix =
        n > 0 ? QStringLiteral("SUBSTRING(TH.HESKOD FROM 1 FOR %1)").arg(n) : QStringLiteral("TH.HESKOD");
    QSqlQuery r(c.db);
    r.setForwardOnly(true);
    if (!r.exec(QString::fromUtf8(kReference).arg(prefix)))
        throw std::runtime_error(r.lastError().text().toStdString());
    while (r.next()) {
    }
}

int registerStatements()
{
    using Level = StatementQuery::Level;
    using Form = StatementQuery::Form;
    Bench::add({QStringLiteral("statements Ö.13, TÜMÜ"),
                [](Bench::Context& c) { figures(c, Form::Statements, Level::Level2); },
                [](Bench::Context& c) { reference(c, Level::Level2); }});
    const QList<std::pair<Level, const char*>> levels{{Level::All, "Tümü"},  {Level::Level1, "I"},
                                                      {Level::Level2, "II"}, {Level::Level3, "III"},
                                                      {Level::Level4, "IV"}, {Level::Level5, "V"}};
    for (const auto& [level, name] : levels)
        Bench::add({QStringLiteral("statements Ö.17, level %1").arg(QString::fromUtf8(name)),
                    [level](Bench::Context& c) { figures(c, Form::Summary, level); },
                    [level](Bench::Context& c) { reference(c, level); }});
    return 0;
}

const int statementsRegistered = registerStatements();

} // namespace
