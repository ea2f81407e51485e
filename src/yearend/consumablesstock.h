#pragma once

#include "platform/db/currency.h"
#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The consumables still in the warehouses at year end, one row per unit, item code, measure,
// unit price and VAT rate: what entry slips brought in less what exit slips of the same unit took
// out under the same code, price, measure and rate. Write-offs and transfers are not subtracted.
// Ordered by unit, then item code. It is shown by the carry-forward window and is the input of the
// consumables opening slips.
struct ConsumablesStockRow {
    QString bkod;
    QString heskod;
    QString acik;
    QString olcu;
    QVariant bfiyat; // as stored (a double), so that it is written back unchanged
    QVariant kdvor;
    Currency gmik;
    Currency cmik;
    Currency mevcut() const { return gmik - cmik; }
};

// Every durable line of an entry or carried-over slip, for display: unit, slip, code, name,
// registry number, measure, quantity, price, VAT rate and amount, former number.
struct DurableLineRow {
    QString bkod;
    int kayno = 0;
    QString heskod;
    QString acik;
    int sicil = 0;
    QString olcu;
    Currency miktar;
    Currency bfiyat;
    Currency kdvor;
    Currency kdv;
    int esicil = 0;
};

class ConsumablesStock {
public:
    static DbError read(QSqlDatabase db, QList<ConsumablesStockRow>* rows);
    static DbError readDurableLines(QSqlDatabase db, QList<DurableLineRow>* rows);
};
