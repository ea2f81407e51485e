#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The header of one entry slip as the registry list shows it: caption and value, read-only.
namespace EntrySlipDetail {

struct Field {
    QString caption;
    QString value;
};

// The captions in the order the window shows them.
QList<Field> emptyFields();
// The slip's values (dates dd.MM.yyyy); an unknown record number gives empty values.
DbError read(QSqlDatabase db, int kayno, QList<Field>* fields);

} // namespace EntrySlipDetail
