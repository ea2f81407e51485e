#include "reports/reportselectors.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

namespace {

const char* const kUnits = R"(
    SELECT BKOD, BIRIM FROM BIRIM ORDER BY BKOD)";

const char* const kUnitByName = R"(
    SELECT BKOD, MKOD, MUHASEBE FROM BIRIM WHERE BIRIM = ?)";

const char* const kUnitNameByCode = R"(
    SELECT BIRIM FROM BIRIM WHERE BKOD = ?)";

const char* const kWarehouses = R"(
    SELECT AMBAR FROM AMBAR ORDER BY AKOD)";

const char* const kWarehouseByName = R"(
    SELECT AKOD FROM AMBAR WHERE AMBAR = ?)";

} // namespace

QStringList ReportSelectors::monthChoices()
{
    return {all(),
            QStringLiteral("Ocak"),
            QStringLiteral("Şubat"),
            QStringLiteral("Mart"),
            QStringLiteral("Nisan"),
            QStringLiteral("Mayıs"),
            QStringLiteral("Haziran"),
            QStringLiteral("Temmuz"),
            QStringLiteral("Ağustos"),
            QStringLiteral("Eylül"),
            QStringLiteral("Ekim"),
            QStringLiteral("Kasım"),
            QStringLiteral("Aralık")};
}

bool ReportSelectors::unitLocked() const
{
    return m_session.user.restricted();
}

DbError ReportSelectors::load()
{
    const QSqlDatabase db = m_session.dm().mainConnection();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kUnits)))
        return q.error();
    m_unitChoices = QStringList{all()};
    while (q.next())
        m_unitChoices << q.text(1);
    if (!q.exec(QString::fromUtf8(kWarehouses)))
        return q.error();
    m_warehouseChoices = QStringList{all()};
    while (q.next())
        m_warehouseChoices << q.text(0);

    if (unitLocked())
        return chooseUnitCode(m_session.user.unitRestriction);
    if (!m_unitChoices.contains(m_unitText))
        return chooseUnit(all());
    return {};
}

DbError ReportSelectors::lookUpUnit(const QString& name)
{
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kUnitByName), {name}))
        return q.error();
    m_unitText = name;
    if (q.next()) { // the first unit of that name
        m_unitCode = q.text(0);
        m_accountingCode = q.text(1);
        m_accountingName = q.text(2);
    } else {
        m_unitCode.clear();
    }
    return {};
}

DbError ReportSelectors::chooseUnit(const QString& text)
{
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
    const QString name =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kUnitNameByCode), {wanted}, &error).toString();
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
    const QVariant code =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kWarehouseByName), {text}, &error);
    if (error)
        return error;
    m_warehouseText = text;
    m_warehouseCode = code.toString();
    return {};
}
