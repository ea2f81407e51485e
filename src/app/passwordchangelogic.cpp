/*
 * Checks a password change against the stored hash in the session user's record and writes the new
 * hash in one committed unit; each refusal shows its message and sets the focus for the window.
 */
#include "app/passwordchangelogic.h"

#include "data/passwordhash.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/db/saveunit.h"
#include "platform/ui/messages.h"

namespace {
const char* const kStored = R"(SELECT PSSWD FROM USERS WHERE HNO = ?)";
const char* const kStore = R"(UPDATE USERS SET PSSWD = ? WHERE HNO = ?)";
} // namespace

bool PasswordChangeLogic::saveEnabled() const
{
    // Rights section 28: either the add right or the change right is enough.
    return m_session.rights.canAdd(28) || m_session.rights.canChange(28);
}

bool PasswordChangeLogic::save(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    Messages& messages = m_session.messages();
    QSqlDatabase db = m_session.dm().mainConnection();
    const QString stored = Query::scalar(db, QString::fromUtf8(kStored), {m_session.user.number}).toString();
    if (!PasswordHash::verify(stored, oldPassword)) {
        messages.show(QStringLiteral("ESKİ ŞİFRE HATALI.."));
        focus = Field::Old;
        return false;
    }
    // The comparison is exact, so two empty fields match.
    if (newPassword != confirmation) {
        messages.show(QStringLiteral("ŞİFRENİZİ KONTROL EDİNİZ.."));
        focus = Field::New;
        return false;
    }
    SaveUnit unit(m_session.dm());
    // New password and repeat are equal here, so hashing the repeat stores the new password; a
    // failure in run or commit is shown and leaves the focus as it was.
    DbError e = unit.run(kStore, {PasswordHash::hash(confirmation), m_session.user.number});
    if (!e)
        e = unit.commit();
    if (e) {
        messages.show(e.text());
        return false;
    }
    focus = Field::None;
    return true;
}
