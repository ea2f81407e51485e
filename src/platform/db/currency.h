#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <limits>
#include <optional>

// A money amount (or a quantity taken the same way) held as a 64-bit integer count of
// ten-thousandths: four decimals, exact sums, no binary fractions. The database keeps doubles;
// every value read from it passes through fromVariant() (or fromDouble()) before it is added or
// multiplied, and a parameter is bound with toVariant(). Sums the database computes for us are
// taken over CAST(… AS NUMERIC(18,4)), which is the same fixed point.
//
// Rows handed to the report engine or to a model carry QVariant::fromValue(Currency): the
// engine's formats print it exactly and its sums add it exactly. toDouble() is for the few places
// that really need a double (a spreadsheet cell).
//
// Rounding:
// - to four decimals (a double taken as an amount, a product, a quotient): a half goes to the even
//   neighbour, as fixed-point amounts always did in this trade's programs;
// - VAT to two decimals (roundTo2): a half goes away from zero, as printed figures are rounded;
// - roundHalfEven(decimals) for the rules that ask for the even neighbour at other precisions.
class Currency {
public:
    static constexpr qint64 scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // The nearest amount of four decimals; a half goes to the even neighbour. Values too large
    // for the type (about ±922 trillion) saturate.
    static Currency fromDouble(double value);
    // A database value (DOUBLE PRECISION, NUMERIC, an integer, a Currency in a QVariant, or a
    // text in C notation such as "-12.3456", read exactly): null and non-numbers give 0.
    static Currency fromVariant(const QVariant& value);
    static constexpr Currency fromInt(qint64 units) { return fromRaw(units * scale); }
    // A number typed the way the program shows numbers: "1.234,5678" (dots group thousands),
    // "10,555", or "10.5" with a decimal point where the dots cannot be group separators ("1.234"
    // is 1234). More than four decimals round half to the even neighbour. Nothing for an empty or
    // malformed text or one too large for the type.
    static std::optional<Currency> parse(const QString& text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(scale); }
    // The value bound to a DOUBLE PRECISION parameter: the double nearest the amount.
    QVariant toVariant() const { return toDouble(); }
    // "1234.5600"-style plain text with four decimals (for logs and tests).
    QString toString() const;

    // Rounds to the given number of decimals (0–4): half away from zero…
    Currency roundTo(int decimals) const;
    Currency roundTo2() const { return roundTo(2); }
    // …or half to the even neighbour.
    Currency roundHalfEven(int decimals) const;

    constexpr bool isZero() const { return m_raw == 0; }

    // Sums and differences stop at the largest amount of either sign instead of running over.
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(saturatingAdd(a.m_raw, b.m_raw)); }
    friend constexpr Currency operator-(Currency a, Currency b) { return a + (-b); }
    friend constexpr Currency operator-(Currency a)
    {
        return fromRaw(a.m_raw == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -a.m_raw);
    }
    Currency& operator+=(Currency other)
    {
        *this = *this + other;
        return *this;
    }
    Currency& operator-=(Currency other)
    {
        *this = *this - other;
        return *this;
    }
    // Product of two amounts, rounded to four decimals (half to even); exact in between.
    friend Currency operator*(Currency a, Currency b);
    // Quotient by a whole number, rounded to four decimals (half to even). Division by 0 gives 0.
    friend Currency operator/(Currency a, qint64 divisor);

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_raw == b.m_raw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_raw <=> b.m_raw; }

private:
    static constexpr qint64 saturatingAdd(qint64 a, qint64 b)
    {
        qint64 sum = 0;
        if (!__builtin_add_overflow(a, b, &sum))
            return sum;
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    qint64 m_raw = 0;
};

// Amounts as hash keys (a unit price telling lots apart).
inline size_t qHash(Currency c, size_t seed = 0) noexcept
{
    return qHash(c.raw(), seed);
}

Q_DECLARE_METATYPE(Currency)
