#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>

// The guards on registry numbers of durable entry lines: a number typed on a line, and editing or
// deleting a line whose number is in custody. Each returns the refusal to show, or an empty text.
namespace RegistryNumbers {

extern const QString inUseTypedMessage; // "DİKKAT! Bu Taşınır Kullanımda olduğundan değişiklik yapamazsınız.."
extern const QString usedElsewhereMessage; // "DİKKAT! Bu Sicil Kullanılmıştır."
extern const QString inUseEditMessage;     // "DİKKAT! Bu Taşınır Kullanımda olduğundan Değiştiremezsiniz.."
extern const QString inUseDeleteMessage;   // "DİKKAT! Bu Taşınır Kullanımda olduğundan Silemezsiniz.."

// A number typed on a line of slip kayno: refused when a custody line carries it, or when a line
// of another slip does.
QString checkTyped(QSqlDatabase db, int sicil, int kayno, DbError* error);
// Before a line with this number is edited: refused while a custody line carries it.
QString checkEdit(QSqlDatabase db, int sicil, DbError* error);
// Before the line is deleted: refused while a custody line carries the number with the code.
QString checkDelete(QSqlDatabase db, int sicil, const QString& heskod, DbError* error);

} // namespace RegistryNumbers
