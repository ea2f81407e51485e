// The movement windows and the exit report on the large dataset, each beside one statement
// reading the same lines: the stock list's code movements and the stock status list's movement
// list for the busiest consumable, the exit report for the whole year.
#include "benchmark.h"
#include "reports/consumablesexitreportlogic.h"
#include "reports/itemmovementlistlogic.h"
#include "reports/stockmovementslogic.h"
#include "workstation.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <stdexcept>

namespace {

// The consumable code with the most slip lines.
const char* const kBusiestConsumable = R"(
    SELECT FIRST 1 TH.HESKOD FROM TASHAR TH WHERE TH.HESKOD STARTING WITH '150'
    GROUP BY TH.HESKOD ORDER BY COUNT(*) DESC, TH.HESKOD)";

// The lines of a code with their slips, read once.
const char* const kCodeLines = R"(
    SELECT T.TUR, T.BKOD, T.FISNO, T.TARIH, TH.MIKTAR, TH.BFIYAT
    FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
    WHERE TH.HESKOD STARTING WITH ?)";

// The year's exit lines summed in one statement.
const char* const kExitSums = R"(
    SELECT SUM(CAST(TH.MIKTAR * TH.BFIYAT AS NUMERIC(18,4))), SUM(CAST(TH.KDV AS NUMERIC(18,4)))
    FROM TISLEM T JOIN TASHAR TH ON TH.KAYNO = T.KAYNO WHERE T.TUR = 'Ç')";

// Every second-level plan code joined to the exit lines whose code starts with it.
const char* const kPlanJoin = R"(
    SELECT H.HKOD, H.ACIK, SUM(CAST(TH.MIKTAR * TH.BFIYAT AS NUMERIC(18,4))), SUM(CAST(TH.KDV AS NUMERIC(18,4)))
    FROM HPLAN H
    JOIN TASHAR TH ON TH.HESKOD STARTING WITH H.HKOD
    JOIN TISLEM T ON T.KAYNO = TH.KAYNO
    WHERE T.TUR = 'Ç' AND H.HKOD LIKE '___.__.__'
    GROUP BY H.HKOD, H.ACIK ORDER BY H.HKOD)";

void readAll(QSqlDatabase db, const QString& sql, const QVariantList& values = {})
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

QString busiestConsumable(QSqlDatabase db)
{
    static QString code;
    if (code.isEmpty()) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromUtf8(kBusiestConsumable)) || !q.next())
            throw std::runtime_error("no consumable in the dataset");
        code = q.value(0).toString();
    }
    return code;
}

void check(const DbError& e)
{
    if (e)
        throw std::runtime_error(e.text().toStdString());
}

const int registered = Bench::add({
    "consumables movements (stock list drill-down), busiest consumable",
    [](Bench::Context& c) {
        Bench::Workstation& ws = Bench::workstation(c);
        StockMovementsLogic logic(ws.session);
        logic.setItem(busiestConsumable(c.db), QStringLiteral("X"));
        check(logic.open());
    },
    [](Bench::Context& c) { readAll(c.db, QString::fromUtf8(kCodeLines), {busiestConsumable(c.db)}); },
});

const int registeredLines = Bench::add({
    "consumables movements (stock list drill-down), busiest consumable, lists only",
    [](Bench::Context& c) {
        Bench::Workstation& ws = Bench::workstation(c);
        static StockMovementsLogic logic(ws.session); // the selectors read once, as by the open window
        static const bool opened = [&] {
            logic.setItem(busiestConsumable(c.db), QStringLiteral("X"));
            return !logic.open();
        }();
        if (!opened)
            throw std::runtime_error("could not open");
        check(logic.refresh());
    },
    [](Bench::Context& c) { readAll(c.db, QString::fromUtf8(kCodeLines), {busiestConsumable(c.db)}); },
});

const int registeredList = Bench::add({
    "item movement list (stock status drill-down), busiest consumable lot",
    [](Bench::Context& c) {
        Bench::Workstation& ws = Bench::workstation(c);
        ItemMovementListLogic logic(ws.dm.mainConnection());
        logic.setLot(busiestConsumable(c.db), QStringLiteral("X"), Currency(), Currency(), 0);
        check(logic.refresh());
    },
    [](Bench::Context& c) { readAll(c.db, QString::fromUtf8(kCodeLines), {busiestConsumable(c.db)}); },
});

const int registeredReport = Bench::add({
    "consumables exit report, whole year",
    [](Bench::Context& c) {
        Bench::Workstation& ws = Bench::workstation(c);
        ConsumablesExitReportLogic logic(ws.session);
        check(logic.open());
    },
    [](Bench::Context& c) { readAll(c.db, QString::fromUtf8(kExitSums)); },
});

const int registeredJoin = Bench::add({
    "consumables exit report as a plan-code join (for comparison)",
    [](Bench::Context& c) { readAll(c.db, QString::fromUtf8(kPlanJoin)); },
    {},
    1,
});

} // namespace
