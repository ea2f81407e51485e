/*
 * Loads, checks and stores one FIRMA row, together with the province, district and activity lists
 * its card offers. startNew() or startChange() must run before save(): they reset the public
 * fields, load the choice lists and, for a change, record the row's version through m_version.
 * save() trims and checks the fields, then writes in a SaveUnit, rereads the version and writes
 * the audit row. The unit is released only when all of these steps succeed.
 */
#include "reference/firmcardlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kFirm = R"(
    SELECT FIRMA, YETKILI, VERDA, VERNO, TCKNO, ADRES, BANKA, SUBE, BANHES, TEL1, TEL2, TUR, ILKOD, ILCEKOD, FTKOD
    FROM FIRMA WHERE FKOD = ?)";
const char* const kNextKey = R"(SELECT COALESCE(MAX(FKOD), 0) + 1 YENINO FROM FIRMA)";
const char* const kInsert = R"(
    INSERT INTO FIRMA (FIRMA, YETKILI, VERDA, VERNO, TCKNO, ADRES, BANKA, SUBE, BANHES, TEL1, TEL2, TUR, ILKOD,
                       ILCEKOD, FTKOD, FKOD)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
const char* const kUpdate = R"(
    UPDATE FIRMA SET FIRMA = ?, YETKILI = ?, VERDA = ?, VERNO = ?, TCKNO = ?, ADRES = ?, BANKA = ?, SUBE = ?,
                     BANHES = ?, TEL1 = ?, TEL2 = ?, TUR = ?, ILKOD = ?, ILCEKOD = ?, FTKOD = ?
    WHERE FKOD = ?)";
const char* const kProvinces = R"(SELECT ILKOD, ILADI FROM IL ORDER BY ILADI COLLATE PXW_TURK)";
const char* const kDistricts = R"(SELECT ILCEKOD, ILCE FROM ILCE WHERE ILKOD = ? ORDER BY ILCE COLLATE PXW_TURK)";
const char* const kActivities = R"(SELECT FTKOD, FAAL FROM FAAL ORDER BY FAAL COLLATE PXW_TURK)";

// On failure the error is set when a pointer is given, and the list comes back empty.
QList<CodeName> readList(QSqlDatabase db, const char* sql, const QVariantList& values, DbError* error)
{
    QList<CodeName> list;
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql), values)) {
        if (error)
            *error = q.error();
        return list;
    }
    while (q.next())
        list << CodeName{q.text(0), q.text(1)};
    return list;
}

QVariant orNull(const QString& text)
{
    // Empty text becomes a null string, so blank fields are stored as NULL rather than as empty
    // text.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}
} // namespace

// The order matches the first eleven columns of kFirm and the first eleven placeholders of kInsert
// and kUpdate.
const QStringList FirmCardLogic::textColumns = {
    QStringLiteral("FIRMA"),  QStringLiteral("YETKILI"), QStringLiteral("VERDA"), QStringLiteral("VERNO"),
    QStringLiteral("TCKNO"),  QStringLiteral("ADRES"),   QStringLiteral("BANKA"), QStringLiteral("SUBE"),
    QStringLiteral("BANHES"), QStringLiteral("TEL1"),    QStringLiteral("TEL2")};

const QList<CodeName> FirmCardLogic::kinds = {{QStringLiteral("G"), QStringLiteral("Gerçek")},
                                              {QStringLiteral("T"), QStringLiteral("Tüzel")},
                                              {QStringLiteral("K"), QStringLiteral("Kamu")}};

const QString FirmCardLogic::duplicateMessage =
    QStringLiteral("DİKKAT! Bu Cari Hesap Kodu Başka Bir Kullanıcı Tarafından Alındı. Tekrar Kaydediniz..");

DbError FirmCardLogic::loadChoices()
{
    DbError e;
    QSqlDatabase db = m_session.dm().mainConnection();
    m_provinces = readList(db, kProvinces, {}, &e);
    // Activities are read only after the provinces were read successfully; the first error is
    // returned.
    if (!e)
        m_activities = readList(db, kActivities, {}, &e);
    return e;
}

QList<CodeName> FirmCardLogic::districts(const QString& province, DbError* error) const
{
    return readList(m_session.dm().mainConnection(), kDistricts, {province}, error);
}

DbError FirmCardLogic::startNew()
{
    isNew = true;
    fkod = 0;
    nameMissing = false;
    fields.clear();
    // A new firm starts as "G", with the province and district taken from the session's tanim.
    tur = QStringLiteral("G");
    ilkod = m_session.tanim.ilkod;
    ilcekod = m_session.tanim.ilcekd;
    ftkod = 0;
    m_version.forget();
    return loadChoices();
}

DbError FirmCardLogic::startChange(int key)
{
    if (DbError e = startNew())
        return e;
    isNew = false;
    fkod = key;
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kFirm), {key}))
        return q.error();
    // A missing firm leaves isNew false and fkod set to the key, with empty fields.
    if (!q.next())
        return DbError::plain(QStringLiteral("Cari hesap bulunamadı: %1").arg(key));
    for (int i = 0; i < textColumns.size(); ++i)
        fields.insert(textColumns.at(i), q.text(i));
    tur = q.text(11);
    ilkod = q.text(12);
    ilcekod = q.text(13);
    ftkod = q.value(14).toInt();
    return m_version.read(m_session.dm().mainConnection(), {key});
}

bool FirmCardLogic::save()
{
    Messages& messages = m_session.messages();
    nameMissing = false;
    changedElsewhere = false;
    for (const QString& c : textColumns)
        fields[c] = fields.value(c).trimmed();
    if (field("FIRMA").isEmpty()) {
        messages.show(QStringLiteral("DİKKAT! Cari Hesap Adı Boş Olamaz.."));
        nameMissing = true;
        return false;
    }
    SaveUnit unit(m_session.dm());
    DbError e;
    int key = fkod;
    if (isNew)
        key = Query::scalar(unit.db(), QString::fromUtf8(kNextKey), {}, &e).toInt();
    else if ((e = m_version.take(unit, {key}))) {
        messages.show(e.text());
        // Only this error rereads the firm, so that the card can show what is stored now; any
        // other error only refuses.
        if (e.message == RowVersion::changedElsewhereMessage) {
            changedElsewhere = true;
            if (DbError reread = startChange(key))
                messages.show(reread.text());
        }
        return false;
    }
    if (!e) {
        QVariantList values;
        for (const QString& c : textColumns)
            values << orNull(fields.value(c));
        values << tur << orNull(ilkod) << orNull(ilcekod)
               << (ftkod > 0 ? QVariant(ftkod) : QVariant(QMetaType(QMetaType::Int))) << key;
        e = unit.run(isNew ? kInsert : kUpdate, values);
    }
    if (!e)
        e = m_version.read(unit.db(), {key});
    if (e) {
        // Another workstation may have stored a firm under the same key since it was read.
        messages.show(e.isDuplicateKey() || e.isLockConflict() ? duplicateMessage : e.text());
        return false;
    }
    AuditLog::writeAudit(m_session,
                         QStringLiteral(" Kayıt No:") + QString::number(key) + QStringLiteral(" Cari:") +
                             field("FIRMA") + QStringLiteral(" Tck No:") + field("TCKNO") + QStringLiteral(" Tel:") +
                             field("TEL1") + QStringLiteral(" Yetkili:") + field("YETKILI"),
                         QStringLiteral("CARİ"), isNew ? AuditLog::Kind::New : AuditLog::Kind::Change);
    unit.release();
    // fkod and isNew are set only here, so a failed new save keeps fkod 0 and the next save takes
    // a fresh key, while a successful one makes later saves update.
    fkod = key;
    isNew = false;
    return true;
}
