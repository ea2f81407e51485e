/*
 * Answers questions about item codes against HPLAN and OLCU through small queries on one
 * connection. count runs a single-parameter query, takes its first column and turns any failure
 * into nullopt, with the error copied out. checkLineCode and checkPickedCode build a Check from
 * these counts, where a database failure gives Failed, kept apart from an unknown or non-detail
 * code. vatRateOf fetches the rated rows under the code's account and leaves the choice to
 * matchVatRate, which needs no database.
 */
#include "data/codeplan.h"

#include "platform/db/query.h"

#include <QVariant>

namespace {

const char* const kItemName = R"(
    SELECT ACIK FROM HPLAN WHERE HKOD = ?)";

const char* const kCodeExists = R"(
    SELECT COUNT(*) SAY FROM HPLAN WHERE HKOD = ?)";

// The code itself at full length, else the code followed by "%". The pattern may be one
// character longer than the column, hence the cast.
const char* const kCodesLike = R"(
    SELECT COUNT(*) SAY FROM HPLAN WHERE HKOD LIKE CAST(? AS VARCHAR(32)))";

// The code followed by ".".
const char* const kCodesStartingWith = R"(
    SELECT COUNT(*) SAY FROM HPLAN WHERE HKOD STARTING WITH CAST(? AS VARCHAR(32)))";

// The first three characters of the line's code.
const char* const kRatedCodes = R"(
    SELECT HKOD, KDV FROM HPLAN WHERE HKOD STARTING WITH ? AND KDV > 0)";

const char* const kFirstMeasure = R"(
    SELECT OLCU FROM OLCU ORDER BY OLCU ROWS 1)";

// Width of HPLAN.HKOD: a longer text is no code of the plan.
constexpr int kCodeWidth = 21;

void setError(DbError* error, const DbError& e)
{
    if (error)
        *error = e;
}

} // namespace

const QString CodePlan::unknownCodeMessage = QStringLiteral("DİKKAT! Hesap Kodu Hatalı..");
const QString CodePlan::notDetailMessage = QStringLiteral("DİKKAT! Detay Hesap için İşlem Yapmalısınız..");

QStringList CodePlan::splitCode(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('.'));
    // Anything past the fifth part is dropped: "1.2.3.4.5.6" gives "1", "2", "3", "4", "5".
    if (parts.size() > 5)
        parts.resize(5);
    while (parts.size() < 5)
        parts << QString();
    return parts;
}

QStringList CodePlan::displayLevels(const QString& code)
{
    // Example: "253.01.02.03.04.05.06" gives "253". Then mid(4) splits to "01" up to "05", with
    // "06" dropped by splitCode. Finally mid(19, 2) gives "06", for seven entries in all.
    QStringList levels{code.left(3)};
    levels << splitCode(code.mid(4));
    levels << code.mid(19, 2);
    return levels;
}

std::optional<int> CodePlan::count(const char* sql, const QString& value, DbError* error) const
{
    Query q(m_db);
    // A failed exec and a query that returns no row both count as failure.
    if (!q.exec(QString::fromUtf8(sql), {value}) || !q.next()) {
        setError(error, q.error());
        return std::nullopt;
    }
    return q.value(0).toInt();
}

QString CodePlan::itemName(const QString& code, DbError* error) const
{
    // A text longer than the code column cannot be a code, so it gets an empty name without a
    // query.
    if (code.size() > kCodeWidth)
        return {};
    return Query::scalar(m_db, QString::fromUtf8(kItemName), {code}, error).toString();
}

CodePlan::Check CodePlan::checkLineCode(const QString& code, DetailLength fullLength) const
{
    Check check;
    // A code that is too long is counted as 0 without a query, which ends as UnknownCode.
    const std::optional<int> exists = code.size() > kCodeWidth ? 0 : count(kCodeExists, code, &check.error);
    if (!exists) {
        check.status = Check::Failed;
        return check;
    }
    if (*exists == 0) {
        check.status = Check::UnknownCode;
        check.message = unknownCodeMessage;
        return check;
    }
    // A code of exactly fullLength is matched by LIKE without a wildcard, so it only finds itself.
    // A shorter code gets "%" appended, so the count includes itself and everything starting with
    // it. A count of 2 or more means some other code lies under it.
    const bool full = code.size() == static_cast<int>(fullLength);
    const std::optional<int> matching = count(kCodesLike, full ? code : code + QLatin1Char('%'), &check.error);
    if (!matching) {
        check.status = Check::Failed;
        return check;
    }
    if (*matching >= 2) {
        check.status = Check::NotDetail;
        check.message = notDetailMessage;
    }
    return check;
}

std::optional<bool> CodePlan::hasSubCodes(const QString& code, DbError* error) const
{
    // A code of 21 characters or more has no room for a sub-code, so it answers false without a
    // query.
    if (code.size() >= kCodeWidth)
        return false;
    const std::optional<int> n = count(kCodesStartingWith, code + QLatin1Char('.'), error);
    if (!n)
        return std::nullopt;
    return *n > 0;
}

CodePlan::Check CodePlan::checkPickedCode(const QString& code, Picker picker) const
{
    Check check;
    // The General picker checks codes of up to 20 characters, the Durable one codes under 14. Any
    // longer code is accepted unchecked, so a 17-character code passes the Durable picker.
    const bool applies = picker == Picker::General ? code.size() <= 20 : code.size() < 14;
    if (!applies)
        return check;
    const std::optional<bool> parent = hasSubCodes(code, &check.error);
    if (!parent) {
        check.status = Check::Failed;
    } else if (*parent) {
        check.status = Check::NotDetail;
        check.message = notDetailMessage;
    }
    return check;
}

std::optional<double> CodePlan::matchVatRate(const QString& code, const QList<std::pair<QString, double>>& rows)
{
    // Rows may come in any order. The longest prefix is examined first on purpose: when several
    // codes on the path carry a rate, the most specific one decides, the same answer the
    // consistency check gives; with a single rated prefix this is the database's first match.
    const std::pair<QString, double>* best = nullptr;
    for (const auto& row : rows) {
        // Example: for code "253.01.02" with rows ("253", 8) and ("253.01", 0), "253.01" wins as
        // the longer prefix. Its rate is 0, so the result is 18.
        if (row.first.isEmpty() || !code.startsWith(row.first))
            continue;
        if (!best || row.first.size() > best->first.size())
            best = &row;
    }
    if (!best)
        return std::nullopt;
    return best->second > 0 ? best->second : fallbackVatRate;
}

std::optional<double> CodePlan::vatRateOf(const QString& code, DbError* error) const
{
    if (code.isEmpty())
        return std::nullopt;
    Query q(m_db);
    // The first three characters narrow the rows to the code's account, and matchVatRate then does
    // the exact prefix test.
    if (!q.exec(QString::fromUtf8(kRatedCodes), {code.left(3)})) {
        setError(error, q.error());
        return std::nullopt;
    }
    QList<std::pair<QString, double>> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toDouble()});
    return matchVatRate(code, rows);
}

QString CodePlan::defaultMeasure(DbError* error) const
{
    // "First" means the lowest OLCU in the table's sort order, taken through ORDER BY with ROWS 1.
    return Query::scalar(m_db, QString::fromUtf8(kFirstMeasure), {}, error).toString();
}

QString CodePlan::measureOrDefault(const QString& measure, DbError* error) const
{
    // A measure of only spaces counts as blank. A non-blank measure is returned as given,
    // untrimmed.
    if (!measure.trimmed().isEmpty())
        return measure;
    return defaultMeasure(error);
}
