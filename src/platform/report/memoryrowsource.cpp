/*
 * Keeps named columns and rows of values in memory. A case-insensitive index maps upper-cased
 * names to column positions, and value() uses it to read a cell. It returns null for an unknown
 * field, a row out of range, or a row shorter than the field list.
 */
#include "platform/report/memoryrowsource.h"

MemoryRowSource::MemoryRowSource(const QStringList& fields)
{
    for (const QString& f : fields)
        addField(f);
}

void MemoryRowSource::addField(const QString& field)
{
    // A repeated name (two joined tables with the same column) keeps its place; lookups find the
    // first one.
    const QString key = field.toUpper();
    if (!m_index.contains(key))
        m_index.insert(key, int(m_fields.size()));
    m_fields << field;
}

void MemoryRowSource::addRow(const QVariantList& values)
{
    m_rows << values;
}

void MemoryRowSource::addRow(const QVariantMap& values)
{
    // The row starts at the current field count. Each unknown key appends a field and grows this
    // row, so rows added earlier stay shorter and read null in the new column.
    QVariantList row(m_fields.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        int column = fieldIndex(it.key());
        if (column < 0) {
            addField(it.key());
            column = int(m_fields.size()) - 1;
            row.resize(m_fields.size());
        }
        row[column] = it.value();
    }
    m_rows << row;
}

QVariant MemoryRowSource::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const int column = fieldIndex(field);
    const QVariantList& values = m_rows.at(row);
    return column >= 0 && column < values.size() ? values.at(column) : QVariant();
}
