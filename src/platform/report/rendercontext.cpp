/*
 * Reads values of the current row and sums a field over the inclusive row range m_first to m_last.
 */
#include "platform/report/rendercontext.h"

#include "platform/db/currency.h"
#include "platform/report/rowsource.h"

QVariant RenderContext::value(const QString& field) const
{
    return m_rows && m_row >= 0 ? m_rows->value(m_row, field) : QVariant();
}

QVariant RenderContext::sum(const QString& field) const
{
    double total = 0;
    Currency exact;
    bool amounts = false;
    if (m_rows) {
        for (int r = m_first; r <= m_last; ++r) {
            const QVariant value = m_rows->value(r, field);
            amounts = amounts || value.metaType() == QMetaType::fromType<Currency>();
            total += value.toDouble();
            exact += Currency::fromVariant(value);
        }
    }
    // If any value in the range is a Currency, the exact sum is returned; otherwise the double
    // total is returned. An empty range gives a double zero.
    return amounts ? QVariant::fromValue(exact) : QVariant(total);
}
