#include "platform/report/rendercontext.h"

#include "platform/report/rowsource.h"

QVariant RenderContext::value(const QString& field) const
{
    return m_rows && m_row >= 0 ? m_rows->value(m_row, field) : QVariant();
}

double RenderContext::sum(const QString& field) const
{
    double total = 0;
    if (!m_rows)
        return total;
    for (int r = m_first; r <= m_last; ++r)
        total += m_rows->value(r, field).toDouble();
    return total;
}
