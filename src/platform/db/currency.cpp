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

} // namespace

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // The product is rounded to the nearest integer with ties to even (the default rounding mode).
    const double scaled = std::nearbyint(value * double(scale));
    if (scaled >= 9.2e18)
        return fromRaw(std::numeric_limits<qint64>::max());
    if (scaled <= -9.2e18)
        return fromRaw(std::numeric_limits<qint64>::min());
    return fromRaw(qint64(scaled));
}

Currency Currency::fromVariant(const QVariant& value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? fromDouble(d) : Currency();
}

QString Currency::toString() const
{
    const qint64 whole = m_raw / scale;
    qint64 fraction = m_raw % scale;
    if (fraction < 0)
        fraction = -fraction;
    const QString sign = (m_raw < 0 && whole == 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(whole) + QLatin1Char('.') +
           QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
}

Currency Currency::roundTo(int decimals) const
{
    if (decimals >= 4)
        return *this;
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
    return Currency::fromRaw(saturate(divideRounded(Wide(a.m_raw) * Wide(b.m_raw), Currency::scale, true)));
}

Currency operator/(Currency a, qint64 divisor)
{
    if (divisor == 0)
        return {};
    Wide n = a.m_raw;
    Wide d = divisor;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Currency::fromRaw(saturate(divideRounded(n, d, true)));
}
