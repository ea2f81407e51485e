/*
 * Works out, stores and commits the inflation increase (ARTIS) of the durable entry lines of one
 * year and unit. prepare loads the selectors, the years present in slips, and the lines. plan
 * compares each line's price with the ratio of the year-end December index to the index of its
 * entry month. calculate previews a plan and writes it, and typed cells go through setIncrease and
 * store. Writes stay in the main transaction until save commits them with an audit record, or
 * cancel rolls them back. m_written counts the lines written in between.
 */
#include "yearend/inflationadjustmentlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/messages.h"

#include <QMap>
#include <algorithm>

namespace {

// Years come newest first, so the first entry is the latest year with slips.
const char* const kYears = R"(
    SELECT DISTINCT EXTRACT(YEAR FROM TARIH) FROM TISLEM WHERE TARIH IS NOT NULL ORDER BY 1 DESC)";
// The durable entry lines of a year; a carried-over slip keeps its source date, so it is listed
// under that date's year.
const char* const kLines = R"(
    SELECT T.TARIH, H.HESKOD, H.SICIL, P.ACIK, H.OLCU, H.MIKTAR, H.BFIYAT, H.ARTIS, H.KAYNO, T.BKOD, H.HARNO
    FROM TISLEM T
    JOIN TASHAR H ON H.KAYNO = T.KAYNO
    LEFT JOIN HPLAN P ON P.HKOD = H.HESKOD
    WHERE T.TUR IN ('G', 'D') AND T.TARIH >= ? AND T.TARIH < ? AND H.HESKOD NOT STARTING WITH '150'
      AND (CAST(? AS VARCHAR(6)) IS NULL OR T.BKOD = ?)
    ORDER BY T.TARIH, H.HESKOD, H.KAYNO, H.HARNO)";
// A line is addressed by its slip and line number.
const char* const kSetIncrease = R"(UPDATE TASHAR SET ARTIS = ? WHERE KAYNO = ? AND HARNO = ?)";

// How many of the largest changes the preview lists.
constexpr int kLargest = 5;

// a ÷ b to four decimals, a half to the even neighbour; 0 when b is not above 0.
Currency ratio(Currency a, Currency b)
{
    // Rounds half to even. 1 ÷ 32 = 0.03125 lies halfway and 312 is even, so the result is 0.0312.
    // 3 ÷ 32 = 0.09375 has odd 937, so it becomes 0.0938.
    if (b <= Currency())
        return {};
    // 128-bit arithmetic because raw × scale can exceed 64 bits. d is known to be positive from
    // the check above.
    const __int128 n = __int128(a.raw()) * Currency::scale;
    const __int128 d = b.raw();
    __int128 q = n / d;
    const __int128 r = n % d;
    // The remainder is compared by magnitude. For a negative n the quotient is truncated toward
    // zero, and rounding moves it one further from zero.
    const __int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > d || (twice == d && (q % 2) != 0))
        q += n < 0 ? -1 : 1;
    return Currency::fromRaw(qint64(q));
}

QString percent(Currency rise)
{
    return QLatin1Char('%') + TurkishFormat::money(rise * Currency::fromInt(100));
}

QString account(const QString& code)
{
    // The first six characters of the code group the preview's totals.
    return code.left(6);
}

} // namespace

InflationAdjustmentLogic::InflationAdjustmentLogic(Session& session) : m_session(session), m_selectors(session) {}

QString InflationAdjustmentLogic::monthText(int year, int month)
{
    return TurkishFormat::monthNames().value(month - 1) + QLatin1Char(' ') + QString::number(year);
}

DbError InflationAdjustmentLogic::prepare()
{
    if (DbError e = m_selectors.load())
        return e;
    if (DbError e = readYears())
        return e;
    return query();
}

DbError InflationAdjustmentLogic::readYears()
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kYears)))
        return q.error();
    m_years.clear();
    while (q.next())
        m_years << QString::number(q.value(0).toInt());
    // The chosen year is kept while slips still have it. Otherwise the latest year is used, or the
    // working year when no slip has a date.
    if (!m_years.contains(QString::number(m_year)))
        m_year = m_years.isEmpty() ? m_session.workingYear.toInt() : m_years.first().toInt();
    return {};
}

DbError InflationAdjustmentLogic::query()
{
    m_lines.clear();
    // With no unit chosen, NULL is bound to both placeholders, and the IS NULL test lets every
    // unit through.
    const QVariant unit = m_selectors.unitCode().isEmpty() ? QVariant() : QVariant(m_selectors.unitCode());
    Query q(m_session.dm().mainConnection());
    // Half-open range: from 1 January of the year up to, but not including, 1 January of the next.
    if (!q.exec(QString::fromUtf8(kLines), {QDate(m_year, 1, 1), QDate(m_year + 1, 1, 1), unit, unit}))
        return q.error();
    while (q.next()) {
        InflationLine l;
        l.date = q.value(0).toDate();
        l.code = q.text(1);
        l.sicil = q.value(2);
        l.name = q.text(3);
        l.measure = q.text(4);
        l.quantity = Currency::fromVariant(q.value(5));
        l.price = Currency::fromVariant(q.value(6));
        l.increase = Currency::fromVariant(q.value(7));
        l.kayno = q.value(8).toInt();
        l.bkod = q.text(9);
        l.harno = q.value(10).toInt();
        m_lines << l;
    }
    return {};
}

InflationAdjustmentLogic::Plan InflationAdjustmentLogic::plan(DbError* error) const
{
    Plan p;
    if (DbError e = PriceIndexTable::read(m_session.dm().mainConnection(), &p.index)) {
        if (error)
            *error = e;
        return p;
    }
    // An index that is absent, zero or negative is treated as missing.
    auto positive = [&p](int year, int month) -> std::optional<Currency> {
        const std::optional<Currency> v = p.index.value(year, month);
        if (v && *v > Currency())
            return v;
        return std::nullopt;
    };
    QList<int> missing;
    const std::optional<Currency> yearEnd = positive(m_year, 12);
    // Year-end December is reported missing only when there are lines, so an empty year lists no
    // months. A month is encoded as year × 100 + month, for example Y × 100 + 12, and decoded by /
    // 100 and % 100.
    if (!yearEnd && !m_lines.isEmpty())
        missing << m_year * 100 + 12;
    for (int row = 0; row < m_lines.size(); ++row) {
        const InflationLine& l = m_lines.at(row);
        const std::optional<Currency> entry = positive(l.date.year(), l.date.month());
        if (!entry)
            missing << l.date.year() * 100 + l.date.month();
        // A skipped line counts once even when both its entry month and year-end lack an index,
        // but both months are listed.
        if (!entry || !yearEnd) {
            ++p.skipped;
            continue;
        }
        // From the line's own price, never from price + increase: a second run gives the same.
        const Currency factor = ratio(*yearEnd, *entry);
        // Example: price 1000, year-end index 150, entry index 120 gives factor 1.25 and increase
        // 250.
        const Currency increase = l.price * factor - l.price;
        // Only a positive increase that differs from the stored one after rounding becomes a
        // change. A zero or falling result leaves the stored value as it is.
        if (increase > Currency() && increase.roundTo2() != l.increase)
            p.changes << Change{row, increase.roundTo2()};
    }
    // Each missing month is listed once, in ascending order.
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    p.missingMonths = missing;
    return p;
}

QStringList InflationAdjustmentLogic::triggerFigures(const PriceIndexTable& index) const
{
    const std::optional<Currency> end = index.value(m_year, 12);
    const std::optional<Currency> yearBefore = index.value(m_year - 1, 12);
    const std::optional<Currency> threeBefore = index.value(m_year - 3, 12);
    auto rise = [&](const std::optional<Currency>& from) -> std::optional<Currency> {
        if (!end || !from || *from <= Currency())
            return std::nullopt;
        return ratio(*end, *from) - Currency::fromInt(1);
    };
    const std::optional<Currency> three = rise(threeBefore);
    const std::optional<Currency> one = rise(yearBefore);
    auto figure = [](const std::optional<Currency>& r) { return r ? percent(*r) : QStringLiteral("endeks yok"); };
    QStringList lines;
    lines << QStringLiteral("Yİ-ÜFE artışı son üç yılda (%1 – %2): %3 (koşul: %100'den fazla)")
                 .arg(monthText(m_year - 3, 12), monthText(m_year, 12), figure(three));
    lines << QStringLiteral("Yİ-ÜFE artışı %1 yılında (%2 – %3): %4 (koşul: %10'dan fazla)")
                 .arg(QString::number(m_year), monthText(m_year - 1, 12), monthText(m_year, 12), figure(one));
    if (three && one) {
        // Met when the three-year rise is above 1 (100%) and the one-year rise is above 0.1 (10%).
        // For example, an index going from 100 to 210 rises 1.1. The verdict is shown only when
        // both rises exist.
        const bool met = *three > Currency::fromInt(1) && *one > Currency::fromRaw(Currency::scale / 10);
        lines << (met ? QStringLiteral("Düzeltme koşulları sağlanıyor.")
                      : QStringLiteral("Düzeltme koşulları sağlanmıyor."));
    }
    return lines;
}

QString InflationAdjustmentLogic::preview(const Plan& plan) const
{
    QStringList text;
    text << QStringLiteral("%1 yılı, %2: enflasyon düzeltmesi önizlemesi")
                .arg(QString::number(m_year), m_selectors.unitText());
    text << triggerFigures(plan.index);
    text << QString();

    struct Total {
        int lines = 0;
        Currency amount;
    };
    // QMap keeps the accounts sorted by their six-character key.
    QMap<QString, Total> accounts;
    Total all;
    QList<std::pair<Currency, int>> largest; // revaluation of the line, its change
    for (int i = 0; i < plan.changes.size(); ++i) {
        const Change& c = plan.changes.at(i);
        const InflationLine& l = m_lines.at(c.row);
        // The revaluation of a line is quantity × increase, for example 3 × 250 = 750.
        const Currency amount = l.quantity * c.increase;
        Total& t = accounts[account(l.code)];
        ++t.lines;
        t.amount += amount;
        ++all.lines;
        all.amount += amount;
        largest << std::pair{amount, i};
    }
    text << QStringLiteral("Hesap: satır sayısı, değer artışı");
    for (auto it = accounts.cbegin(); it != accounts.cend(); ++it)
        text << QStringLiteral("%1: %2 satır, %3").arg(it.key()).arg(it->lines).arg(TurkishFormat::money(it->amount));
    text << QStringLiteral("Toplam: %1 satır, %2").arg(all.lines).arg(TurkishFormat::money(all.amount));

    // A stable sort, so equal amounts keep their plan order.
    std::stable_sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (!largest.isEmpty()) {
        text << QString() << QStringLiteral("En büyük artışlar:");
        for (int i = 0; i < std::min(kLargest, int(largest.size())); ++i) {
            const Change& c = plan.changes.at(largest.at(i).second);
            const InflationLine& l = m_lines.at(c.row);
            text << QStringLiteral("%1 %2 %3 %4: %5 × %6 = %7")
                        .arg(TurkishFormat::date(l.date), l.code, l.sicil.toString(), l.name,
                             TurkishFormat::general(l.quantity), TurkishFormat::money(c.increase),
                             TurkishFormat::money(largest.at(i).first));
        }
    }
    if (plan.skipped > 0) {
        QStringList months;
        for (int m : plan.missingMonths)
            months << monthText(m / 100, m % 100);
        text << QString()
             << QStringLiteral("Endeksi olmadığından hesaplanmayacak satır: %1 (%2)")
                    .arg(plan.skipped)
                    .arg(months.join(QStringLiteral(", ")));
    }
    text << QString() << QStringLiteral("Enflasyon tutarları yazılsın mı?");
    return text.join(QLatin1Char('\n'));
}

QString InflationAdjustmentLogic::skippedMessage(const Plan& plan)
{
    if (plan.skipped == 0)
        return {};
    QStringList months;
    for (int m : plan.missingMonths)
        months << monthText(m / 100, m % 100);
    return QStringLiteral("DİKKAT! %1 satırın enflasyon tutarı hesaplanmadı; Yİ-ÜFE tablosunda şu ayların endeksi "
                          "yok: %2.")
        .arg(plan.skipped)
        .arg(months.join(QStringLiteral(", ")));
}

DbError InflationAdjustmentLogic::apply(const Plan& plan)
{
    // An empty plan writes nothing and does not reread the lines.
    if (plan.changes.isEmpty())
        return {};
    {
        SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
        if (unit.error())
            return unit.error();
        for (const Change& c : plan.changes) {
            const InflationLine& l = m_lines.at(c.row);
            // The first failing update ends the loop and its error is returned before release.
            if (DbError e = unit.run(kSetIncrease, {c.increase.toVariant(), l.kayno, l.harno}))
                return e;
        }
        unit.release(); // kept in the main transaction until F5
    }
    // Rereading replaces m_lines, so this plan's row numbers no longer refer to the shown lines
    // and the plan must not be applied again.
    m_written += int(plan.changes.size());
    return query();
}

bool InflationAdjustmentLogic::calculate()
{
    Messages& messages = m_session.messages();
    DbError error;
    const Plan p = plan(&error);
    if (error) {
        messages.show(error.text());
        return false;
    }
    if (p.changes.isEmpty()) {
        const QString skipped = skippedMessage(p);
        messages.show(skipped.isEmpty() ? QStringLiteral("Enflasyon tutarı değişecek satır yok.") : skipped);
        return false;
    }
    // A carried year refuses before the preview is shown, as it refuses the writing itself.
    if ((error = m_session.dm().checkBooksWrite())) {
        messages.show(error.text());
        return false;
    }
    if (messages.ask(preview(p)) != Messages::Answer::Yes)
        return false;
    if ((error = apply(p))) {
        messages.show(error.text());
        return false;
    }
    // Lines left without an index are reported after the writing as well.
    if (const QString skipped = skippedMessage(p); !skipped.isEmpty())
        messages.show(skipped);
    return true;
}

bool InflationAdjustmentLogic::setIncrease(int row, const QString& text)
{
    if (row < 0 || row >= m_lines.size())
        return false;
    const QString t = text.trimmed();
    // An empty cell means 0. Unparsable or negative text is refused with a message, and the cell
    // keeps its value.
    const std::optional<Currency> typed = t.isEmpty() ? std::optional<Currency>(Currency()) : Currency::parse(t);
    if (!typed || *typed < Currency()) {
        m_session.messages().show(QStringLiteral("DİKKAT! Enflasyon tutarı 0 veya daha büyük bir sayı olmalıdır."));
        return false;
    }
    const Currency increase = typed->roundTo2();
    // An equal value counts as accepted without touching the database.
    if (increase == m_lines.at(row).increase)
        return true;
    if (DbError e = store(row, increase)) {
        m_session.messages().show(e.text());
        return false;
    }
    return true;
}

// Writes a single line. The local copy is updated only after the update succeeds, and the list is
// not reread.
DbError InflationAdjustmentLogic::store(int row, Currency increase)
{
    InflationLine& l = m_lines[row];
    SaveUnit unit(m_session.dm(), SaveUnit::Writes::Books);
    if (DbError e = unit.run(kSetIncrease, {increase.toVariant(), l.kayno, l.harno}))
        return e;
    unit.release();
    l.increase = increase;
    ++m_written;
    return {};
}

DbError InflationAdjustmentLogic::save()
{
    // The audit record is written only when lines were written, but the commit runs in every case.
    // The count is reset only after a successful commit, so a failed commit keeps it for the next
    // save.
    SaveUnit unit(m_session.dm());
    if (m_written > 0)
        AuditLog::writeAudit(m_session,
                             QStringLiteral("Enflasyon düzeltmesi %1 %2: %3 satır")
                                 .arg(QString::number(m_year), m_selectors.unitText())
                                 .arg(m_written)
                                 .left(AuditLog::maxText),
                             QStringLiteral("ENFLASYON"), AuditLog::Kind::Change);
    if (DbError e = unit.commit())
        return e;
    m_written = 0;
    return {};
}

DbError InflationAdjustmentLogic::cancel()
{
    // The count is cleared before the rollback, even when the rollback then fails.
    m_written = 0;
    return m_session.dm().rollback();
}
