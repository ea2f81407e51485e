/*
 * Formats numbers, amounts, dates and variants as Turkish text. formatNumber splits a mask into
 * sections, and parsePicture reads each section into a Picture. fixedText (the double or the
 * Currency overload) turns the magnitude into plain digits with a dot, and applyPicture lays those
 * digits into the picture with a decimal comma and dot thousands separators; the sign is added
 * last. display sends a QVariant by its type to these number routines, to the date routines or to
 * its own text, and displayUnmaskedZero sends zeros down the unmasked path.
 */
#include "platform/report/turkishformat.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace {

// What one mask section asks for: literal text before and after the digits, whether to group
// thousands, how many integer digits are forced with zeros, and the fewest and most decimals
// shown.
struct Picture {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isDigitPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

// Finds the span from the first to the last placeholder; everything outside it is literal. Inside
// it, a '0' before the '.' forces an integer digit, a '0' after it forces a decimal, a '#' after
// it allows one, and a ',' in the integer part turns on grouping. For example, "#,0.0#" gives
// thousands, minIntegerDigits 1, minDecimals 1 and maxDecimals 2.
Picture parsePicture(const QString& section)
{
    Picture p;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (isDigitPlaceholder(section.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) { // no digits at all: a literal text
        p.prefix = section;
        return p;
    }
    // A separator right before the first placeholder belongs to the picture (".##").
    while (first > 0 && (section.at(first - 1) == QLatin1Char('.') || section.at(first - 1) == QLatin1Char(',')))
        --first;
    p.prefix = section.left(first);
    p.suffix = section.mid(last + 1);
    bool inDecimals = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('.')) {
            inDecimals = true;
        } else if (c == QLatin1Char(',')) {
            if (!inDecimals)
                p.thousands = true;
        } else if (c == QLatin1Char('0')) {
            if (inDecimals) {
                ++p.minDecimals;
                ++p.maxDecimals;
            } else {
                ++p.minIntegerDigits;
            }
        } else if (c == QLatin1Char('#')) {
            if (inDecimals)
                ++p.maxDecimals;
        }
    }
    return p;
}

// Puts a dot before each digit that has a multiple of three digits after it, so "1234567" gives
// "1.234.567". Empty input gives empty output.
QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

// The digits of a magnitude with exactly the picture's decimals: "1234.50".
QString fixedText(double magnitude, const Picture& p)
{
    return QString::number(magnitude, 'f', p.maxDecimals);
}

// The amount is rounded to at most four decimals, then any further decimals the picture asks for
// are filled with zeros. With maxDecimals 6, 1,2345 gives "1.234500". The magnitude is
// non-negative as formatNumber's callers pass it, so the remainder pads without a sign.
QString fixedText(Currency magnitude, const Picture& p)
{
    const int kept = qMin(p.maxDecimals, 4);
    const qint64 raw = magnitude.roundTo(kept).raw();
    QString text = QString::number(raw / Currency::scale);
    if (p.maxDecimals > 0) {
        const QString decimals = QStringLiteral("%1").arg(raw % Currency::scale, 4, 10, QLatin1Char('0'));
        text += QLatin1Char('.') + decimals.left(kept) + QString(p.maxDecimals - kept, QLatin1Char('0'));
    }
    return text;
}

// Lays the digits of a magnitude ("1234.50", as fixedText gives them) out in the picture; the
// caller adds the sign.
QString applyPicture(const QString& fixed, const Picture& p)
{
    // Trailing zero decimals beyond minDecimals are dropped, and a lone integer "0" disappears
    // when no integer digit is forced. Zeros then pad up to minIntegerDigits. "1234.50" with
    // "#,0.0#" gives "1.234,5"; "0.00" with "#.##" gives an empty body, so a zero prints only the
    // literal text.
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString integer = dot < 0 ? fixed : fixed.left(dot);
    QString decimals = dot < 0 ? QString() : fixed.mid(dot + 1);
    while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (integer == QLatin1String("0") && p.minIntegerDigits == 0)
        integer.clear();
    while (integer.size() < p.minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    if (p.thousands)
        integer = groupThousands(integer);
    QString body = integer;
    if (!decimals.isEmpty())
        body += QLatin1Char(',') + decimals;
    return p.prefix + body + p.suffix;
}

// Lets a negative value that rounds to all zeros print without a minus sign: -0,001 with "0.00"
// gives "0,00".
bool hasNonZeroDigit(const QString& text)
{
    for (QChar c : text) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    }
    return false;
}

// The mask's sections (positive; negative; zero) applied to a double or an amount.
template <typename Number> QString formatNumber(bool zero, bool negative, Number magnitude, const QString& mask)
{
    // A zero uses the third section when there is one. A negative uses the second section, with no
    // sign added, because that picture carries its own. Otherwise the first section is used, and
    // '-' goes in front only when a non-zero digit printed. With "#,0;(#,0)", -1234 prints as
    // "(1.234)".
    const QStringList sections = mask.split(QLatin1Char(';'));
    auto apply = [](Number m, const QString& section) {
        const Picture p = parsePicture(section);
        return applyPicture(fixedText(m, p), p);
    };
    if (zero && sections.size() >= 3)
        return apply(Number(), sections.at(2));
    if (negative && sections.size() >= 2)
        return apply(magnitude, sections.at(1));
    const QString text = apply(magnitude, sections.at(0));
    return negative && hasNonZeroDigit(text) ? QLatin1Char('-') + text : text;
}

} // namespace

QString TurkishFormat::number(double value, const QString& mask)
{
    // NaN and infinities print as empty text.
    if (std::isnan(value) || std::isinf(value))
        return {};
    if (mask.isEmpty())
        return general(value);
    // The sign goes in separately, so the picture always sees a non-negative magnitude.
    return formatNumber(value == 0, value < 0, std::fabs(value), mask);
}

QString TurkishFormat::number(Currency value, const QString& mask)
{
    if (mask.isEmpty())
        return general(value);
    const bool negative = value < Currency();
    return formatNumber(value.isZero(), negative, negative ? -value : value, mask);
}

// Both the quotient and the remainder carry the raw value's sign, so the sign is written once in
// front and the parts use their absolute values. -0,5 gives whole 0 and fraction -5000, and prints
// "-0,5".
QString TurkishFormat::general(Currency value)
{
    if (value.isZero())
        return QStringLiteral("0");
    const qint64 raw = value.raw();
    const qint64 whole = raw / Currency::scale;
    const qint64 fraction = raw % Currency::scale;
    QString text = (raw < 0 ? QStringLiteral("-") : QString()) + QString::number(qAbs(whole));
    if (fraction != 0) {
        QString decimals = QStringLiteral("%1").arg(qAbs(fraction), 4, 10, QLatin1Char('0'));
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        text += QLatin1Char(',') + decimals;
    }
    return text;
}

QString TurkishFormat::general(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits in 'g' form give the usual shortest text. Only when that form switches
    // to an exponent does the value go out with four fixed decimals, then trailing zeros and the
    // dot are cut: 1e20 prints "100000000000000000000" and 1e-7 prints "0".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Stay in plain digits for the sizes amounts and quantities take.
        text = QString::number(value, 'f', 4);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString TurkishFormat::date(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString TurkishFormat::dateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return {};
    // A midnight time counts as no time, so a date-only value held as a date-time prints as a
    // plain date.
    if (dateTime.time() == QTime(0, 0))
        return date(dateTime.date());
    return dateTime.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

bool TurkishFormat::isNumber(const QVariant& value)
{
    // Currency is a user type and has no built-in id, so it is checked before the switch.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString TurkishFormat::display(const QVariant& value, const QString& mask)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return number(value.value<Currency>(), mask);
    if (isNumber(value))
        return number(value.toDouble(), mask);
    switch (value.typeId()) {
    case QMetaType::QDate:
        // With a mask, dates and date-times take it as a Qt date pattern, not a number picture.
        return mask.isEmpty() ? date(value.toDate()) : value.toDate().toString(mask);
    case QMetaType::QDateTime:
        return mask.isEmpty() ? dateTime(value.toDateTime()) : value.toDateTime().toString(mask);
    case QMetaType::QTime:
        return value.toTime().toString(mask.isEmpty() ? QStringLiteral("HH:mm:ss") : mask);
    case QMetaType::Bool:
        // Booleans print as the Turkish words for yes and no.
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    default:
        return value.toString();
    }
}

// A zero number or amount skips the mask and prints its general text "0"; any other value goes
// through the mask.
QString TurkishFormat::displayUnmaskedZero(const QVariant& value, const QString& mask)
{
    if (value.metaType() == QMetaType::fromType<Currency>() && value.value<Currency>().isZero())
        return display(value);
    if (isNumber(value) && value.toDouble() == 0)
        return display(value);
    return display(value, mask);
}

// Dots and underscores are removed first, so an untouched input-mask text such as "__.__.____"
// counts as empty. Otherwise the trimmed text must parse as a real dd.MM.yyyy date.
bool TurkishFormat::dateTextValid(const QString& text, bool required)
{
    QString digits = text;
    digits.remove(QLatin1Char('.')).remove(QLatin1Char('_'));
    if (digits.trimmed().isEmpty())
        return !required;
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy")).isValid();
}

QStringList TurkishFormat::monthNames()
{
    return {QStringLiteral("Ocak"),  QStringLiteral("Şubat"),   QStringLiteral("Mart"),   QStringLiteral("Nisan"),
            QStringLiteral("Mayıs"), QStringLiteral("Haziran"), QStringLiteral("Temmuz"), QStringLiteral("Ağustos"),
            QStringLiteral("Eylül"), QStringLiteral("Ekim"),    QStringLiteral("Kasım"),  QStringLiteral("Aralık")};
}
