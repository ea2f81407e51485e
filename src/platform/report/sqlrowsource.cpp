/*
 * Copies the query into memory: the record's field names become the fields, then each remaining
 * row's values, in field order, become one row.
 */
#include "platform/report/sqlrowsource.h"

#include <QSqlQuery>
#include <QSqlRecord>

SqlRowSource::SqlRowSource(QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        addField(record.fieldName(i));
    while (query.next()) {
        QVariantList values;
        values.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            values << query.value(i);
        addRow(values);
    }
}
