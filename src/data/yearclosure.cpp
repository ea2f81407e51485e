/*
 * Keeps the closed-year mark in TANIM.DEVTAR on the data module's committed connection. carried()
 * reads whether any row holds a date, markCarried() adds the column if needed and stamps the
 * current date, and reopen() clears the mark. check() joins them into the books guard: it asks
 * only the service user whether to reopen, and anyone else gets a refusal built from the year and
 * the year after it.
 */
#include "data/yearclosure.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"

namespace {

const char* const kMark = R"(SELECT FIRST 1 DEVTAR FROM TANIM WHERE DEVTAR IS NOT NULL)";
const char* const kSetMark = R"(UPDATE TANIM SET DEVTAR = CURRENT_DATE)";
const char* const kClearMark = R"(UPDATE TANIM SET DEVTAR = NULL)";
const char* const kMarkColumn = R"(
    SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'TANIM' AND RDB$FIELD_NAME = 'DEVTAR')";
const char* const kAddMarkColumn = R"(ALTER TABLE TANIM ADD DEVTAR DATE)";

constexpr int kColumnUnknown = -206;

// The year after the given one, as text; a year that does not read as a number counts as 0 and
// gives "1".
QString nextOf(const QString& year)
{
    return QString::number(year.toInt() + 1);
}

} // namespace

namespace YearClosure {

QString refusalMessage(const QString& year)
{
    return QStringLiteral("DİKKAT! %1 yılı devredildi; bu yılın fiş, zimmet ve sicil kayıtları artık değiştirilemez. "
                          "Değişikliği %2 yılında yapınız..")
        .arg(year, nextOf(year));
}

QString reopenQuestion(const QString& year)
{
    return QStringLiteral("DİKKAT! %1 yılı devredildi. Yıl yeniden açılırsa bundan sonraki değişiklikler %2 yılının "
                          "açılışına yansımaz ve Devir Kontrolü bu farkları listeler. %1 yılı yeniden açılsın mı?")
        .arg(year, nextOf(year));
}

// Any error other than the absent column goes to *error when one is given, and the year then
// counts as open.
bool carried(DataModule& dm, DbError* error)
{
    DbError e;
    QSqlDatabase db = dm.committedConnection(&e);
    if (!e) {
        const QVariant mark = Query::scalar(db, QString::fromUtf8(kMark), {}, &e);
        if (!e)
            return !mark.isNull();
        if (e.code == kColumnUnknown)
            return false; // a database from before the mark: never carried by this program
    }
    if (error)
        *error = e;
    return false;
}

DbError markCarried(DataModule& dm)
{
    DbError e;
    QSqlDatabase db = dm.committedConnection(&e);
    if (e)
        return e;
    // A failed count leaves e set, so the ALTER is skipped and the error is returned below; the
    // column is added only when the count really is 0.
    if (Query::scalar(db, QString::fromUtf8(kMarkColumn), {}, &e).toInt() == 0 && !e)
        e = Query::run(db, QString::fromUtf8(kAddMarkColumn));
    if (e)
        return e;
    return Query::run(db, QString::fromUtf8(kSetMark));
}

DbError reopen(DataModule& dm)
{
    DbError e;
    QSqlDatabase db = dm.committedConnection(&e);
    if (e)
        return e;
    e = Query::run(db, QString::fromUtf8(kClearMark));
    // A database without the mark column has nothing to clear, so that error counts as success.
    return e.code == kColumnUnknown ? DbError{} : e;
}

DbError check(Session& session)
{
    // A mark that cannot be read does not stop the save: the save meets the same fault itself.
    if (!carried(session.dm()))
        return {};
    const QString year = session.workingYear;
    // Any other user, or a service user who declines, gets the refusal.
    if (session.user.isServiceUser() && session.messages().ask(reopenQuestion(year)) == Messages::Answer::Yes) {
        if (DbError e = reopen(session.dm()))
            return e;
        return {};
    }
    return DbError::refused(refusalMessage(year));
}

} // namespace YearClosure
