/*
 * Builds the WHERE text and its positional values together: each non-blank condition is bracketed
 * and joined by AND, and its values are appended in the same call, so the values stay in the order
 * of their question marks.
 */
#include "reports/reportfilter.h"

#include "reports/reportselectors.h"

ReportFilter& ReportFilter::add(const QString& condition, const QVariantList& values)
{
    // A blank condition adds neither text nor values, even when values are passed.
    if (condition.trimmed().isEmpty())
        return *this;
    if (!m_conditions.isEmpty())
        m_conditions += QStringLiteral(" AND ");
    // The brackets keep an OR inside a condition from binding across the AND.
    m_conditions += QLatin1Char('(') + condition + QLatin1Char(')');
    m_values += values;
    return *this;
}

ReportFilter& ReportFilter::addSelections(const ReportSelectors& selectors, const Columns& columns,
                                          const QString& itemCondition, const QVariantList& itemValues)
{
    return addSelections(selectors.unitCode(), selectors.warehouseCode(), selectors.month(), columns, itemCondition,
                         itemValues);
}

ReportFilter& ReportFilter::addSelections(const QString& unitCode, const QString& warehouseCode, int month,
                                          const Columns& columns, const QString& itemCondition,
                                          const QVariantList& itemValues)
{
    // A selection is skipped when nothing is chosen (empty code) or the report names no column for
    // it; its value is then not bound either.
    if (!unitCode.isEmpty() && !columns.unit.isEmpty())
        add(columns.unit + QStringLiteral(" = ?"), {unitCode});
    if (!warehouseCode.isEmpty() && !columns.warehouse.isEmpty())
        add(columns.warehouse + QStringLiteral(" = ?"), {warehouseCode});
    add(itemCondition, itemValues);
    // Month 0 or any value outside 1–12 means every month; a chosen month matches that month of
    // any year.
    if (month >= 1 && month <= 12 && !columns.date.isEmpty())
        add(QStringLiteral("EXTRACT(MONTH FROM %1) = ?").arg(columns.date), {month});
    return *this;
}
