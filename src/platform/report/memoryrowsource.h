#pragma once

#include "platform/report/rowsource.h"

#include <QHash>
#include <QList>
#include <QVariantMap>

// Rows kept in memory: a work list a window builds for one printout, or the rows read from a query.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(const QStringList& fields);

    // Values in the order of fields(); missing values are null.
    void addRow(const QVariantList& values);
    // Values by field name; names not yet known become new fields (earlier rows read null there).
    void addRow(const QVariantMap& values);
    void addField(const QString& field);
    void reserve(int rows) { m_rows.reserve(rows); }
    void clear() { m_rows.clear(); }

    int count() const override { return int(m_rows.size()); }
    QStringList fields() const override { return m_fields; }
    QVariant value(int row, const QString& field) const override;
    int fieldIndex(const QString& field) const { return m_index.value(field.toUpper(), -1); }

private:
    QStringList m_fields;
    QHash<QString, int> m_index; // upper-case name -> column
    QList<QVariantList> m_rows;
};
