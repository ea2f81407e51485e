#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Proves a carry-forward: for every stock group what the working year carries by the year-end's
// rule (closing, see CarriedStock) equals what the next year's database opened with (opening), in
// both directions, so a group lost on the way and a group that appeared from nowhere both show.
// Consumables are grouped by unit, code, measure, price and VAT rate against the next year's
// opening slips of 2 January; durables by unit, code, registry number, measure, price and rate
// against the carried-over slips.
class OpeningBalanceCheck {
public:
    struct Difference {
        bool durable = false;
        QString bkod;
        QString heskod;
        int sicil = 0;
        QString olcu;
        Currency bfiyat;
        Currency kdvor;
        Currency closing;
        Currency opening;
        // "B01 150.01.01.01 ADET 5 KDV 18: closing 7, opening 8" (the command line's words)
        QString text() const;
        // The same in the program's words: "... kapanış 7, açılış 8"
        QString message() const;
    };
    struct Result {
        int groups = 0; // groups compared
        QList<Difference> differences;
        // The outcome as the program shows it after a run: the groups compared and each
        // difference, one a line.
        QString message(const QString& year, const QString& nextYear) const;
    };

    static DbError run(QSqlDatabase current, QSqlDatabase next, const QString& nextYear, Result* result);
    // The closing side alone.
    static DbError readClosing(QSqlDatabase current, int* groups);
};
