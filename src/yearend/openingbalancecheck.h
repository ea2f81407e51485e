#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Proves a carry-forward: for every stock group the quantity held at the end of the working year
// (closing) equals what the next year's database opened with (opening), in both directions, so a
// group lost on the way and a group that appeared from nowhere both show. Consumables are grouped
// by unit, code, measure, price and VAT rate against the next year's opening slips of 2 January;
// durables by unit, code, registry number, measure, price and rate, each entry line less what left
// it in its own unit, against the carried-over slips. Each side is one statement of its own.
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
        QString text() const;
    };
    struct Result {
        int groups = 0; // groups compared
        QList<Difference> differences;
    };

    static DbError run(QSqlDatabase current, QSqlDatabase next, const QString& nextYear, Result* result);
    // The closing side alone (the set-based reference of the carry-forward's figures).
    static DbError readClosing(QSqlDatabase current, int* groups);
};
