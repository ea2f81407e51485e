/*
 * Reads the price index table on the data module's committed connection, keeps its list of months,
 * proposes the month after the newest and adds a month after checking its value and that it has
 * ended. add reloads the table before looking for a value already there and again after storing,
 * so months() matches what was written.
 */
#include "yearend/priceindexlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/turkishformat.h"
#include "platform/ui/messages.h"
#include "yearend/inflationadjustmentlogic.h"

// m_months is cleared first, so after a failed read months() is empty.
DbError PriceIndexLogic::load()
{
    m_months.clear();
    DbError e;
    QSqlDatabase db = m_session.dm().committedConnection(&e);
    if (!e)
        e = PriceIndexTable::read(db, &m_table);
    if (e)
        return e;
    m_months = m_table.months();
    return {};
}

PriceIndexTable::Month PriceIndexLogic::next() const
{
    const PriceIndexTable::Month newest = m_table.newest();
    // An empty table, whose newest month has year 0, proposes January 2006.
    if (newest.year == 0)
        return {2006, 1, {}};
    // December rolls into January of the next year: newest 2023-12 gives 2024-01; 2024-05 gives
    // 2024-06.
    return newest.month == 12 ? PriceIndexTable::Month{newest.year + 1, 1, {}}
                              : PriceIndexTable::Month{newest.year, newest.month + 1, {}};
}

PriceIndexLogic::Result PriceIndexLogic::add(int year, int month, const QString& valueText)
{
    Messages& messages = m_session.messages();
    const std::optional<Currency> value = Currency::parse(valueText);
    if (!value || *value <= Currency()) {
        messages.show(QStringLiteral("DİKKAT! Endeks değeri 0'dan büyük bir sayı olmalıdır."));
        return Result::Refused;
    }
    const QDate today = m_session.clock().today();
    // Months are compared as year*12+month. On 2024-03-15, 2024-02 gives 24290, below 24291, and
    // is accepted; 2024-03 itself equals 24291 and is refused.
    if (month < 1 || month > 12 || year < 1900 || year * 12 + month >= today.year() * 12 + today.month()) {
        messages.show(QStringLiteral("DİKKAT! Henüz sona ermemiş bir ayın endeksi girilemez."));
        return Result::Refused;
    }
    // The table is read again, so the check for a value already present sees what is committed
    // now.
    if (DbError e = load()) {
        messages.show(e.text());
        return Result::Refused;
    }
    if (const std::optional<Currency> present = m_table.value(year, month)) {
        const QString question = QStringLiteral("DİKKAT! %1 endeksi tabloda var (%2). %3 olarak değiştirilsin mi?")
                                     .arg(InflationAdjustmentLogic::monthText(year, month),
                                          TurkishFormat::money(*present), TurkishFormat::money(*value));
        // Any answer but Yes leaves the stored value and writes nothing.
        if (messages.ask(question) != Messages::Answer::Yes)
            return Result::Kept;
    }
    DbError e;
    QSqlDatabase db = m_session.dm().committedConnection(&e);
    if (!e)
        e = PriceIndexTable::store(db, year, month, *value);
    // Reloaded after the write, so months() and next() include the new month.
    if (!e)
        e = load();
    if (e) {
        messages.show(e.text());
        return Result::Refused;
    }
    return Result::Stored;
}
