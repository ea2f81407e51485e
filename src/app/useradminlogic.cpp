/*
 * Loads the user list and one user's rights rows from the main connection, guards changes with the
 * signed-in user's rights, the service-user rules and a re-typed password, and writes deletions
 * and rights updates through a SaveUnit. activate must run first: it sets the enable flags and
 * m_lastK, then loads the users. The service user may be changed only by itself, is never deleted
 * and never has its rights edited here.
 */
#include "app/useradminlogic.h"

#include "data/auditlog.h"
#include "data/passwordhash.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kUsers = R"(
    SELECT U.USR, U.HNO, U.ACIK, U.ACIK1, U.OZEL, B.BIRIM
    FROM USERS U LEFT JOIN BIRIM B ON (B.BKOD = U.OZEL))";
const char* const kRights = R"(SELECT KOD, G, K, D, S FROM RIGHTS WHERE HNO = ? ORDER BY KOD)";
const char* const kOwnPassword = R"(SELECT PSSWD FROM USERS WHERE USR = ?)";
const char* const kDeleteRights = R"(DELETE FROM RIGHTS WHERE HNO = ?)";
const char* const kDeleteUser = R"(DELETE FROM USERS WHERE HNO = ?)";
const char* const kUpdateRights = R"(UPDATE RIGHTS SET G = ?, K = ?, D = ?, S = ? WHERE HNO = ? AND KOD = ?)";
const QString kServiceUser = QStringLiteral("ZEMU");
} // namespace

DbError UserAdminLogic::activate()
{
    // All three flags start false, so when logins are not in force nothing is enabled and m_lastK
    // keeps whatever it held; each flag turns on only for the value "E".
    newEnabled = changeEnabled = deleteEnabled = false;
    if (m_session.tanim.loginsInForce()) {
        const RightsTable::Row r = m_session.rights.rowOf(26);
        m_lastK = r.k;
        newEnabled = r.k == QLatin1String("E");
        changeEnabled = r.d == QLatin1String("E");
        deleteEnabled = r.s == QLatin1String("E");
    }
    return loadUsers();
}

DbError UserAdminLogic::loadUsers()
{
    m_users.clear();
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kUsers)))
        return q.error();
    while (q.next())
        m_users << User{q.text(0), q.value(1).toInt(), q.text(2), q.text(3), q.text(4), q.text(5)};
    return {};
}

DbError UserAdminLogic::loadRights(int hno)
{
    m_rights.clear();
    // hno 0 leaves the rights empty without a query.
    if (hno == 0)
        return {};
    Query q(m_session.dm().mainConnection());
    if (!q.exec(QString::fromUtf8(kRights), {hno}))
        return q.error();
    while (q.next())
        m_rights << RightsTable::Row{q.value(0).toInt(), q.text(1), q.text(2), q.text(3), q.text(4)};
    return {};
}

bool UserAdminLogic::checkOwnPassword()
{
    // No askOwnPassword set, or nullopt from it, fails without a message; a wrong password shows
    // one. The stored password value is looked up by the signed-in user's label.
    const std::optional<QString> typed = askOwnPassword ? askOwnPassword() : std::nullopt;
    if (!typed)
        return false;
    const QString stored =
        Query::scalar(m_session.dm().mainConnection(), QString::fromUtf8(kOwnPassword), {m_session.user.label})
            .toString();
    if (!PasswordHash::verify(stored, *typed)) {
        m_session.messages().show(QStringLiteral("Yanlış Şifre Girdiniz..."));
        return false;
    }
    return true;
}

bool UserAdminLogic::mayChange(const User& user)
{
    if (user.usr == kServiceUser && m_session.user.label != kServiceUser) {
        m_session.messages().show(QStringLiteral("DİKKAT! Bu Kullanıcı üzerinde değişiklik yapamazsınız."));
        return false;
    }
    return checkOwnPassword();
}

bool UserAdminLogic::deleteUser(const User& user)
{
    Messages& messages = m_session.messages();
    // The password comes first, then the refusals, then the confirmation, so no confirmation is
    // asked and nothing is removed before the password passes.
    if (!checkOwnPassword())
        return false;
    if (user.usr == kServiceUser) {
        messages.show(QStringLiteral("ZEMU Kullanıcısını Silemezsiniz...."));
        return false;
    }
    if (user.usr == m_session.user.label) {
        messages.show(QStringLiteral("DİKKAT! Aktif Kullanıcı Silinemez...."));
        return false;
    }
    if (messages.ask(QStringLiteral("BU KULLANICI SİLİNECEKTİR ONAYLIYORMUSUNUZ")) != Messages::Answer::Yes)
        return false;
    if (const DbError e = removeUser(user)) {
        messages.show(e.text());
        return false;
    }
    loadUsers();
    return true;
}

bool UserAdminLogic::mayEditRights(const User& user)
{
    // m_lastK is set only in activate, so this reflects the rights read at the last activate.
    if (m_lastK == QLatin1String("H")) {
        m_session.messages().show(QStringLiteral("İşlem Yapma Yetkiniz Yoktur.."));
        return false;
    }
    if (user.usr == kServiceUser) {
        m_session.messages().show(QStringLiteral("ZEMU Kullanıcısının Yetkilerini Değiştiremezsiniz...."));
        return false;
    }
    return true;
}

DbError UserAdminLogic::removeUser(const User& user)
{
    SaveUnit unit(m_session.dm());
    // Rights rows go before the user row, and the audit entry is written before commit; a failed
    // step returns its error without reaching commit.
    if (DbError e = unit.run(kDeleteRights, {user.hno}))
        return e;
    if (DbError e = unit.run(kDeleteUser, {user.hno}))
        return e;
    AuditLog::writeAudit(m_session, QStringLiteral("No:%1 Adı:%2 Açık:%3").arg(user.hno).arg(user.usr, user.acik),
                         QStringLiteral("USER"), AuditLog::Kind::Delete);
    return unit.commit();
}

DbError UserAdminLogic::saveRights(int hno, const RightsTable::Row& row)
{
    SaveUnit unit(m_session.dm());
    // Updates only an existing row with this HNO and KOD; none is inserted when it is missing.
    if (DbError e = unit.run(kUpdateRights, {row.g, row.k, row.d, row.s, hno, row.kod}))
        return e;
    return unit.commit();
}
