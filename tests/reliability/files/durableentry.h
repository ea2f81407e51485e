#pragma once

#include "platform/db/currency.h"
#include "slips/entrysliplogic.h"

#include <QDate>
#include <QString>

// An entry slip of a desk and a computer (two durables, so the save also gives registry numbers),
// filled in on `date` at `price` each and not yet saved; false when the slip would not open or a
// code was not taken.
inline bool fillDurableEntry(EntrySlipLogic& slip, const QDate& date, int price)
{
    if (slip.prepare(0))
        return false;
    slip.header().set(QStringLiteral("TARIH"), date);
    for (const QString& code : {QStringLiteral("255.01.01.01.01"), QStringLiteral("255.02.01.01.01.03")}) {
        const int row = slip.appendLine();
        if (slip.typeCode(row, code) != EntrySlipLogic::CodeResult::Taken)
            return false;
        slip.setMeasure(row, QStringLiteral("ADET"));
        slip.setNumber(row, EntrySlipLogic::Field::Quantity, Currency::fromInt(1));
        slip.setNumber(row, EntrySlipLogic::Field::Price, Currency::fromInt(price));
    }
    return true;
}
