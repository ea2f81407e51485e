/*
 * Keeps the report selections and turns names chosen in the selectors into codes through the
 * database. load() rebuilds both choice lists, each headed by "TÜMÜ", then reapplies the unit: a
 * bound user's own unit, or "TÜMÜ" when the kept unit name is no longer offered. Choosing a unit
 * by name or by code goes through lookUpUnit(), which keeps the unit's code and its accounting
 * code and name. The month is an index into monthChoices().
 */
#include "reports/reportselectors.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/turkishformat.h"
#include "reference/referencelookup.h"

namespace {

const char* const kUnitByName = R"(
    SELECT BKOD, MKOD, MUHASEBE FROM BIRIM WHERE BIRIM = ?)";

} // namespace

QStringList ReportSelectors::monthChoices()
{
    return QStringList{all()} + TurkishFormat::monthNames();
}

bool ReportSelectors::unitLocked() const
{
    return m_session.user.restricted();
}

DbError ReportSelectors::load()
{
    const ReferenceLookup lookup(m_session.dm().mainConnection());
    DbError error;
    const QList<CodeName> units = lookup.units(ReferenceLookup::Order::Code, &error);
    // An error from either lookup returns before the choice lists change, so the previous lists
    // stay.
    if (error)
        return error;
    const QList<CodeName> warehouses = lookup.warehouses(ReferenceLookup::Order::Code, &error);
    if (error)
        return error;
    m_unitChoices = QStringList{all()};
    for (const CodeName& u : units)
        m_unitChoices << u.name;
    m_warehouseChoices = QStringList{all()};
    for (const CodeName& w : warehouses)
        m_warehouseChoices << w.name;

    if (unitLocked())
        return chooseUnitCode(m_session.user.unitRestriction);
    // A kept unit name still on offer keeps its codes without a new read.
    if (!m_unitChoices.contains(m_unitText))
        return chooseUnit(all());
    return {};
}

DbError ReportSelectors::lookUpUnit(const QString& name)
{
    Query q(m_session.dm().mainConnection());
    // A failed query leaves every unit value as it was.
    if (!q.exec(QString::fromUtf8(kUnitByName), {name}))
        return q.error();
    m_unitText = name;
    if (q.next()) { // the first unit of that name
        m_unitCode = q.text(0);
        m_accountingCode = q.text(1);
        m_accountingName = q.text(2);
    } else {
        // An unknown name keeps its text but clears the code, so no unit filter applies; the
        // accounting values stay as they were.
        m_unitCode.clear();
    }
    return {};
}

DbError ReportSelectors::chooseUnit(const QString& text)
{
    // A bound user asking for any other text falls back to the bound code; the same text is simply
    // looked up again.
    if (unitLocked() && text != m_unitText)
        return chooseUnitCode(m_session.user.unitRestriction);
    if (text.isEmpty() || text == all()) {
        m_unitText = all();
        m_unitCode.clear();
        return {};
    }
    return lookUpUnit(text);
}

DbError ReportSelectors::chooseUnitCode(const QString& code)
{
    const QString wanted = unitLocked() ? m_session.user.unitRestriction : code;
    if (wanted.isEmpty())
        return chooseUnit(all());
    DbError error;
    const QString name = ReferenceLookup(m_session.dm().mainConnection()).unitName(wanted, &error);
    if (error)
        return error;
    if (name.isEmpty()) { // a code without a unit row still filters
        m_unitText = wanted;
        m_unitCode = wanted;
        return {};
    }
    DbError e = lookUpUnit(name);
    m_unitCode = wanted; // two units may share a name; the code handed over wins
    return e;
}

DbError ReportSelectors::chooseWarehouse(const QString& text)
{
    if (text.isEmpty() || text == all()) {
        m_warehouseText = all();
        m_warehouseCode.clear();
        return {};
    }
    DbError error;
    const QString code = ReferenceLookup(m_session.dm().mainConnection()).warehouseCode(text, &error);
    if (error)
        return error;
    m_warehouseText = text;
    m_warehouseCode = code;
    return {};
}
