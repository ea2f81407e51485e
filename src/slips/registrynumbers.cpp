/*
 * Guards a registry number (SICIL) by counting rows that carry it: in ZIMHAR, and for a typed
 * number also in TASHAR lines of other slips. Each check returns one of the refusal texts or an
 * empty text. All queries go through count(), which copies the query's error into the caller's
 * DbError when one is given. On an error count() returns zero, so a failed query gives an empty
 * text rather than a refusal.
 */
#include "slips/registrynumbers.h"

#include "platform/db/query.h"

namespace {

const char* const kInCustody = R"(
    SELECT COUNT(*) SAY FROM ZIMHAR WHERE SICIL = ?)";

const char* const kOnOtherSlip = R"(
    SELECT COUNT(*) SAY FROM TASHAR WHERE SICIL = ? AND KAYNO <> ?)";

const char* const kInCustodyForEdit = R"(
    SELECT COUNT(*) SAY FROM ZIMHAR WHERE SICIL <> 0 AND SICIL = ?)";

const char* const kInCustodyWithCode = R"(
    SELECT COUNT(*) SAY FROM ZIMHAR WHERE SICIL = ? AND HESKOD = ?)";

// Runs a COUNT(*) query and returns its single value. The error is written out whether or not it
// is set, so each call replaces what an earlier call left in *error.
int count(QSqlDatabase db, const char* sql, const QVariantList& values, DbError* error)
{
    DbError e;
    const int n = Query::scalar(db, QString::fromUtf8(sql), values, &e).toInt();
    if (error)
        *error = e;
    return e ? 0 : n;
}

} // namespace

namespace RegistryNumbers {

const QString inUseTypedMessage = QStringLiteral("DİKKAT! Bu Taşınır Kullanımda olduğundan değişiklik yapamazsınız..");
const QString usedElsewhereMessage = QStringLiteral("DİKKAT! Bu Sicil Kullanılmıştır.");
const QString inUseEditMessage = QStringLiteral("DİKKAT! Bu Taşınır Kullanımda olduğundan Değiştiremezsiniz..");
const QString inUseDeleteMessage = QStringLiteral("DİKKAT! Bu Taşınır Kullanımda olduğundan Silemezsiniz..");

QString checkTyped(QSqlDatabase db, int sicil, int kayno, DbError* error)
{
    // The number is looked up in ZIMHAR first; only when it is absent there are other slips' lines
    // (KAYNO not equal to kayno) checked.
    if (count(db, kInCustody, {sicil}, error) > 0)
        return inUseTypedMessage;
    // Stops after a failed first query. Otherwise the second count() would overwrite the first
    // error with its own result.
    if (error && error->isError())
        return {};
    if (count(db, kOnOtherSlip, {sicil, kayno}, error) > 0)
        return usedElsewhereMessage;
    return {};
}

QString checkEdit(QSqlDatabase db, int sicil, DbError* error)
{
    // Zero or a negative number means no number, so nothing is queried and *error is left as the
    // caller had it.
    if (sicil <= 0)
        return {};
    return count(db, kInCustodyForEdit, {sicil}, error) > 0 ? inUseEditMessage : QString();
}

// Unlike checkEdit, a ZIMHAR row refuses only when it has both the number and this item code
// (HESKOD).
QString checkDelete(QSqlDatabase db, int sicil, const QString& heskod, DbError* error)
{
    if (sicil <= 0)
        return {};
    return count(db, kInCustodyWithCode, {sicil, heskod}, error) > 0 ? inUseDeleteMessage : QString();
}

} // namespace RegistryNumbers
