/*
 * Builds the session around a data module, registering a books guard that YearClosure::check
 * answers for this session and removing it on destruction. It also supplies the colour and date
 * helpers the session shows. forScheme turns the settings row's scheme letter into a colour pair
 * and toColor reads such a number. DateContext spells the day's date in Turkish.
 */
#include "data/session.h"

#include "data/yearclosure.h"
#include "platform/db/datamodule.h"

#include <QStringList>

// today() is read twice, once for the date and once for startYear.
Session::Session(DataModule& dm, Messages& messages, const Clock& clock)
    : date(DateContext::from(clock.today())), startYear(clock.today().year()), m_dm(dm), m_messages(messages),
      m_clock(&clock)
{
    m_dm.setBooksGuard(this, [this] { return YearClosure::check(*this); });
}

// A copy reads what the original reads; the guard stays the original's.
Session::Session(const Session& other) = default;

Session::~Session()
{
    m_dm.clearBooksGuard(this);
}

ColourPair ColourPair::forScheme(const QString& rnk)
{
    // An empty letter keeps both colours at "0".
    if (rnk.isEmpty())
        return {};
    if (rnk == QLatin1String("O"))
        return {QStringLiteral("$00C6C8CC"), QStringLiteral("$00ABD6B5")};
    if (rnk == QLatin1String("M"))
        return {QStringLiteral("$00FF9933"), QStringLiteral("$00F1C9A5")};
    if (rnk == QLatin1String("T"))
        return {QStringLiteral("$000080FF"), QStringLiteral("$0042C0FD")};
    return {QStringLiteral("$00807900"), QStringLiteral("$00BBDC01")}; // "Y" and any other value
}

QColor ColourPair::toColor(const QString& text)
{
    // Text without "$" is read as a decimal number, so "0" gives black. Bytes run red, green, blue
    // from the low end.
    if (!text.startsWith(QLatin1Char('$')))
        return QColor(text.toUInt() & 0xFF, (text.toUInt() >> 8) & 0xFF, (text.toUInt() >> 16) & 0xFF);
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    // Hex digits that fail to parse give black.
    if (!ok)
        return QColor(Qt::black);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString DateContext::monthNameOf(int month)
{
    static const QStringList names = {QStringLiteral("OCAK"),   QStringLiteral("ŞUBAT"),   QStringLiteral("MART"),
                                      QStringLiteral("NİSAN"),  QStringLiteral("MAYIS"),   QStringLiteral("HAZİRAN"),
                                      QStringLiteral("TEMMUZ"), QStringLiteral("AĞUSTOS"), QStringLiteral("EYLÜL"),
                                      QStringLiteral("EKİM"),   QStringLiteral("KASIM"),   QStringLiteral("ARALIK")};
    // Months outside 1 to 12 give an empty name.
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

DateContext DateContext::from(const QDate& date)
{
    static const QStringList days = {QStringLiteral("PAZAR"),    QStringLiteral("PAZARTESİ"), QStringLiteral("SALI"),
                                     QStringLiteral("ÇARŞAMBA"), QStringLiteral("PERŞEMBE"),  QStringLiteral("CUMA"),
                                     QStringLiteral("CUMARTESİ")};
    DateContext c;
    c.day = date.day();
    c.month = date.month();
    c.year = date.year();
    c.monthName = monthNameOf(c.month);
    // Sunday's 7 wraps to 0, the first entry, and Monday's 1 picks the second.
    c.dayName = days.at(date.dayOfWeek() % 7); // Qt: Monday 1 … Sunday 7
    return c;
}

QString DateContext::dateLabel() const
{
    return QStringLiteral("%1-%2(%3)-%4").arg(day).arg(monthName).arg(month).arg(year);
}
