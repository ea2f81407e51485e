/*
 * Reads the entries and exits of one code and measure for the stock movements window. read()
 * builds one query for either side from the switches and an optional unit price, and sums
 * quantity, amount, VAT and total line by line. refresh() reads the entries and, with all exits
 * on, the exits; chooseEntry() reads the exits of the chosen entry's price lot.
 */
#include "reports/itemmovementslogic.h"

#include "platform/db/query.h"
#include "reports/reportfilter.h"

namespace {

const char* const kLines = R"(
    SELECT TH.HARNO, T.FISNO, T.TARIH, TH.HESKOD, TH.OLCU, TH.MIKTAR, TH.BFIYAT, TH.KDV
    FROM TISLEM T
    JOIN TASHAR TH ON TH.KAYNO = T.KAYNO)";
const char* const kOrder = " ORDER BY T.FISNO, TH.HARNO";

} // namespace

const QString ItemMovementsLogic::caption = QStringLiteral("TÜKETİM MALZEMELERİ STOK HAREKETLERİ");

void ItemMovementsLogic::setItem(const QString& code, const QString& name, const QString& measure)
{
    m_code = code.trimmed();
    m_name = name;
    m_measure = measure;
    // A new item drops any chosen entry, since that index referred to the old entry list.
    m_chosen = -1;
}

DbError ItemMovementsLogic::read(bool entries, const QVariant& price, QList<ItemMovement>* lines,
                                 ItemMovementTotals* totals) const
{
    QString types;
    if (entries)
        types = m_allEntries ? QStringLiteral("(T.TUR = 'G' OR T.TUR = 'D')") : QStringLiteral("T.TUR = 'G'");
    else
        types = m_withoutTransfers ? QStringLiteral("(T.TUR = 'Ç' OR T.TUR = 'K')")
                                   : QStringLiteral("(T.TUR = 'Ç' OR T.TUR = 'K' OR T.TUR = 'B')");
    ReportFilter f(types);
    if (entries && m_withoutTransfers)
        f.add(QStringLiteral("T.CESKOD <> 8"));
    // Example: code 150.01 (6 characters) matches every HESKOD starting with it, while an
    // 18-character code matches only itself.
    f.add(m_code.size() > 17 ? QStringLiteral("TH.HESKOD = ?") : QStringLiteral("TH.HESKOD STARTING WITH ?"), {m_code});
    f.add(QStringLiteral("TH.OLCU = ?"), {m_measure});
    // An invalid QVariant, as refresh() passes, adds no price filter.
    if (price.isValid())
        f.add(QStringLiteral("TH.BFIYAT = ?"), {price});
    Query q(m_db);
    if (!q.exec(QString::fromUtf8(kLines) + f.where() + QString::fromUtf8(kOrder), f.values()))
        return q.error();
    // The lists are cleared only after the query succeeds, so on an error the previous lines and
    // totals stay.
    lines->clear();
    *totals = {};
    while (q.next()) {
        ItemMovement m;
        m.harno = q.value(0).toInt();
        m.fisno = q.value(1).toInt();
        m.date = q.value(2).toDate();
        m.code = q.text(3);
        m.measure = q.text(4);
        m.quantity = Currency::fromVariant(q.value(5));
        m.price = Currency::fromVariant(q.value(6));
        m.storedPrice = q.value(6);
        m.vat = Currency::fromVariant(q.value(7));
        // Example: 4 × 12,50 gives an amount of 50,00; with 9,00 VAT the total is 59,00.
        m.amount = m.quantity * m.price;
        m.total = m.amount + m.vat;
        totals->quantity += m.quantity;
        totals->amount += m.amount;
        totals->vat += m.vat;
        totals->total += m.total;
        lines->append(m);
    }
    return {};
}

DbError ItemMovementsLogic::refresh()
{
    if (DbError e = read(true, {}, &m_entries, &m_entryTotals))
        return e;
    // The entry list was reread, so an earlier chosen index no longer points at a known entry.
    m_chosen = -1;
    if (m_allExits)
        return read(false, {}, &m_exits, &m_exitTotals);
    m_exits.clear();
    m_exitTotals = {};
    return {};
}

DbError ItemMovementsLogic::chooseEntry(int index)
{
    // Out of range, including -1, means no entry. With all exits on only the index is recorded, as
    // the exits already cover every lot.
    m_chosen = index >= 0 && index < m_entries.size() ? index : -1;
    if (m_allExits)
        return {};
    if (m_chosen < 0) {
        m_exits.clear();
        m_exitTotals = {};
        return {};
    }
    // The exits are matched on BFIYAT as the database returned it, not on the Currency value, so
    // the comparison uses the stored value unchanged.
    return read(false, m_entries.at(m_chosen).storedPrice, &m_exits, &m_exitTotals);
}
