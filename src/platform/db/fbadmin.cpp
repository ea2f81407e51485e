/*
 * Creates, drops, attaches to and sets forced writes on Firebird databases by calling the client
 * library's C API directly. attachParameters() builds the attach parameter buffer from the
 * location's user and password, and failure() turns the status vector filled by a failed call into
 * a DbError. The SQLCODE it carries lets callers use DbError's checks. Each operation attaches (or
 * creates), does its one step and detaches.
 */
#include "platform/db/fbadmin.h"

#include <ibase.h>

#include <QByteArray>
#include <QStringList>

namespace {

QString statusText(const ISC_STATUS* status)
{
    QStringList parts;
    const ISC_STATUS* cursor = status;
    char buffer[512];
    // fb_interpret advances cursor over the status vector and writes one message per call; the
    // messages are joined with "; ".
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        parts << QString::fromLocal8Bit(buffer).trimmed();
    return parts.join(QStringLiteral("; "));
}

DbError failure(const ISC_STATUS* status)
{
    const QString text = statusText(status);
    // A status without text still gives a non-empty message, so the result counts as an error.
    return DbError::fromEngineText(text.isEmpty() ? QStringLiteral("Firebird error") : text, isc_sqlcode(status));
}

// Text inside a quoted SQL literal: quotes doubled, so a path cannot end the literal.
QByteArray quoted(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QByteArray("'") + t.toUtf8() + QByteArray("'");
}

QByteArray attachParameters(const DbLocation& location, int forcedWrites = -1)
{
    // Each entry of the buffer is a tag byte, one length byte, then the value bytes, after the
    // version byte.
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char tag, const QByteArray& value) {
        dpb.append(tag);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    add(char(isc_dpb_user_name), location.user.toUtf8());
    add(char(isc_dpb_password), location.password.toUtf8());
    // -1 leaves the database's forced-writes setting unchanged; 0 or 1 sets it during the attach.
    if (forcedWrites >= 0)
        add(char(isc_dpb_force_write), QByteArray(1, char(forcedWrites)));
    return dpb;
}

} // namespace

namespace FbAdmin {

DbError createDatabase(const DbLocation& location)
{
    // A NUL would end the C string handed to the engine early.
    if (location.target().contains(QChar(0)))
        return DbError::plain(QStringLiteral("invalid database path"));
    const QByteArray sql = "CREATE DATABASE " + quoted(location.target()) + " USER " + quoted(location.user) +
                           " PASSWORD " + quoted(location.password) + " PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1254";
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Execute-immediate with an empty database handle runs CREATE DATABASE in SQL dialect 3, and
    // the new database stays attached through db.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr))
        return failure(status);
    // The result of the detach is not checked; the database exists at this point.
    isc_detach_database(status, &db);
    return {};
}

DbError dropDatabase(const DbLocation& location)
{
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    const QByteArray target = location.target().toUtf8();
    const QByteArray dpb = attachParameters(location);
    // The file must be attached before it can be dropped.
    if (isc_attach_database(status, 0, target.constData(), &db, short(dpb.size()), dpb.constData()))
        return failure(status);
    if (isc_drop_database(status, &db))
        return failure(status);
    return {};
}

} // namespace FbAdmin

namespace FbAdmin {

bool canAttach(const DbLocation& location)
{
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    const QByteArray target = location.target().toUtf8();
    const QByteArray dpb = attachParameters(location);
    // Every failure, whether a missing file or a wrong password, gives false; the status is
    // dropped.
    if (isc_attach_database(status, 0, target.constData(), &db, short(dpb.size()), dpb.constData()))
        return false;
    isc_detach_database(status, &db);
    return true;
}

DbError setForcedWrites(const DbLocation& location, bool on)
{
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    const QByteArray target = location.target().toUtf8();
    const QByteArray dpb = attachParameters(location, on ? 1 : 0);
    // The forced-writes tag in the parameter buffer changes the setting as the database is
    // attached, so attaching and detaching is all this step needs.
    if (isc_attach_database(status, 0, target.constData(), &db, short(dpb.size()), dpb.constData()))
        return failure(status);
    isc_detach_database(status, &db);
    return {};
}

} // namespace FbAdmin
