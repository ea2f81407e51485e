/*
 * Implements the fixed-point amount. Text is read digit by digit into ten-thousandths, and doubles
 * are rounded onto that grid. Products, quotients and roundings are computed in 128-bit integers
 * and then clamped back to 64 bits. parse() reads the displayed notation and fromVariant() reads
 * the C notation; both end in fromDigits().
 */
#include "platform/db/currency.h"

#include <cmath>
#include <limits>

namespace {

using Wide = __int128;

constexpr qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Clamps a 128-bit intermediate to the qint64 range, so an overflow gives the largest amount of
// its sign.
qint64 saturate(Wide value)
{
    if (value > Wide(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (value < Wide(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// numerator / divisor (divisor > 0) to the nearest integer.
Wide divideRounded(Wide numerator, Wide divisor, bool halfEven)
{
    // Division truncates toward zero. The quotient then moves one step away from zero when the
    // absolute remainder is over half, or exactly half with ties going away from zero or an odd
    // quotient. Example: -25 / 10 is -2 remainder 5, which gives -3 away from zero and -2 to even.
    Wide quotient = numerator / divisor;
    Wide remainder = numerator % divisor;
    if (remainder < 0)
        remainder = -remainder;
    const Wide twice = remainder * 2;
    const int sign = numerator < 0 ? -1 : 1;
    if (twice > divisor || (twice == divisor && (!halfEven || quotient % 2 != 0)))
        quotient += sign;
    return quotient;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An amount from its sign, whole digits and decimal digits; decimals beyond the fourth round half
// to the even neighbour. Nothing when a part holds anything but digits or the amount is too large.
std::optional<Currency> fromDigits(bool negative, QStringView whole, QStringView decimals)
{
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    if (whole.size() > 20)
        return std::nullopt;
    Wide raw = 0;
    for (QChar c : whole) {
        if (!isDigit(c))
            return std::nullopt;
        raw = raw * 10 + (c.unicode() - '0');
    }
    for (QChar c : decimals) {
        if (!isDigit(c))
            return std::nullopt;
    }
    // Pads or cuts the decimals to exactly four, so raw is the magnitude in ten-thousandths: "12"
    // and "5" give 125000.
    for (qsizetype i = 0; i < 4; ++i)
        raw = raw * 10 + (i < decimals.size() ? decimals.at(i).unicode() - '0' : 0);
    if (decimals.size() > 4) {
        const int next = decimals.at(4).unicode() - '0';
        bool beyond = false;
        for (QChar c : decimals.mid(5))
            beyond = beyond || c != QLatin1Char('0');
        // The tie is settled on the magnitude before the sign is applied: 0.12345 keeps the even
        // 1234, while 0.12355 becomes 1236.
        if (next > 5 || (next == 5 && (beyond || raw % 2 != 0)))
            ++raw;
    }
    if (negative)
        raw = -raw;
    // The lower bound is minus the maximum, so text never yields the most negative qint64.
    if (raw > Wide(std::numeric_limits<qint64>::max()) || raw < -Wide(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return Currency::fromRaw(qint64(raw));
}

// Takes a leading sign off the text.
bool takeSign(QStringView& text)
{
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        const bool negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
        return negative;
    }
    return false;
}

// The digits of a whole part whose dots group thousands ("1.234.567"); nothing when the dots are
// not where group separators stand.
std::optional<QString> ungrouped(QStringView whole)
{
    const QList<QStringView> groups = whole.split(QLatin1Char('.'));
    // With an empty or over-long first group, the text is kept only if it has no dot: "1234"
    // passes and "1234.5" does not. "1.234.567" gives "1234567", while "12.34" fails because 34 is
    // not three digits.
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return groups.size() == 1 ? std::optional<QString>(whole.toString()) : std::nullopt;
    QString digits;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i > 0 && groups.at(i).size() != 3)
            return std::nullopt;
        digits += groups.at(i);
    }
    return digits;
}

// A text in C notation: sign, digits, a decimal point, digits.
std::optional<Currency> fromPlainText(const QString& text)
{
    QStringView t = QStringView(text).trimmed();
    const bool negative = takeSign(t);
    // A second dot lands in the decimals and fromDigits refuses it, just as it refuses "1e3".
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return fromDigits(negative, t, {});
    return fromDigits(negative, t.left(dot), t.mid(dot + 1));
}

// QVariant::toDouble() and toString() of an amount work too, for code that reads a row's value
// as a plain number.
[[maybe_unused]] const bool kConvertersRegistered = [] {
    QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    QMetaType::registerConverter<Currency, QString>(&Currency::toString);
    return true;
}();

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // The product is rounded to the nearest integer with ties to even (the default rounding mode).
    const double scaled = std::nearbyint(value * double(scale));
    // Clamped before the cast, since converting a double outside the qint64 range is undefined.
    if (scaled >= 9.2e18)
        return fromRaw(std::numeric_limits<qint64>::max());
    if (scaled <= -9.2e18)
        return fromRaw(std::numeric_limits<qint64>::min());
    return fromRaw(qint64(scaled));
}

Currency Currency::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return fromRaw(saturate(Wide(value.toLongLong()) * scale));
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (const std::optional<Currency> exact = fromPlainText(value.toString()))
            return *exact;
        break; // "1e3" and the like: as a double
    default:
        break;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? fromDouble(d) : Currency();
}

std::optional<Currency> Currency::parse(const QString& text)
{
    QStringView t = QStringView(text).trimmed();
    const bool negative = takeSign(t);
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QStringView decimals = t.mid(comma + 1);
        const std::optional<QString> whole = ungrouped(t.left(comma));
        if (!whole || decimals.contains(QLatin1Char(',')) || decimals.contains(QLatin1Char('.')))
            return std::nullopt;
        return fromDigits(negative, *whole, decimals);
    }
    // Without a comma, dots that can be thousand groups make a whole number, so "1.234" is 1234;
    // otherwise a single dot is the decimal point, as in "10.5".
    if (const std::optional<QString> whole = ungrouped(t))
        return fromDigits(negative, *whole, {});
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot < 0 || t.indexOf(QLatin1Char('.'), dot + 1) >= 0)
        return std::nullopt;
    return fromDigits(negative, t.left(dot), t.mid(dot + 1));
}

QString Currency::toString() const
{
    const qint64 whole = m_raw / scale;
    qint64 fraction = m_raw % scale;
    if (fraction < 0)
        fraction = -fraction;
    // The minus sign is added only when the whole part is 0 and cannot carry it: raw -50 prints
    // "-0.0050", while raw -12345 prints "-1.2345".
    const QString sign = (m_raw < 0 && whole == 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(whole) + QLatin1Char('.') +
           QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
}

Currency Currency::roundTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
    // A negative count rounds to whole units. Example: raw 12250 to 2 decimals is 122 remainder
    // 50, a tie, which gives 1.23 here and 1.22 in roundHalfEven.
    const qint64 step = pow10(4 - qBound(0, decimals, 4));
    return fromRaw(saturate(divideRounded(m_raw, step, false) * step));
}

Currency Currency::roundHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const qint64 step = pow10(4 - qBound(0, decimals, 4));
    return fromRaw(saturate(divideRounded(m_raw, step, true) * step));
}

Currency operator*(Currency a, Currency b)
{
    // The raw product is in units of scale squared: 1.5 × 2.0003 is 300045000 / 10000 = 30004.5,
    // which rounds to the even 3.0004.
    return Currency::fromRaw(saturate(divideRounded(Wide(a.m_raw) * Wide(b.m_raw), Currency::scale, true)));
}

Currency operator/(Currency a, qint64 divisor)
{
    if (divisor == 0)
        return {};
    Wide n = a.m_raw;
    Wide d = divisor;
    // divideRounded needs a positive divisor, so a negative divisor moves its sign onto the
    // numerator.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Currency::fromRaw(saturate(divideRounded(n, d, true)));
}
