/*
 * Checks a user name and password against the USERS table on the main connection and fills the
 * session's user on a match. commandLine() tries the first two arguments once; accept() serves the
 * dialog and counts presses; finishLogin() then copies the rights and the unit name.
 */
#include "app/loginlogic.h"

#include "data/passwordhash.h"
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "reference/referencelookup.h"

namespace {
const char* const kByArguments = R"(SELECT HNO, USR, PSSWD, ACIK FROM USERS WHERE USR = ?)";
const char* const kByDialog = R"(SELECT HNO, USR, PSSWD, ACIK, ACIK1, OZEL FROM USERS WHERE USR = ?)";
} // namespace

bool LoginLogic::commandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    Query q(m_session.dm().mainConnection());
    // A missing second argument reaches verify() as an empty password, since QStringList::value()
    // returns an empty string past the end.
    if (!q.exec(QString::fromUtf8(kByArguments), {arguments.value(0)}) || !q.next())
        return false;
    if (!PasswordHash::verify(q.text(2), arguments.value(1)))
        return false;
    m_session.user.number = q.value(0).toInt();
    m_session.user.label = q.text(1);
    m_session.user.description = q.text(3);
    m_session.user.unitRestriction = QStringLiteral("0");
    return true;
}

void LoginLogic::activate()
{
    result = 0;
    counter = 1;
    name = m_session.user.label;
}

LoginLogic::Focus LoginLogic::accept(const QString& typedName, const QString& password)
{
    Messages& messages = m_session.messages();
    m_session.user.unitRestriction = QStringLiteral("0");
    // activate() starts the counter at 1 and each failure adds one, so the fourth press is the
    // last: leave() sets result 2 first, and a match on that press still overwrites it with 1.
    const bool last = counter == 4;
    if (last)
        leave();
    const Focus retry = last ? Focus::Closed : Focus::Name;

    Query q(m_session.dm().mainConnection());
    const bool found = q.exec(QString::fromUtf8(kByDialog), {typedName}) && q.next();
    // Besides the query's match, the stored USR must equal the typed text exactly as QString
    // compares it.
    if (!found || q.text(1) != typedName) {
        messages.show(QStringLiteral(" KULLANICI ADI HATALI"));
        ++counter;
        return retry;
    }
    if (!PasswordHash::verify(q.text(2), password)) {
        messages.show(QStringLiteral(" YANLIŞ ŞİFRE "));
        ++counter;
        return last ? Focus::Closed : Focus::Password;
    }
    m_session.user.number = q.value(0).toInt();
    m_session.user.description = q.text(3);
    // An empty OZEL column (index 5) falls back to "0", the same value commandLine() sets.
    m_session.user.unitRestriction = q.text(5).isEmpty() ? QStringLiteral("0") : q.text(5);
    result = 1;
    return Focus::Closed;
}

void LoginLogic::finishLogin(const QString& typedName)
{
    // runLogin() passes an empty name after a command-line login, so the label commandLine() set
    // stays.
    if (!typedName.isEmpty())
        m_session.user.label = typedName;
    QSqlDatabase db = m_session.dm().mainConnection();
    m_session.rights.copyRights(db, m_session.user.number);
    // The settings row was read before the login: show the bound user's unit now.
    m_session.user.unitName =
        m_session.user.restricted() ? ReferenceLookup(db).unitName(m_session.user.unitRestriction) : QString();
}
