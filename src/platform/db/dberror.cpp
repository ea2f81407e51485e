#include "platform/db/dberror.h"

const QString DbError::textTooLongMessage =
    QStringLiteral("DİKKAT! Girilen yazı alanına sığmıyor; lütfen kısaltınız..");
const QString DbError::characterNotStorableMessage =
    QStringLiteral("DİKKAT! Girilen yazıda kaydedilemeyen karakterler var; yalnız Türkçe ve Latin harfler, "
                   "rakamlar ve işaretler kullanılabilir..");
const QString DbError::numberTooLargeMessage =
    QStringLiteral("DİKKAT! Girilen sayı alanına sığmıyor; lütfen kontrol ediniz..");

QString DbError::text() const
{
    if (isValueTooLarge())
        return message;
    QString line = message.simplified();
    if (code != 0)
        line += QStringLiteral(" (SQLCODE %1)").arg(code);
    if (!statement.isEmpty())
        line += QStringLiteral(" [%1]").arg(statement.simplified());
    return line;
}

DbError DbError::fromQuery(const QSqlQuery& query)
{
    return fromSqlError(query.lastError(), query.lastQuery());
}

DbError DbError::fromSqlError(const QSqlError& error, const QString& statement)
{
    if (!error.isValid())
        return {};
    DbError e;
    e.message = error.text().trimmed();
    if (e.message.isEmpty())
        e.message = QStringLiteral("database error");
    e.code = error.nativeErrorCode().toInt();
    e.statement = statement;
    // A value that does not fit its column. The engine's text and the statement mean nothing to
    // the user; the statement is dropped so that text() shows the clear message alone. The
    // client library cuts a text longer than its parameter's buffer at a byte, which can split a
    // letter: the engine then reports a malformed string instead of the truncation.
    const QString raw = error.text();
    const auto says = [&raw](const char* words) { return raw.contains(QLatin1String(words), Qt::CaseInsensitive); };
    const QString* clear = nullptr;
    if (says("string right truncation") || says("Malformed string"))
        clear = &textTooLongMessage;
    else if (says("Cannot transliterate"))
        clear = &characterNotStorableMessage;
    else if (e.code == valueTooLargeCode && says("numeric value is out of range"))
        clear = &numberTooLargeMessage;
    if (clear) {
        e.message = *clear;
        e.statement.clear();
    }
    return e;
}
