#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The rows a report prints: a fixed number of rows, each giving a value per field name. Field names
// are matched without regard to case, as the database hands them out in upper case.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int count() const = 0;
    virtual QStringList fields() const = 0;
    // Null when the row or the field does not exist.
    virtual QVariant value(int row, const QString& field) const = 0;
};
