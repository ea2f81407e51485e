#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariant>

// The registry numbers not in use between 1 and the highest one on a slip line: numbers freed by
// deleting a line, or skipped by a typed number. They can be given again only by typing them on an
// entry line or by changing a number in the registry list.
namespace UnusedRegistryNumbers {

// The walk over the registry numbers of the slip lines in ascending order: the expected number
// starts at 1; a value equal to it advances it; a greater value lists every number from the
// expected one up to the value less one and expects the value plus one. Null, 0, negative and
// repeated values list nothing and never lower the expected number. Nothing above the highest
// value is listed.
QList<int> walk(const QList<QVariant>& ascending);

// Reads the numbers of every slip line and walks them.
DbError read(QSqlDatabase db, QList<int>* unused);

} // namespace UnusedRegistryNumbers
