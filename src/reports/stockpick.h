#pragma once

#include <QString>

// What the stock picker hands back to the exit, write-off, transfer and custody windows: the chosen
// lot's code, measure, remaining quantity (to four decimals), unit price, discount, VAT rate (that
// of the lot's first entry line) and registry number.
struct StockPick {
    QString code;
    QString name;
    QString unit;
    QString measure;
    double quantity = 0;
    double price = 0;
    double discount = 0;
    double vatRate = 0;
    qint64 registry = 0;
};
