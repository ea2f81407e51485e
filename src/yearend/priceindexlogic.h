#pragma once

#include "data/priceindextable.h"
#include "platform/db/dberror.h"

#include <QList>

class Session;

// The months of the price index table and the adding of a newly published month. A month is
// written on the data module's second connection, whose statements commit at once, so that the
// inflation adjustment's open work in the main transaction stays as it is.
class PriceIndexLogic {
public:
    explicit PriceIndexLogic(Session& session) : m_session(session) {}

    DbError load();
    // Oldest first.
    const QList<PriceIndexTable::Month>& months() const { return m_months; }
    // The month after the newest of the table: the one to be published next.
    PriceIndexTable::Month next() const;

    enum class Result { Stored, Refused, Kept };
    // Refused (with its message) when the value is not a number above 0 or the month is not over
    // yet; a month already in the table is replaced only when the user confirms.
    Result add(int year, int month, const QString& valueText);

private:
    Session& m_session;
    PriceIndexTable m_table;
    QList<PriceIndexTable::Month> m_months;
};
