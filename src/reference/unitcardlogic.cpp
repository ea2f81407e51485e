/*
 * Checks and writes one BIRIM row, holding its values by column name in fields. startNew or
 * startChange must come first: they set isNew and original, and for a change they read the row and
 * its RowVersion. save trims the fields and checks the code, the name and, for a new unit, code
 * uniqueness, in that order. It then inserts or updates, reads the version again, writes the audit
 * row and commits through one SaveUnit. On failure it sets focus, and changedElsewhere when
 * needed, for the dialog.
 */
#include "reference/unitcardlogic.h"

#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kUnit = R"(
    SELECT BKOD, BIRIM, DADSOY, DGOR, HADSOY, HGOR, MKOD, MUHASEBE, MYADSOY, MYGOR, KKYET, KKGOR
    FROM BIRIM WHERE BKOD = ?)";
const char* const kCodeUsed = R"(SELECT COUNT(*) SAY FROM BIRIM WHERE BKOD = ?)";
const char* const kInsert = R"(
    INSERT INTO BIRIM (BKOD, BIRIM, DADSOY, DGOR, HADSOY, HGOR, MKOD, MUHASEBE, MYADSOY, MYGOR, KKYET, KKGOR)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
// The code is the unit's identity on every slip: a change never moves it.
const char* const kUpdate = R"(
    UPDATE BIRIM SET BIRIM = ?, DADSOY = ?, DGOR = ?, HADSOY = ?, HGOR = ?, MKOD = ?, MUHASEBE = ?, MYADSOY = ?,
                     MYGOR = ?, KKYET = ?, KKGOR = ?
    WHERE BKOD = ?)";
} // namespace

// The order matches the SELECT in kUnit, so startChange stores result column i under
// columns.at(i).
const QStringList UnitCardLogic::columns = {
    QStringLiteral("BKOD"),    QStringLiteral("BIRIM"), QStringLiteral("DADSOY"), QStringLiteral("DGOR"),
    QStringLiteral("HADSOY"),  QStringLiteral("HGOR"),  QStringLiteral("MKOD"),   QStringLiteral("MUHASEBE"),
    QStringLiteral("MYADSOY"), QStringLiteral("MYGOR"), QStringLiteral("KKYET"),  QStringLiteral("KKGOR")};

const QString UnitCardLogic::duplicateMessage =
    QStringLiteral("DİKKAT! Bu Birim Kodu Kayıtlıdır. Başka Bir Kod Giriniz.");

void UnitCardLogic::startNew()
{
    isNew = true;
    original.clear();
    fields.clear();
    focus = Field::None;
    // A new unit has no stored row, so any version read for an earlier card is dropped.
    m_version.forget();
}

DbError UnitCardLogic::startChange(const QString& bkod)
{
    isNew = false;
    original = bkod;
    fields.clear();
    focus = Field::None;
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kUnit), {bkod}))
        return q.error();
    // An unknown code gives a plain error and leaves fields empty.
    if (!q.next())
        return DbError::plain(QStringLiteral("Birim bulunamadı: %1").arg(bkod));
    for (int i = 0; i < columns.size(); ++i)
        fields.insert(columns.at(i), q.text(i));
    return m_version.read(m_session.dm().mainConnection(), {bkod});
}

bool UnitCardLogic::save()
{
    Messages& messages = m_session.messages();
    focus = Field::None;
    changedElsewhere = false;
    // The trimmed values are stored back, so the checks, the write and the audit text all use
    // trimmed values.
    for (const QString& c : columns)
        fields[c] = fields.value(c).trimmed();
    // A change always keeps the code the card was opened with, and a BKOD edited in fields during
    // a change is ignored.
    const QString code = isNew ? field("BKOD") : original;
    if (code.isEmpty()) {
        messages.show(QStringLiteral("DİKKAT! Birin Kodunu Girmelisiniz."));
        focus = Field::Code;
        return false;
    }
    if (field("BIRIM").isEmpty()) {
        messages.show(QStringLiteral("DİKKAT! Birin Adını Girmelisiniz."));
        focus = Field::Name;
        return false;
    }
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

    QVariantList values;
    // The loop starts at 1 to leave out BKOD. The insert puts the code first and the update puts
    // it last for its WHERE, so 11 values plus the code fill the 12 placeholders of either
    // statement.
    for (int i = 1; i < columns.size(); ++i)
        values << fields.value(columns.at(i));
    SaveUnit unit(m_session.dm());
    if (!isNew) {
        // This applies to a change only. When the error is RowVersion's changed-elsewhere message,
        // the row is read again into fields and isNew stays false.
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
    DbError e = isNew ? unit.run(kInsert, QVariantList{code} + values) : unit.run(kUpdate, values + QVariantList{code});
    if (!e)
        e = m_version.read(unit.db(), {code});
    if (!e) {
        // The audit row is written only after both the write and the version read succeeded, and
        // before the commit.
        AuditLog::writeAudit(m_session,
                             QStringLiteral(" Kodu:") + code + QStringLiteral(" Adı:") + field("BIRIM") +
                                 QStringLiteral(" Har.Yet:") + field("HADSOY") + QStringLiteral(" Düz:") +
                                 field("DADSOY") + QStringLiteral(" Muh.Yet:") + field("MYADSOY"),
                             QStringLiteral("BİRİM"), isNew ? AuditLog::Kind::New : AuditLog::Kind::Change);
        e = unit.commit();
    }
    if (e) {
        // Another workstation may have stored the same code since the check.
        messages.show(e.isDuplicateKey() ? duplicateMessage : e.text());
        focus = e.isDuplicateKey() ? Field::Code : Field::None;
        return false;
    }
    // After success the card counts as an existing unit, so a second F5 updates this code instead
    // of inserting it again.
    original = code;
    isNew = false;
    return true;
}
