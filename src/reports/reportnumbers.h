#pragma once

#include "platform/db/currency.h"
#include "platform/report/turkishformat.h"

// Amounts and quantities of the reports: amounts are shown "#,0.00"; quantities of the stock
// lists show their general number ("0" for nothing). Both are Currency values, printed exactly.
namespace ReportNumbers {

inline QString money(Currency value)
{
    return TurkishFormat::money(value);
}
inline QString quantity(Currency value)
{
    return TurkishFormat::general(value);
}

} // namespace ReportNumbers
