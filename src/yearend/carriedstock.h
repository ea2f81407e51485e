#pragma once

#include <initializer_list>

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// What the year-end carries into the next year: one definition, read by the carry-forward, the
// lists its window shows before the run, the closing = opening proof and the next-year control.
//
// Consumables (codes starting "150"), per unit, item code, measure, unit price and VAT rate: what
// entry slips brought in (lines above 0) less what exit, write-off and transfer slips of the same
// unit took out under the same code, measure, price and rate. A group is carried when that is
// above 0. A transfer's mirror entry brings the goods into the receiving unit.
//
// Durables (every other code): each numbered line (registry number not 0) of an entry or
// carried-over slip, less what exit, write-off and transfer slips of its unit took out under the
// same registry number, code, measure and price. A line is carried when something is left.
//
// The slip kinds whose lines leave a unit are the same for both: "Ç", "K" and "B".

struct ConsumablesStockRow {
    QString bkod;
    QString heskod;
    QString acik;
    QString olcu;
    QVariant bfiyat; // as stored (a double), so that it is written back unchanged
    QVariant kdvor;
    Currency gmik; // entered
    Currency cmik; // left
    Currency mevcut() const { return gmik - cmik; }
    bool carried() const { return mevcut() > Currency(); }
};

struct DurableStockLine {
    int kayno = 0;
    int harno = 0;
    QString bkod;
    QDate tarih;
    QString heskod;
    QString acik;
    int sicil = 0;
    QString olcu;
    Currency miktar; // the line's quantity
    Currency left;   // what left its registry number in its unit
    // As stored, written back unchanged.
    QVariant bfiyat;
    QVariant kdvor;
    QVariant kdv;
    QVariant esicil;
    QVariant artis;
    Currency remaining() const { return miktar - left; }
    bool carried() const { return remaining() > Currency(); }
};

namespace CarriedStock {

// Every consumables group with an entry, ordered by unit, code, measure, price and rate.
DbError consumables(QSqlDatabase db, QList<ConsumablesStockRow>* rows);

// Every numbered durable line of entry and carried-over slips with what left it. `condition`
// narrows the lines (an SQL condition over T = TISLEM, H = TASHAR and P = HPLAN, its values bound
// in order); `order` replaces the order by slip and line number.
DbError durables(QSqlDatabase db, QList<DurableStockLine>* lines, const QString& condition = {},
                 const QVariantList& values = {}, const QString& order = {});

// The key figures are matched on: the values in order, prices and rates as stored.
QString matchKey(std::initializer_list<QVariant> parts);
QString consumablesKey(const QVariant& bkod, const QVariant& heskod, const QVariant& olcu, const QVariant& bfiyat,
                       const QVariant& kdvor);

} // namespace CarriedStock
