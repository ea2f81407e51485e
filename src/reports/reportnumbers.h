#pragma once

#include "platform/report/turkishformat.h"

#include <QVariant>
#include <cmath>

// Amounts and quantities of the reports: values are taken as currency values (four decimals) and
// shown "#,0.00"; quantities of the stock lists show their general number ("0" for nothing).
namespace ReportNumbers {

inline double currency(double value)
{
    const double r = std::round(value * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r; // no "-0"
}
inline double currency(const QVariant& value)
{
    return currency(value.toDouble());
}
inline QString money(double value)
{
    return TurkishFormat::money(currency(value));
}
inline QString quantity(double value)
{
    return TurkishFormat::general(currency(value));
}

} // namespace ReportNumbers
