#pragma once

#include "platform/db/currency.h"

#include <QString>

// What the stock picker hands back to the exit, write-off, transfer and custody windows: the chosen
// lot's code, measure, remaining quantity (to four decimals), unit price, discount, VAT rate (that
// of the lot's first entry line) and registry number.
struct StockPick {
    QString code;
    QString name;
    QString unit;
    QString measure;
    Currency quantity;
    Currency price;
    Currency discount;
    Currency vatRate;
    qint64 registry = 0;
};
