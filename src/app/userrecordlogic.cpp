/*
 * Holds one user's record for the record dialog. startNew or startChange fills the public fields,
 * and the dialog writes them back before save. save validates in order (name present, passwords
 * equal, name not used by another user), then store writes through one SaveUnit that is committed
 * last. A new user also gets a rights row for each section code user 1 has, with fixed flags and
 * the section 26 entry closed. Only a password hash is stored, and a change with both password
 * fields empty keeps the stored hash.
 */
#include "app/userrecordlogic.h"

#include "data/auditlog.h"
#include "data/passwordhash.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/db/transactionguard.h"
#include "platform/ui/messages.h"
#include "reference/referencelookup.h"

namespace {
// The highest HNO plus one, and 1 on an empty table. Example: HNOs 1, 3 and 8 give 9.
const char* const kNextNumber = R"(SELECT COALESCE(MAX(HNO), 0) + 1 FROM USERS)";
const char* const kUser = R"(SELECT USR, PSSWD, ACIK, ACIK1, OZEL FROM USERS WHERE HNO = ?)";
const char* const kNameUsed = R"(SELECT COUNT(*) SAY FROM USERS WHERE USR = ?)";
const char* const kNameUsedByOther = R"(SELECT COUNT(*) SAY FROM USERS WHERE USR = ? AND HNO <> ?)";
const char* const kInsertUser = R"(
    INSERT INTO USERS (USR, HNO, PSSWD, ACIK, ACIK1, OZEL) VALUES (?, ?, ?, ?, ?, ?))";
const char* const kUpdateUser = R"(
    UPDATE USERS SET USR = ?, PSSWD = ?, ACIK = ?, ACIK1 = ?, OZEL = ? WHERE HNO = ?)";
const char* const kFirstUserRights = R"(SELECT KOD FROM RIGHTS WHERE HNO = 1 ORDER BY KOD)";
// Each copied section starts with G and D set to E, and K and S set to H.
const char* const kInsertRight = R"(INSERT INTO RIGHTS (HNO, KOD, G, K, D, S) VALUES (?, ?, 'E', 'H', 'E', 'H'))";
// Run after the copies, so the new user's section 26 row ends with G set to H.
const char* const kNoUserAdmin = R"(UPDATE RIGHTS SET G = 'H' WHERE KOD = 26 AND HNO = ?)";
const QString kAll = QStringLiteral("TÜMÜ");
} // namespace

DbError UserRecordLogic::startNew()
{
    isNew = true;
    usr.clear();
    password.clear();
    confirmation.clear();
    acik.clear();
    acik1.clear();
    unit = QStringLiteral("0");
    unitName = kAll;
    m_storedHash.clear();
    DbError e;
    hno = Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kNextNumber), {}, &e).toInt();
    return e;
}

DbError UserRecordLogic::startChange(int number)
{
    isNew = false;
    hno = number;
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kUser), {number}))
        return q.error();
    // When no row is found, only isNew and hno have changed; the other fields keep their earlier
    // values.
    if (!q.next())
        return DbError::plain(QStringLiteral("user %1 not found").arg(number));
    usr = q.text(0);
    m_storedHash = q.text(1);
    acik = q.text(2);
    acik1 = q.text(3);
    // An empty OZEL is treated as code "0", shown as TÜMÜ.
    unit = q.text(4).isEmpty() ? QStringLiteral("0") : q.text(4);
    password.clear();
    confirmation.clear();
    // The query is closed before the unit lookup uses the same connection.
    q.close();
    unitName = unit == QLatin1String("0") ? kAll : ReferenceLookup(m_session.dm().mainConnection()).unitName(unit);
    return {};
}

QStringList UserRecordLogic::unitChoices()
{
    QStringList list{kAll};
    for (const CodeName& u : ReferenceLookup(m_session.dm().mainConnection()).units(ReferenceLookup::Order::Stored))
        list << u.name;
    return list;
}

void UserRecordLogic::chooseUnit(const QString& name)
{
    unitName = name;
    // Example: TÜMÜ gives "0"; any other name gives the code the lookup finds for it.
    unit = name == kAll ? QStringLiteral("0") : ReferenceLookup(m_session.dm().mainConnection()).unitCode(name);
}

bool UserRecordLogic::save()
{
    Messages& messages = m_session.messages();
    QSqlDatabase db = m_session.dm().mainConnection();
    // Reset first, so a refusal left from an earlier try does not steer the focus.
    focus = Field::None;
    if (usr.trimmed().isEmpty()) {
        messages.show(QStringLiteral("KULLANICI ADI HATALI.."));
        focus = Field::Name;
        return false;
    }
    // Compared before hashing; two empty fields pass, which on a change keeps the stored password.
    if (password != confirmation) {
        messages.show(QStringLiteral("ŞİFRENİZİ KONTROL EDİNİZ.."));
        focus = Field::Password;
        return false;
    }
    // A new user clashes with any row of that name; a change leaves out its own hno, so keeping
    // one's own name passes.
    const int used = isNew ? Query::scalar(db, QString::fromUtf8(kNameUsed), {usr}).toInt()
                           : Query::scalar(db, QString::fromUtf8(kNameUsedByOther), {usr, hno}).toInt();
    if (used > 0) {
        messages.show(QStringLiteral("BU KULLANICI ADI KAYITLIDIR.."));
        focus = Field::Name;
        return false;
    }
    // A change that leaves both password fields empty keeps the stored password.
    const QString stored = (!isNew && password.isEmpty()) ? m_storedHash : PasswordHash::hash(password);

    if (const DbError e = store(stored)) {
        messages.show(e.text());
        return false;
    }
    // Remembered only after the commit succeeds, so a later save with empty password fields keeps
    // this hash.
    m_storedHash = stored;
    return true;
}

DbError UserRecordLogic::store(const QString& storedHash)
{
    // Every step runs on this one save unit, and any failure returns before commit is reached.
    SaveUnit save(m_session.dm());
    if (isNew) {
        if (DbError e = save.run(kInsertUser, {usr, hno, storedHash, acik, acik1, unit}))
            return e;
        QList<int> codes;
        Query q(save.db());
        if (!q.exec(QString::fromUtf8(kFirstUserRights)))
            return q.error();
        // Section codes are collected in full before any rights row is inserted.
        while (q.next())
            codes << q.value(0).toInt();
        for (int kod : codes)
            if (DbError e = save.run(kInsertRight, {hno, kod}))
                return e;
        if (DbError e = save.run(kNoUserAdmin, {hno}))
            return e;
    } else if (DbError e = save.run(kUpdateUser, {usr, storedHash, acik, acik1, unit, hno})) {
        return e;
    }
    // The audit row is written inside the same save, before the commit. Example: user 9 named
    // AHMET gives "No:9 Adı:AHMET Açık:..." with both descriptions and the unit code.
    AuditLog::writeAudit(m_session, QStringLiteral("No:%1 Adı:%2 Açık:%3 %4 %5").arg(hno).arg(usr, acik, acik1, unit),
                         QStringLiteral("USER"), isNew ? AuditLog::Kind::New : AuditLog::Kind::Change);
    return save.commit();
}
