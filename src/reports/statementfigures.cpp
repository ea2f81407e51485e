#include "reports/statementfigures.h"

#include "platform/db/query.h"
#include "reports/lineaccess.h"
#include "reports/reportfilter.h"

#include <algorithm>
#include <array>

namespace {

// A line's quantity, amount, value increase and VAT, each cast to NUMERIC(18,4) before they are
// summed: exact sums of the four decimals Currency keeps, whatever order the lines come in.
const char* const kQuantity = "CAST(TH.MIKTAR AS NUMERIC(18,4))";
const char* const kAmount = "CAST(TH.MIKTAR * TH.BFIYAT AS NUMERIC(18,4))";
const char* const kIncrease = "CAST(TH.MIKTAR * TH.ARTIS AS NUMERIC(18,4))";
const char* const kVat = "CAST(TH.KDV AS NUMERIC(18,4))";

const char* const kMovedLines = "(T.TUR = 'G' OR T.TUR = 'D' OR T.TUR = 'Ç' OR T.TUR = 'B' OR T.TUR = 'K')";
const char* const kCarriedLines = "(T.TUR = 'D' OR (T.TUR = 'G' AND T.FISNO = 1))";

// Every figure of a row in one statement. The lines are read once and summed per line code,
// measure, slip type and the classes of slip number (1, above 1, other) and kind of transaction
// (8, 12, other, none) the figures tell apart: four sums over every line, not one per figure.
// The few groups are then added to the plan codes of the level they begin with, found through
// the plan's key (one lookup per possible code length: the level's one, or every one for
// "Tümü"), each into the figures its class belongs to. The outer joins keep that order: left
// to itself, the optimiser would start from the plan's codes of the level and read the groups
// for each of them.
const char* const kRows = R"(
    SELECT P.HKOD, P.ACIK, G.OLCU, %1
    FROM (SELECT TH.HESKOD, TH.OLCU, T.TUR,
                 IIF(T.FISNO = 1, 1, IIF(T.FISNO > 1, 2, 0)) FC,
                 IIF(T.CESKOD IS NULL, -1, IIF(T.CESKOD = 8 OR T.CESKOD = 12, T.CESKOD, 0)) KC,
                 SUM(%5) MIK, SUM(%6) TUT, SUM(%7) ART, SUM(%8) KDV, COUNT(*) SAY
          FROM TISLEM T
          JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
          %2
          GROUP BY 1, 2, 3, 4, 5) G
    LEFT JOIN (%3) L ON L.N <= CHAR_LENGTH(G.HESKOD)
    LEFT JOIN HPLAN P ON P.HKOD = SUBSTRING(G.HESKOD FROM 1 FOR L.N)
    WHERE P.HKOD IS NOT NULL %4
    GROUP BY P.HKOD, P.ACIK, G.OLCU
    HAVING SUM(IIF(%9, G.SAY, 0)) > 0
    ORDER BY P.HKOD, G.OLCU)";

// The plain definition: the rows with their totals, the plan joined to the lines by the code's
// beginning…
const char* const kRowsPlain = R"(
    SELECT H.HKOD, H.ACIK, TH.OLCU, SUM(%1), SUM(%2), SUM(%3)
    FROM HPLAN H
    JOIN TASHAR TH ON TH.HESKOD STARTING WITH H.HKOD
    JOIN TISLEM T ON T.KAYNO = TH.KAYNO)";
const char* const kRowsPlainGroup = R"(
    GROUP BY TH.OLCU, H.HKOD, H.ACIK ORDER BY H.HKOD, TH.OLCU)";
// …then one statement per figure of each row.
const char* const kRowFigure = R"(
    SELECT SUM(%1), SUM(%2), SUM(%3), SUM(%4)
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";

// The previous year's lines per line code and measure: carried over, entered, exited.
const char* const kPreviousYear = R"(
    SELECT TH.HESKOD, TH.OLCU,
           SUM(IIF(%1, %4, 0)), SUM(IIF(%1, %5, 0)), SUM(IIF(%1, %6, 0)),
           SUM(IIF(%2, %4, 0)), SUM(IIF(%2, %5, 0)), SUM(IIF(%2, %6, 0)),
           SUM(IIF(%3, %4, 0)), SUM(IIF(%3, %5, 0)), SUM(IIF(%3, %6, 0))
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
const char* const kPreviousYearGroup = R"(
    GROUP BY TH.HESKOD, TH.OLCU)";

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

QString entryLines(const StatementQuery& q)
{
    return q.withoutTransfers ? QStringLiteral("((T.TUR = 'G' OR T.TUR = 'D') AND T.CESKOD <> 8 AND T.CESKOD <> 12)")
                              : QStringLiteral("(T.TUR = 'G' OR T.TUR = 'D')");
}

QString enteredLines(const StatementQuery& q)
{
    return q.withoutTransfers ? QStringLiteral("(T.TUR = 'G' AND T.FISNO > 1 AND T.CESKOD <> 8)")
                              : QStringLiteral("(T.TUR = 'G' AND T.FISNO > 1)");
}

QString exitedLines(const StatementQuery& q)
{
    return q.withoutTransfers ? QStringLiteral("(T.TUR = 'Ç' OR T.TUR = 'K')")
                              : QStringLiteral("(T.TUR = 'Ç' OR T.TUR = 'B' OR T.TUR = 'K')");
}

QString levelPattern(int length)
{
    QString p;
    for (int i = 0; i < length; ++i)
        p += i >= 3 && i % 3 == 0 ? QLatin1Char('.') : QLatin1Char('_');
    return p;
}

// The selections on the lines, in the conventions' order: unit, warehouse, then the code.
ReportFilter lineFilter(const QString& fixed, const StatementQuery& q)
{
    ReportFilter f(fixed);
    f.addSelections(q.unitCode, q.warehouseCode, 0, {QStringLiteral("T.BKOD"), QStringLiteral("T.AKOD"), {}},
                    q.codePrefix.trimmed().isEmpty() ? QString() : QStringLiteral("TH.HESKOD STARTING WITH ?"),
                    q.codePrefix.trimmed().isEmpty() ? QVariantList() : QVariantList{q.codePrefix.trimmed()});
    return f;
}

// Measured on the large dataset: one unit's lines through its slips, an item's through the code
// index, otherwise every line in one read.
LineAccess accessOf(const StatementQuery& q)
{
    if (!q.unitCode.isEmpty())
        return LineAccess::FromSlips;
    if (!q.codePrefix.trimmed().isEmpty())
        return LineAccess::Optimiser;
    return LineAccess::WholeTables;
}

// The line conditions above on the groups of the grouped statement: a kind of transaction that
// is null passes no "<>" test, as on the line itself.
QString entryGroups(const StatementQuery& q)
{
    return q.withoutTransfers ? QStringLiteral("((G.TUR = 'G' OR G.TUR = 'D') AND G.KC = 0)")
                              : QStringLiteral("(G.TUR = 'G' OR G.TUR = 'D')");
}

QString groupSums(const StatementQuery& q)
{
    const QList<std::pair<QString, bool>> groups{
        {entryGroups(q), false},
        {QStringLiteral("(G.TUR = 'D' OR (G.TUR = 'G' AND G.FC = 1))"), true},
        {q.withoutTransfers ? QStringLiteral("(G.TUR = 'G' AND G.FC = 2 AND (G.KC = 0 OR G.KC = 12))")
                            : QStringLiteral("(G.TUR = 'G' AND G.FC = 2)"),
         true},
        {q.withoutTransfers ? QStringLiteral("(G.TUR = 'Ç' OR G.TUR = 'K')")
                            : QStringLiteral("(G.TUR = 'Ç' OR G.TUR = 'B' OR G.TUR = 'K')"),
         true},
    };
    QStringList sums;
    for (const auto& [condition, withVat] : groups) {
        QStringList columns{QStringLiteral("G.MIK"), QStringLiteral("G.TUT"), QStringLiteral("G.ART")};
        if (withVat)
            columns << QStringLiteral("G.KDV");
        for (const QString& c : columns)
            sums << QStringLiteral("SUM(IIF(%1, %2, 0))").arg(condition, c);
    }
    return sums.join(QStringLiteral(", "));
}

// The code lengths a line code is looked up at: the level's, or every one for "Tümü".
QString codeLengths(const StatementQuery& q)
{
    const int n = StatementQuery::levelLength(q.level);
    if (n > 0)
        return QStringLiteral("SELECT %1 N FROM RDB$DATABASE").arg(n);
    QStringList lengths;
    for (int i = 1; i <= 21; ++i) // HKOD VARCHAR(21)
        lengths << QStringLiteral("SELECT %1 N FROM RDB$DATABASE").arg(i);
    return lengths.join(QStringLiteral(" UNION ALL "));
}

Currency money(const QVariant& v)
{
    return Currency::fromVariant(v);
}

bool sameMeasure(const QVariant& measure, const StatementRow& row)
{
    return measure.isNull() ? row.noMeasure : !row.noMeasure && measure.toString() == row.measure;
}

struct PreviousGroup {
    QString code;
    QVariant measure;
    Currency figures[9]; // carried, entered, exited: quantity, amount, VAT
};

void carryPrevious(StatementRow& r, const Currency (&f)[9], const StatementQuery& q)
{
    r.carriedQuantity = f[0] + f[3] - f[6];
    r.carriedAmount = f[1] + f[4] - f[7];
    r.carriedVat = f[2] + f[5] - f[8];
    r.carriedIncrease = Currency();
    StatementFigures::finish(r, q);
}

} // namespace

int StatementQuery::levelLength(Level level)
{
    switch (level) {
    case Level::All:
        return 0;
    case Level::Level1:
        return 6;
    case Level::Level2:
        return 9;
    case Level::Level3:
        return 12;
    case Level::Level4:
        return 15;
    case Level::Level5:
        return 18;
    }
    return 0;
}

void StatementFigures::finish(StatementRow& r, const StatementQuery& q)
{
    const bool on = q.inflation;
    r.carriedTotal = r.carriedAmount + (on ? r.carriedIncrease : Currency());
    r.enteredTotal = r.enteredAmount + (on ? r.enteredIncrease : Currency());
    r.exitedTotal = r.exitedAmount + (on ? r.exitedIncrease : Currency());
    r.grandTotal = r.totalAmount + (on ? r.increase : Currency());
    r.nextQuantity = r.totalQuantity - r.exitedQuantity;
    const Currency balance = r.carriedTotal + r.enteredTotal - r.exitedTotal;
    if (q.form == StatementQuery::Form::Statements) {
        r.nextAmount = r.totalAmount - r.exitedAmount;
        r.nextTotal = on ? balance : r.nextAmount;
    } else {
        r.nextAmount = balance;
        r.nextTotal = balance;
    }
    r.carriedWithVat = r.carriedTotal + r.carriedVat;
    r.nextWithVat = r.nextTotal == Currency()
                        ? Currency()
                        : r.carriedWithVat + r.enteredTotal + r.enteredVat - r.exitedTotal - r.exitedVat;
}

DbError StatementFigures::rows(const StatementQuery& query, QList<StatementRow>* rows) const
{
    const ReportFilter lines = lineFilter(text(kMovedLines), query);
    ReportFilter plan;
    if (const int n = StatementQuery::levelLength(query.level); n > 0)
        plan.add(QStringLiteral("P.HKOD LIKE '%1'").arg(levelPattern(n)));
    const QString planConditions = plan.conditions().isEmpty() ? QString() : QStringLiteral("AND ") + plan.conditions();
    const QString sql =
        withLineAccess(text(kRows).arg(groupSums(query), lines.where(), codeLengths(query), planConditions,
                                       text(kQuantity), text(kAmount), text(kIncrease), text(kVat), entryGroups(query)),
                       accessOf(query));
    Query q(m_db);
    if (!q.exec(sql, lines.values() + plan.values()))
        return q.error();
    rows->clear();
    while (q.next()) {
        StatementRow r;
        r.code = q.text(0);
        r.name = q.text(1);
        r.noMeasure = q.value(2).isNull();
        r.measure = q.text(2);
        Currency* figures[] = {&r.totalQuantity, &r.totalAmount,     &r.increase,   &r.carriedQuantity,
                               &r.carriedAmount, &r.carriedIncrease, &r.carriedVat, &r.enteredQuantity,
                               &r.enteredAmount, &r.enteredIncrease, &r.enteredVat, &r.exitedQuantity,
                               &r.exitedAmount,  &r.exitedIncrease,  &r.exitedVat};
        for (int i = 0; i < 15; ++i)
            *figures[i] = money(q.value(3 + i));
        finish(r, query);
        rows->append(r);
    }
    return {};
}

DbError StatementFigures::rowsPerRow(const StatementQuery& query, QList<StatementRow>* rows) const
{
    ReportFilter f(entryLines(query));
    if (const int n = StatementQuery::levelLength(query.level); n > 0)
        f.add(QStringLiteral("H.HKOD LIKE '%1'").arg(levelPattern(n)));
    const ReportFilter selections = lineFilter({}, query);
    f.add(selections.conditions(), selections.values());
    Query q(m_db);
    if (!q.exec(text(kRowsPlain).arg(text(kQuantity), text(kAmount), text(kIncrease)) + f.where() +
                    text(kRowsPlainGroup),
                f.values()))
        return q.error();
    rows->clear();
    while (q.next()) {
        StatementRow r;
        r.code = q.text(0);
        r.name = q.text(1);
        r.noMeasure = q.value(2).isNull();
        r.measure = q.text(2);
        r.totalQuantity = money(q.value(3));
        r.totalAmount = money(q.value(4));
        r.increase = money(q.value(5));
        rows->append(r);
    }
    const QString figure = text(kRowFigure).arg(text(kQuantity), text(kAmount), text(kIncrease), text(kVat));
    for (StatementRow& r : *rows) {
        using Figures = std::array<Currency*, 4>; // quantity, amount, increase, VAT
        const QList<std::pair<QString, Figures>> parts{
            {text(kCarriedLines), {&r.carriedQuantity, &r.carriedAmount, &r.carriedIncrease, &r.carriedVat}},
            {enteredLines(query), {&r.enteredQuantity, &r.enteredAmount, &r.enteredIncrease, &r.enteredVat}},
            {exitedLines(query), {&r.exitedQuantity, &r.exitedAmount, &r.exitedIncrease, &r.exitedVat}},
        };
        for (const auto& [condition, figures] : parts) {
            ReportFilter p = lineFilter(condition, query);
            p.add(QStringLiteral("TH.HESKOD STARTING WITH ?"), {r.code.trimmed()});
            p.add(QStringLiteral("TH.OLCU IS NOT DISTINCT FROM ?"), {r.noMeasure ? QVariant() : QVariant(r.measure)});
            Query s(m_db);
            if (!s.exec(figure + p.where(), p.values()))
                return s.error();
            s.next();
            for (int i = 0; i < 4; ++i)
                *figures[i] = money(s.value(i));
        }
        finish(r, query);
    }
    return {};
}

DbError StatementFigures::carryFromPreviousYear(const StatementQuery& query, QList<StatementRow>* rows) const
{
    const ReportFilter lines = lineFilter(text(kMovedLines), query);
    const QString sql = withLineAccess(text(kPreviousYear)
                                               .arg(text(kCarriedLines), enteredLines(query), exitedLines(query),
                                                    text(kQuantity), text(kAmount), text(kVat)) +
                                           lines.where() + text(kPreviousYearGroup),
                                       accessOf(query));
    Query q(m_db);
    if (!q.exec(sql, lines.values()))
        return q.error();
    QList<PreviousGroup> groups;
    while (q.next()) {
        if (q.value(0).isNull())
            continue;
        PreviousGroup g;
        g.code = q.text(0);
        g.measure = q.value(1);
        for (int i = 0; i < 9; ++i)
            g.figures[i] = money(q.value(2 + i));
        groups.append(g);
    }
    // By code: the codes beginning with a row's code lie together.
    std::sort(groups.begin(), groups.end(),
              [](const PreviousGroup& a, const PreviousGroup& b) { return a.code < b.code; });
    for (StatementRow& r : *rows) {
        const QString code = r.code.trimmed();
        Currency f[9];
        auto it = std::lower_bound(groups.cbegin(), groups.cend(), code,
                                   [](const PreviousGroup& g, const QString& c) { return g.code < c; });
        for (; it != groups.cend() && it->code.startsWith(code); ++it)
            if (sameMeasure(it->measure, r))
                for (int i = 0; i < 9; ++i)
                    f[i] += it->figures[i];
        carryPrevious(r, f, query);
    }
    return {};
}

DbError StatementFigures::carryFromPreviousYearPerRow(const StatementQuery& query, QList<StatementRow>* rows) const
{
    const QString figure = text(kRowFigure).arg(text(kQuantity), text(kAmount), text(kVat), text(kVat));
    for (StatementRow& r : *rows) {
        Currency f[9];
        int i = 0;
        for (const QString& condition : {text(kCarriedLines), enteredLines(query), exitedLines(query)}) {
            ReportFilter p = lineFilter(condition, query);
            p.add(QStringLiteral("TH.HESKOD STARTING WITH ?"), {r.code.trimmed()});
            p.add(QStringLiteral("TH.OLCU IS NOT DISTINCT FROM ?"), {r.noMeasure ? QVariant() : QVariant(r.measure)});
            Query s(m_db);
            if (!s.exec(figure + p.where(), p.values()))
                return s.error();
            s.next();
            f[i++] = money(s.value(0));
            f[i++] = money(s.value(1));
            f[i++] = money(s.value(2));
        }
        carryPrevious(r, f, query);
    }
    return {};
}
