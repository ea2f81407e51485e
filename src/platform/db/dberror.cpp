#include "platform/db/dberror.h"

const QString DbError::textTooLongMessage =
    QStringLiteral("DİKKAT! Girilen yazı alanına sığmıyor; lütfen kısaltınız..");
const QString DbError::characterNotStorableMessage =
    QStringLiteral("DİKKAT! Girilen yazıda kaydedilemeyen karakterler var; yalnız Türkçe ve Latin harfler, "
                   "rakamlar ve işaretler kullanılabilir..");
const QString DbError::numberTooLargeMessage =
    QStringLiteral("DİKKAT! Girilen sayı alanına sığmıyor; lütfen kontrol ediniz..");
const QString DbError::notDatabaseMessage =
    QStringLiteral("DİKKAT! Dosya bu programın veritabanı dosyası değil ya da bozuk; açılamadı..");
const QString DbError::otherEngineMessage =
    QStringLiteral("DİKKAT! Veritabanı dosyası başka bir veritabanı sürümüyle oluşturulmuş; bu sürümle açılamıyor..");
const QString DbError::readOnlyMessage =
    QStringLiteral("DİKKAT! Veritabanı klasörüne yazılamıyor (salt okunur). Klasörün yazma iznini kontrol ediniz..");
const QString DbError::diskFullMessage = QStringLiteral("DİKKAT! Diskte yer kalmadı. Kayıt yapılamadı.");
// The commit may have reached the server before its answer was lost: the text claims no more
// than is known. A server that stops answering has its connection cut by the server watch, so it
// ends here too.
const QString DbError::connectionLostMessage =
    QStringLiteral("DİKKAT! Veritabanı sunucusu ile bağlantı koptu ya da sunucu yanıt vermiyor; kayıt yapılamamış "
                   "olabilir. Son kaydı kontrol ediniz; gerekirse programı yeniden başlatınız..");

bool DbError::isClear() const
{
    return refusal || isValueTooLarge() || message == notDatabaseMessage || message == otherEngineMessage ||
           message == readOnlyMessage || message == diskFullMessage || message == connectionLostMessage;
}

QString DbError::text() const
{
    if (isClear())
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
    return fromEngineText(error.text(), error.nativeErrorCode().toInt(), statement);
}

DbError DbError::fromEngineText(const QString& raw, int code, const QString& statement)
{
    DbError e;
    e.message = raw.trimmed();
    if (e.message.isEmpty())
        e.message = QStringLiteral("database error");
    e.code = code;
    e.statement = statement;
    // A value that does not fit its column, or a fault of the file or the connection. The
    // engine's text and the statement mean nothing to the user; the statement is dropped so that
    // text() shows the clear message alone. The client library cuts a text longer than its
    // parameter's buffer at a byte, which can split a letter: the engine then reports a malformed
    // string instead of the truncation.
    const auto says = [&raw](const char* words) { return raw.contains(QLatin1String(words), Qt::CaseInsensitive); };
    const QString* clear = nullptr;
    if (says("string right truncation") || says("Malformed string"))
        clear = &textTooLongMessage;
    else if (says("Cannot transliterate"))
        clear = &characterNotStorableMessage;
    else if (e.code == valueTooLargeCode && says("numeric value is out of range"))
        clear = &numberTooLargeMessage;
    // The engine reports these with SQLCODE -902 or -901 and the operating system's words.
    else if (says("No space left on device") || says("Disk quota exceeded") || says("could not expand"))
        clear = &diskFullMessage;
    else if (says("unsupported on-disk structure"))
        clear = &otherEngineMessage;
    else if (says("is not a valid database") || says("File size is less than expected"))
        clear = &notDatabaseMessage;
    else if (says("Read-only file system") || says("read-write access to database") ||
             says("attempt to write a read-only database"))
        clear = &readOnlyMessage;
    else if (says("Error reading data from the connection") || says("Error writing data to the connection") ||
             says("connection shutdown") || says("connection lost") || says("Connection reset by peer") ||
             says("Broken pipe"))
        clear = &connectionLostMessage;
    if (clear) {
        e.message = *clear;
        e.statement.clear();
    }
    return e;
}
