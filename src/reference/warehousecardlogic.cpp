/*
 * Keeps the editable values of one AMBAR row and the rules for writing them. startNew clears
 * everything for an insert. startChange reads a stored warehouse and its row version, and must
 * come before any save of a change. save checks in a fixed order: code, name, free code on insert,
 * and the unchanged version on a change. It then writes the row, refreshes the version, adds the
 * audit row and commits in one SaveUnit, and reports through the focus and changedElsewhere flags.
 */
#include "reference/warehousecardlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kWarehouse = R"(SELECT AKOD, AMBAR, AADSOY, AGOR, BKOD FROM AMBAR WHERE AKOD = ?)";
const char* const kCodeUsed = R"(SELECT COUNT(*) SAY FROM AMBAR WHERE AKOD = ?)";
const char* const kInsert = R"(INSERT INTO AMBAR (AKOD, AMBAR, AADSOY, AGOR) VALUES (?, ?, ?, ?))";
// The code is the warehouse's identity on every slip: a change never moves it.
const char* const kUpdate = R"(UPDATE AMBAR SET AMBAR = ?, AADSOY = ?, AGOR = ? WHERE AKOD = ?)";
} // namespace

// Shared by the up-front code check and the duplicate-key error on commit, so both cases show the
// same text.
const QString WarehouseCardLogic::duplicateMessage =
    QStringLiteral("DİKKAT! Bu Ambar Kodu Kayıtlıdır. Başka Bir Kod Giriniz.");

void WarehouseCardLogic::startNew()
{
    isNew = true;
    original.clear();
    akod.clear();
    ambar.clear();
    aadsoy.clear();
    agor.clear();
    bkod.clear();
    focus = Field::None;
    // Dropping the stored version means a new card has nothing to compare against when it is
    // saved.
    m_version.forget();
}

DbError WarehouseCardLogic::startChange(const QString& code)
{
    // startNew clears every field and flag first, so a missing row or a failed query leaves an
    // empty card rather than the previous warehouse.
    startNew();
    isNew = false;
    original = code;
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kWarehouse), {code}))
        return q.error();
    if (!q.next())
        return DbError::plain(QStringLiteral("Ambar bulunamadı: %1").arg(code));
    akod = q.text(0);
    ambar = q.text(1);
    aadsoy = q.text(2);
    agor = q.text(3);
    bkod = q.text(4);
    // The row version is read right after the values, so a later save can tell whether the row
    // changed in between.
    return m_version.read(m_session.dm().mainConnection(), {code});
}

bool WarehouseCardLogic::save()
{
    Messages& messages = m_session.messages();
    // Both result flags are reset on every call, so stale values from an earlier failed save never
    // reach the dialog.
    focus = Field::None;
    changedElsewhere = false;
    // A change always saves under the code the card was opened with; only a new card takes the
    // typed, trimmed code.
    const QString code = isNew ? akod.trimmed() : original;
    if (code.isEmpty()) {
        messages.show(QStringLiteral("DİKKAT! Ambar Kodunu Girmelisiniz."));
        focus = Field::Code;
        return false;
    }
    if (ambar.trimmed().isEmpty()) {
        messages.show(QStringLiteral("DİKKAT! Ambar Adını Girmelisiniz."));
        focus = Field::Name;
        return false;
    }
    // The count query catches a taken code before any write. Its own error is reported at the code
    // field in the same way.
    if (isNew) {
        DbError e;
        const int used =
            Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kCodeUsed), {code}, &e).toInt();
        if (e || used > 0) {
            messages.show(e ? e.text() : duplicateMessage);
            focus = Field::Code;
            return false;
        }
    }
    SaveUnit unit(m_session.dm());
    if (!isNew) {
        // The version check runs inside the save unit before the update. The changed-elsewhere
        // error additionally rereads the card, so the dialog can show the values stored by the
        // other save.
        if (DbError e = m_version.take(unit, {code})) {
            messages.show(e.text());
            if (e.message == RowVersion::changedElsewhereMessage) {
                changedElsewhere = true;
                if (DbError reread = startChange(code))
                    messages.show(reread.text());
            }
            return false;
        }
    }
    DbError e = isNew ? unit.run(kInsert, {code, ambar.trimmed(), aadsoy.trimmed(), agor.trimmed()})
                      : unit.run(kUpdate, {ambar.trimmed(), aadsoy.trimmed(), agor.trimmed(), code});
    // The version is read again through the unit's connection after the write, so it matches the
    // row just stored.
    if (!e)
        e = m_version.read(unit.db(), {code});
    if (!e) {
        // The unit code in the audit text is bkod as stored, which is empty for a new warehouse.
        AuditLog::writeAudit(m_session,
                             QStringLiteral(" Kodu:") + code + QStringLiteral(" Adı:") + ambar.trimmed() +
                                 QStringLiteral(" Birim:") + bkod + QStringLiteral(" Yet:") + aadsoy.trimmed() +
                                 QStringLiteral(" Gör:") + agor.trimmed(),
                             QStringLiteral("AMBAR"), isNew ? AuditLog::Kind::New : AuditLog::Kind::Change);
        e = unit.commit();
    }
    if (e) {
        // Another workstation may have stored the same code since the check.
        messages.show(e.isDuplicateKey() ? duplicateMessage : e.text());
        focus = e.isDuplicateKey() ? Field::Code : Field::None;
        return false;
    }
    // After success the card counts as a stored warehouse, so a further F5 updates it under the
    // same code.
    akod = original = code;
    isNew = false;
    return true;
}
