#pragma once

#include "platform/db/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// Numbers and dates the way Turkish forms print them: 1.234,56 and dd.MM.yyyy.
//
// Number masks follow the usual picture syntax: "0" is a required digit, "#" an optional one,
// "," anywhere in the integer part asks for thousands separators, "." starts the decimals, text
// around the digits is kept, and up to three sections separated by ";" give the positive,
// negative and zero pictures. So "#,0.00" prints 1.234,56 and 0,00; "#,0" prints 1.235 and 0;
// "#,#" and "#" print nothing for a zero. An empty mask prints the general number: the shortest
// text that gives the value back, with a decimal comma and no thousands separators.
//
// An amount (Currency) prints exactly: its four decimals are cut to the picture's with a half going
// away from zero, as printed figures are rounded (1,005 → "1,01"), and its general number is its
// decimals without trailing zeros. A Currency held in a QVariant prints the same way.
class TurkishFormat {
public:
    static QString number(double value, const QString& mask);
    static QString number(Currency value, const QString& mask);
    static QString money(double value) { return number(value, QStringLiteral("#,0.00")); }
    static QString money(Currency value) { return number(value, QStringLiteral("#,0.00")); }
    static QString general(double value);
    static QString general(Currency value);
    static QString date(const QDate& date);
    // "Ocak" … "Aralık", as the month choosers list them.
    static QStringList monthNames();
    // A typed date field (day.month.year; the blanks of an input mask allowed while empty): an
    // empty field is valid unless required, a filled one must be a real date (not 31.02.2026).
    static bool dateTextValid(const QString& text, bool required);
    static QString dateTime(const QDateTime& dateTime);

    // What a field shows: empty for null, numbers through the mask, dates as dd.MM.yyyy (or through
    // the mask, a QDate pattern), anything else as its text.
    static QString display(const QVariant& value, const QString& mask = {});
    // As display(), except that a zero prints unmasked (its general number), the way forms keep the
    // masked columns of empty lines blank while a real 0 still shows.
    static QString displayUnmaskedZero(const QVariant& value, const QString& mask);

    static bool isNumber(const QVariant& value);
};
