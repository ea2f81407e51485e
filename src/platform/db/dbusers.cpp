/*
 * Manages the program's database user on a Firebird server: ensureUser() makes it, grant() gives
 * it rights on every user table, generator and standalone procedure, and grantees() finds the
 * users that already hold rights. Each function reads the system tables first through names() or
 * Query::scalar(), then issues DDL statement by statement. Each function stops at the first
 * failing statement and returns its DbError; grants made before that stay in place.
 * grantToGrantees() joins these steps after a schema change, and it is a no-op for a connection
 * that may not grant.
 */
#include "platform/db/dbusers.h"

#include "platform/db/query.h"

#include <QRegularExpression>

namespace {

// Counts matching rows in the server's user list: 0 when the user is missing, otherwise present.
const char* const kUserExists = R"(SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = ?)";
// RDB$RELATIONS holds views as well as tables, so both are granted; system objects are left out.
const char* const kTables = R"(
    SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
    WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1)";
const char* const kGenerators = R"(
    SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
    WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1)";
// Procedures inside packages are left out; only standalone ones are granted.
const char* const kProcedures = R"(
    SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES
    WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL ORDER BY 1)";
// TANIM's grantees other than its owner, SYSDBA and PUBLIC are taken as the program users.
const char* const kGrantees = R"(
    SELECT DISTINCT TRIM(P.RDB$USER) FROM RDB$USER_PRIVILEGES P
    JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME
    WHERE P.RDB$RELATION_NAME = 'TANIM' AND P.RDB$USER_TYPE = 8 AND P.RDB$USER <> R.RDB$OWNER_NAME
      AND P.RDB$USER <> 'SYSDBA' AND P.RDB$USER <> 'PUBLIC'
    ORDER BY 1)";
// Gives 1 when the current user is SYSDBA, TANIM's owner or holds the RDB$ADMIN role, otherwise 0.
const char* const kMayGrant = R"(
    SELECT COUNT(*) FROM RDB$RELATIONS
    WHERE RDB$RELATION_NAME = 'TANIM' AND (CURRENT_USER = 'SYSDBA' OR CURRENT_USER = RDB$OWNER_NAME
                                           OR CURRENT_ROLE = 'RDB$ADMIN'))";

// The first column of every row as text; on failure an empty list with the error written through
// error, which must not be null.
QStringList names(QSqlDatabase db, const char* sql, DbError* error)
{
    QStringList list;
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql))) {
        *error = q.error();
        return {};
    }
    while (q.next())
        list << q.text(0);
    return list;
}

// Names from the system tables are identifiers of the database; quoted so that any of them is
// taken as it is.
QString quotedName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace

namespace DbUsers {

QString normalName(const QString& name)
{
    // At most 31 characters: one leading letter and up to 30 more.
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    // For example, " zentaro " becomes "ZENTARO", while "a-b" or "1abc" give an empty string.
    const QString n = name.trimmed().toUpper();
    return plain.match(n).hasMatch() ? n : QString();
}

bool isAdministrator(const QString& name)
{
    return name.trimmed().compare(administrator, Qt::CaseInsensitive) == 0;
}

DbError ensureUser(QSqlDatabase adminDb, const QString& name, const QString& password, bool* created)
{
    if (created)
        *created = false;
    const QString user = normalName(name);
    // The administrator is refused, so ensureUser never touches SYSDBA's password.
    if (user.isEmpty() || isAdministrator(user))
        return DbError::plain(QStringLiteral("not a name for the program's database user: %1").arg(name));
    DbError error;
    const int present = Query::scalar(adminDb, QString::fromUtf8(kUserExists), {user}, &error).toInt();
    if (error)
        return error;
    // An existing user is left alone; the given password is not compared or set.
    if (present > 0)
        return {};
    if (password.isEmpty())
        return DbError::plain(
            QStringLiteral("the database user %1 does not exist; its password is needed to make it").arg(user));
    QString literal = password;
    // The password goes into the statement as a literal, so single quotes are doubled.
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The statement holds the password: it goes into no error text.
    if (DbError e = Query::run(adminDb, QStringLiteral("CREATE USER %1 PASSWORD '%2'").arg(user, literal))) {
        // The error keeps only the statement's head, so the password never reaches an error text.
        e.statement = QStringLiteral("CREATE USER %1").arg(user);
        return e;
    }
    // The user is made when the statement's transaction commits: looked for again.
    if (Query::scalar(adminDb, QString::fromUtf8(kUserExists), {user}, &error).toInt() == 0)
        return error ? error : DbError::plain(QStringLiteral("the database user %1 could not be made").arg(user));
    if (created)
        *created = true;
    return {};
}

DbError grant(QSqlDatabase adminDb, const QString& name)
{
    const QString user = normalName(name);
    if (user.isEmpty())
        return DbError::plain(QStringLiteral("not a name for the program's database user: %1").arg(name));
    // The administrator already holds every right, so nothing is granted.
    if (isAdministrator(user))
        return {};
    DbError error;
    const QStringList tables = names(adminDb, kTables, &error);
    // Each list is read only when the one before it succeeded, so error holds the first failure.
    const QStringList generators = error ? QStringList() : names(adminDb, kGenerators, &error);
    const QStringList procedures = error ? QStringList() : names(adminDb, kProcedures, &error);
    if (error)
        return error;
    for (const QString& t : tables)
        if (DbError e = Query::run(adminDb, QStringLiteral("GRANT ALL ON %1 TO USER %2").arg(quotedName(t), user)))
            return e;
    for (const QString& g : generators)
        if (DbError e =
                Query::run(adminDb, QStringLiteral("GRANT USAGE ON GENERATOR %1 TO USER %2").arg(quotedName(g), user)))
            return e;
    for (const QString& p : procedures)
        if (DbError e = Query::run(adminDb,
                                   QStringLiteral("GRANT EXECUTE ON PROCEDURE %1 TO USER %2").arg(quotedName(p), user)))
            return e;
    return {};
}

QStringList grantees(QSqlDatabase db, DbError* error)
{
    DbError e;
    const QStringList list = names(db, kGrantees, &e);
    if (error)
        *error = e;
    return list;
}

DbError grantToGrantees(QSqlDatabase db)
{
    DbError error;
    // A count of 0 with no error returns an empty DbError, so a connection that may not grant does
    // nothing.
    if (Query::scalar(db, QString::fromUtf8(kMayGrant), {}, &error).toInt() == 0)
        return error;
    const QStringList users = grantees(db, &error);
    for (const QString& user : users)
        if (!error)
            error = grant(db, user);
    return error;
}

} // namespace DbUsers
