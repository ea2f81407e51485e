/*
 * Keeps one ledger's state and reads its figures through a new LedgerFigures on the session's main
 * connection for each call, so nothing is held open between reads. The usual order is loadItems
 * (or chooseItem or chooseItemName) to fix the current item, then refresh. query builds each read
 * from the selectors and the current item. The accessors then hand the lists and totals to the
 * window and to the export.
 */
#include "reports/ledgerlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/turkishformat.h"

LedgerLogic::LedgerLogic(Session& session, LedgerKind kind) : m_session(session), m_kind(kind), m_selectors(session) {}

DbError LedgerLogic::loadItems()
{
    QList<LedgerItem> items;
    const DbError e = LedgerFigures(m_session.dm().mainConnection())
                          .items(m_kind, m_selectors.unitCode(), m_selectors.warehouseCode(), &items);
    // The items are read into a local list first, so a failed read leaves the previous item list
    // and current item untouched.
    if (e)
        return e;
    m_items = items;
    if (!m_items.isEmpty()) {
        m_itemCode = m_items.first().code;
        m_itemName = m_items.first().name;
    }
    return {};
}

QStringList LedgerLogic::itemNames() const
{
    QStringList names;
    names.reserve(m_items.size());
    for (const LedgerItem& item : m_items)
        names << item.name;
    return names;
}

DbError LedgerLogic::chooseItemName(const QString& name)
{
    QString code;
    // On a failed read the current name and code stay as they were; when no code has this name the
    // name is still taken and the code becomes empty.
    if (DbError e = LedgerFigures(m_session.dm().mainConnection()).codeOfName(name, &code))
        return e;
    m_itemName = name;
    m_itemCode = code;
    return {};
}

void LedgerLogic::chooseItem(const QString& code, const QString& name)
{
    m_itemCode = code;
    m_itemName = name;
}

QString LedgerLogic::pickerMode() const
{
    return m_kind == LedgerKind::Consumables ? QStringLiteral("1") : QStringLiteral("2");
}

LedgerQuery LedgerLogic::query() const
{
    LedgerQuery q;
    q.kind = m_kind;
    q.unitCode = m_selectors.unitCode();
    q.warehouseCode = m_selectors.warehouseCode();
    q.month = m_selectors.month();
    q.code = m_itemCode;
    return q;
}

DbError LedgerLogic::refresh()
{
    const LedgerFigures figures(m_session.dm().mainConnection());
    const LedgerQuery q = query();
    // Reads stop at the first failure, and each read clears its list first. A failure in exits
    // therefore leaves new entries, an empty exit list and the previous totals.
    if (DbError e = figures.entries(q, &m_entries))
        return e;
    if (DbError e = figures.exits(q, &m_exits))
        return e;
    return figures.totals(q, &m_totals);
}

QString LedgerLogic::quantityText(Currency quantity) const
{
    return TurkishFormat::number(quantity,
                                 m_kind == LedgerKind::Consumables ? QStringLiteral("#,#") : QStringLiteral("#,0"));
}

QString LedgerLogic::amountText(Currency amount)
{
    return TurkishFormat::money(amount);
}

ReportHeaderBlock::Values LedgerLogic::headerValues() const
{
    ReportHeaderBlock::Values v = ReportHeaderBlock::values(m_session, m_selectors);
    v.itemName = m_itemName;
    v.itemCode = m_itemCode;
    return v;
}

QString LedgerLogic::exportTitle2() const
{
    return QStringLiteral("HARCAMA BİRİMİ:") + m_selectors.unitText() + QStringLiteral("   AMBAR :") +
           m_selectors.warehouseText() + QStringLiteral("   TAŞINIR ADI:") + m_itemName + QStringLiteral("   KODU:") +
           m_itemCode;
}

GridExport::Result LedgerLogic::exportLines(GridExport& exporter, const MemoryRowSource& lines,
                                            const QList<ExportColumn>& columns)
{
    QStringList captions;
    for (const ExportColumn& column : columns)
        captions << column.caption;
    QList<QStringList> rows;
    // Every cell goes through the column's own mask, in the same column order as the captions, so
    // each row lines up under its caption.
    for (int r = 0; r < lines.count(); ++r) {
        QStringList cells;
        for (const ExportColumn& column : columns)
            cells << TurkishFormat::display(lines.value(r, column.field), column.mask);
        rows << cells;
    }
    return exporter.exportTable(captions, rows, m_export.description());
}
