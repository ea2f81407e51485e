/*
 * Holds the state behind the stock status list and picker. open() sets caption, kind and kind lock
 * for a mode and loads the selectors; refresh() reads lots into the full list and narrow() filters
 * it into the shown list. select() applies the picking rules to a shown row, fills the result and
 * sets the mode to 1.
 */
#include "reports/stockstatuslogic.h"

#include "data/codeplan.h"
#include "data/session.h"
#include "platform/db/datamodule.h"

const QString StockStatusLogic::noStockMessage = QStringLiteral("DİKKAT! Stok Miktarı Yetersiz.");
const QString StockStatusLogic::gridHint = QStringLiteral("Seçmek İçin İlgili Hesap Üzerinde Çift Tıklayınız.");

StockStatusLogic::StockStatusLogic(Session& session) : m_session(session), m_selectors(session) {}

QStringList StockStatusLogic::kinds()
{
    return {QStringLiteral("Tüketim Malzemesi"), QStringLiteral("Demirbaşlar"),
            QStringLiteral("Taşıt ve İş Makinaları"), QStringLiteral("Demirbaş, Taşıt ve İş Makinaları")};
}

QStringList StockStatusLogic::orderings()
{
    return {QStringLiteral("Sicil No"), QStringLiteral("Hesap Kodu"), QStringLiteral("Hesap Adı"),
            QStringLiteral("Birim Kodu")};
}

// Any mode outside 0–4 takes the default branch, keeping caption and kind from the last open and
// locking the kind.
DbError StockStatusLogic::open(int mode, const QString& unitCode)
{
    static const QString base = QStringLiteral("AMBARDA BULUNAN TAŞINIR LİSTESİ");
    m_mode = mode;
    switch (mode) {
    case 0:
        m_caption = QStringLiteral("TAŞINIR LİSTESİ");
        query.kind = StockKind::Consumables;
        m_kindLocked = false;
        break;
    case 1:
        m_caption = base + QStringLiteral(" (TÜKETİM)");
        query.kind = StockKind::Consumables;
        m_kindLocked = true;
        break;
    case 2:
        m_caption = base + QStringLiteral(" (DEMİRBAŞ)");
        query.kind = StockKind::Fixtures;
        m_kindLocked = true;
        break;
    case 3:
        m_caption = base + QStringLiteral(" (TAŞIT İŞ MAKİNASI)");
        query.kind = StockKind::Vehicles;
        m_kindLocked = true;
        break;
    case 4:
        m_caption = base + QStringLiteral(" (DEMİRBAŞ / TAŞIT İŞ MAKİNASI)");
        query.kind = StockKind::Durables;
        m_kindLocked = true;
        break;
    default: // searches of other lists: caption and kind as they were
        m_kindLocked = true;
        break;
    }
    // The registry filter only applies to non-consumable kinds, so a registry left from an earlier
    // durable mode is zeroed here.
    if (!registryShown())
        query.registry = 0;
    if (DbError e = m_selectors.load())
        return e;
    // Only modes 1–4 preset the caller's unit; in modes 0 and 5, or with an empty code, the unit
    // stays as loaded.
    if (mode >= 1 && mode <= 4 && !unitCode.isEmpty())
        return m_selectors.chooseUnitCode(unitCode);
    return {};
}

void StockStatusLogic::setKind(StockKind kind)
{
    if (m_kindLocked)
        return;
    query.kind = kind;
    if (!registryShown())
        query.registry = 0;
}

DbError StockStatusLogic::refresh()
{
    query.unitCode = m_selectors.unitCode();
    // Reads without the typed parts so narrow() can filter locally; on failure the full list is
    // emptied and the grid shows no lots rather than old ones.
    const DbError e =
        StockFigures(m_session.dm().mainConnection()).lots(StockFigures::withoutTypedParts(query), &m_allLots);
    if (e)
        m_allLots.clear();
    narrow();
    return e;
}

void StockStatusLogic::narrow()
{
    m_lots = StockFigures::narrowLots(m_allLots, query);
}

StockStatusLogic::CodeColour StockStatusLogic::codeColour(const QString& code)
{
    // E.g. "150" (3 characters) is an account; codes of 18 or more characters are plain without
    // asking the database; other codes are looked up once and cached, a failed lookup being cached
    // as no sub-codes.
    if (levelColoursOff)
        return CodeColour::Plain;
    if (code.size() == 3)
        return CodeColour::Account;
    if (code.size() >= 18)
        return CodeColour::Plain;
    auto it = m_parents.constFind(code);
    if (it == m_parents.constEnd()) {
        const std::optional<bool> parent = CodePlan(m_session.dm().mainConnection()).hasSubCodes(code);
        it = m_parents.insert(code, parent.value_or(false));
    }
    return *it ? CodeColour::Parent : CodeColour::Plain;
}

StockStatusLogic::Selection StockStatusLogic::select(int row)
{
    if (row < 0 || row >= m_lots.size())
        return Selection::NoRow;
    const StockLot& lot = m_lots.at(row);
    // In mode 0 a row opens its movements, before any database check.
    if (m_mode == 0)
        return Selection::MovementList;

    // A code with codes under it is no detail code (a 21-character code never has any).
    const std::optional<bool> parent = CodePlan(m_session.dm().mainConnection()).hasSubCodes(lot.code, &m_lastError);
    if (!parent)
        return Selection::Failed;
    if (*parent)
        return Selection::NotDetail;
    // Zero or negative remaining stock counts as none.
    if (lot.remaining <= Currency())
        return Selection::NoStock;

    const std::optional<Currency> rate =
        StockFigures(m_session.dm().mainConnection()).entryVatRate(lot.code, lot.price, lot.measure, &m_lastError);
    if (m_lastError)
        return Selection::Failed;
    // Starts from a default StockPick so no field from an earlier pick survives.
    m_result = StockPick{};
    m_result.code = lot.code;
    m_result.name = lot.name;
    m_result.unit = lot.unit;
    m_result.measure = lot.measure;
    m_result.quantity = lot.remaining;
    m_result.price = lot.price;
    m_result.discount = lot.discount;
    // A missing entry VAT rate falls back to the lot's own rate.
    m_result.vatRate = rate.value_or(lot.vatRate);
    m_result.registry = lot.registry;
    m_mode = 1;
    return Selection::Chosen;
}

QString StockStatusLogic::selectionMessage(Selection selection) const
{
    switch (selection) {
    case Selection::NotDetail:
        return CodePlan::notDetailMessage;
    case Selection::NoStock:
        return noStockMessage;
    case Selection::Failed:
        return m_lastError.text();
    // Chosen, NoRow and MovementList have no message.
    default:
        return {};
    }
}

QString StockStatusLogic::movementHeading(const StockLot& lot)
{
    // E.g. code "150.01.01" and name "Kalem" give "150.01.01 : Kalem".
    return lot.code + QStringLiteral(" : ") + lot.name;
}
