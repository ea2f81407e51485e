#include "slips/slipnumbering.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

namespace {

const char* const kHighestOfYear = R"(
    SELECT MAX(FISNO) YENINO FROM TISLEM WHERE EXTRACT(YEAR FROM TARIH) = ?)";

const char* const kHighestOfUnit = R"(
    SELECT MAX(FISNO) YENINO FROM TISLEM WHERE BKOD = ? AND EXTRACT(YEAR FROM TARIH) = ?)";

const char* const kHighestOpening = R"(
    SELECT MAX(T.FISNO) YENINO FROM TISLEM T
    WHERE T.TUR = 'D' AND EXISTS (SELECT 1 FROM TASHAR H WHERE H.KAYNO = T.KAYNO))";

const char* const kHighestClaim = R"(
    SELECT MAX(FISNO) YENINO FROM FISNOREZ WHERE KAPSAM = ? AND YIL = ?)";

const char* const kClaim = R"(
    INSERT INTO FISNOREZ (KAPSAM, YIL, FISNO, KAYNO, BAGLANTI, KULLANICI) VALUES (?, ?, ?, ?, ?, CURRENT_USER))";
// A claims table from before the claimant's user (see kAbandoned).
const char* const kClaimWithoutUser = R"(
    INSERT INTO FISNOREZ (KAPSAM, YIL, FISNO, KAYNO, BAGLANTI) VALUES (?, ?, ?, ?, ?))";

// The slip's claim of one number in one scope, got before another scope refused the number.
const char* const kReleaseScope = R"(
    DELETE FROM FISNOREZ WHERE KAPSAM = ? AND YIL = ? AND FISNO = ? AND KAYNO = ?)";

// A slip whose header is committed keeps its claims.
const char* const kReleaseUncommitted = R"(
    DELETE FROM FISNOREZ R
    WHERE R.KAYNO = ? AND NOT EXISTS (SELECT 1 FROM TISLEM T WHERE T.KAYNO = R.KAYNO))";

// Who holds a number in a scope.
const char* const kHolder = R"(
    SELECT KAYNO FROM FISNOREZ WHERE KAPSAM = ? AND YIL = ? AND FISNO = ?)";

// Another slip of the unit with the number in the year (a mirror counts as its transfer's).
const char* const kNumberUsedInUnit = R"(
    SELECT COUNT(*) FROM TISLEM T
    WHERE T.BKOD = ? AND EXTRACT(YEAR FROM T.TARIH) = ? AND T.FISNO = ? AND T.KAYNO <> ?
      AND NOT (T.TUR = 'G' AND T.ILGNO IS NOT DISTINCT FROM ?))";

const char* const kDropWithSlip = R"(
    DELETE FROM FISNOREZ WHERE KAYNO = ?)";

const char* const kAdopt = R"(
    UPDATE FISNOREZ SET BAGLANTI = ?, KULLANICI = CURRENT_USER WHERE KAYNO = ?)";
const char* const kAdoptWithoutUser = R"(
    UPDATE FISNOREZ SET BAGLANTI = ? WHERE KAYNO = ?)";

// Claims whose workstation is gone. A database user sees all of its own attachments in
// MON$ATTACHMENTS, and the administrator (SYSDBA, RDB$ADMIN) sees every attachment, so a claim of
// the same user (or any claim, for the administrator) whose attachment is missing there belongs to
// a workstation that was closed or killed. A claim of another user is left to that user's or the
// administrator's workstations: the program user cannot see the attachment of a workstation still
// connected as SYSDBA. A claim without attachment (made before the column existed) is left alone;
// one without user (made before that column) counts as the same user's.
const char* const kAbandoned = R"(
    SELECT DISTINCT R.KAYNO FROM FISNOREZ R
    WHERE R.KAPSAM = ? AND R.YIL = ? AND R.FISNO > ? AND R.BAGLANTI IS NOT NULL
      AND (R.KULLANICI IS NULL OR R.KULLANICI = CURRENT_USER OR CURRENT_USER = 'SYSDBA'
           OR CURRENT_ROLE = 'RDB$ADMIN')
      AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = R.BAGLANTI))";
const char* const kAbandonedWithoutUser = R"(
    SELECT DISTINCT R.KAYNO FROM FISNOREZ R
    WHERE R.KAPSAM = ? AND R.YIL = ? AND R.FISNO > ? AND R.BAGLANTI IS NOT NULL
      AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = R.BAGLANTI))";

// Whether any claim above the committed numbers belongs to another workstation: reading
// MON$ATTACHMENTS takes a snapshot of the server's monitoring tables, which is costly, so it is read
// only when there is something to check.
const char* const kOthersAbove = R"(
    SELECT COUNT(*) FROM FISNOREZ R
    WHERE R.KAPSAM = ? AND R.YIL = ? AND R.FISNO > ? AND R.BAGLANTI IS NOT NULL AND R.BAGLANTI <> ?)";

constexpr int kUniqueViolation = -803;
constexpr int kUnknownColumn = -206;
constexpr int kUnknownTable = -204;

const QString kAllUnits = QStringLiteral("*");
const QString kOpening = QStringLiteral("*D");

} // namespace

QStringList SlipNumbering::entryScopes(const QString& bkod) const
{
    // The all-units sequence, and the unit's, which every other slip of the unit continues.
    if (m_session.tanim.bfisnodur == QLatin1String("H"))
        return {kAllUnits, bkod};
    return {bkod};
}

int SlipNumbering::yearKey(const Request& request) const
{
    return request.kind == SlipKind::Opening ? 0 : m_session.workingYear.toInt();
}

QStringList SlipNumbering::scopes(const Request& request) const
{
    switch (request.kind) {
    case SlipKind::Entry:
        return entryScopes(request.bkod);
    case SlipKind::Exit:
    case SlipKind::WriteOff:
        return {request.bkod};
    case SlipKind::Transfer: {
        // The mirror is an entry slip of the receiving unit.
        QStringList list{request.bkod};
        if (!request.receivingUnit.trimmed().isEmpty())
            for (const QString& scope : entryScopes(request.receivingUnit))
                if (!list.contains(scope))
                    list << scope;
        return list;
    }
    case SlipKind::Opening:
        return {kOpening};
    }
    return {};
}

std::optional<int> SlipNumbering::highest(QSqlDatabase db, const Request& request, DbError* error) const
{
    const int year = m_session.workingYear.toInt();
    int top = 0;
    for (const QString& scope : scopes(request)) {
        DbError e;
        QVariant v;
        if (scope == kOpening)
            v = Query::scalar(db, QString::fromUtf8(kHighestOpening), {}, &e);
        else if (scope == kAllUnits)
            v = Query::scalar(db, QString::fromUtf8(kHighestOfYear), {year}, &e);
        else
            v = Query::scalar(db, QString::fromUtf8(kHighestOfUnit), {scope, year}, &e);
        if (e) {
            if (error)
                *error = e;
            return std::nullopt;
        }
        top = std::max(top, v.toInt());
    }
    if (error)
        *error = {};
    return top;
}

void SlipNumbering::releaseAbandoned(QSqlDatabase committed, const QStringList& claimScopes, int year, int above)
{
    QList<int> abandoned;
    const qint64 own = m_session.dm().attachmentId();
    for (const QString& scope : claimScopes) {
        if (Query::scalar(committed, QString::fromUtf8(kOthersAbove), {scope, year, above, own}).toInt() == 0)
            continue;
        Query q(committed);
        if (!q.exec(QString::fromUtf8(kAbandoned), {scope, year, above}) &&
            (q.error().code != kUnknownColumn ||
             !q.exec(QString::fromUtf8(kAbandonedWithoutUser), {scope, year, above})))
            return;
        while (q.next())
            abandoned << q.value(0).toInt();
    }
    // Each release runs in a transaction that begins after the attachment was seen gone, so it
    // sees the slip if that workstation committed it before it went.
    for (int kayno : abandoned)
        release(kayno);
}

std::optional<bool> SlipNumbering::claim(QSqlDatabase committed, const QStringList& claimScopes, int year, int number,
                                         int kayno, DbError* error)
{
    const qint64 owner = m_session.dm().attachmentId();
    QStringList got;
    for (const QString& scope : claimScopes) {
        DbError c = Query::run(committed, QString::fromUtf8(kClaim), {scope, year, number, kayno, owner});
        if (c.code == kUnknownColumn)
            c = Query::run(committed, QString::fromUtf8(kClaimWithoutUser), {scope, year, number, kayno, owner});
        if (!c) {
            got << scope;
            continue;
        }
        for (const QString& back : std::as_const(got))
            Query::run(committed, QString::fromUtf8(kReleaseScope), {back, year, number, kayno});
        if (c.code == kUniqueViolation)
            return false;
        if (c.code == kUnknownTable) // a database from before the claims table
            return true;
        if (error)
            *error = c;
        return std::nullopt;
    }
    return true;
}

std::optional<int> SlipNumbering::assign(const Request& request, DbError* error)
{
    auto fail = [error](const DbError& e) -> std::optional<int> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    auto given = [error](int number) -> std::optional<int> {
        if (error)
            *error = {};
        return number;
    };

    DbError e;
    const QStringList claimScopes = scopes(request);
    const auto own = highest(m_session.dm().mainConnection(), request, &e);
    if (!own)
        return fail(e);
    QSqlDatabase committed = m_session.dm().committedConnection(&e);
    if (e || !committed.isValid())
        return given(*own + 1); // without the second connection the rule alone decides
    const auto others = highest(committed, request, &e);
    if (!others)
        return fail(e);

    const int year = yearKey(request);
    // A claim left by an earlier attempt to save this slip is given up first.
    release(request.kayno);
    releaseAbandoned(committed, claimScopes, year, *others);
    int claimed = 0;
    for (const QString& scope : claimScopes) {
        const QVariant v = Query::scalar(committed, QString::fromUtf8(kHighestClaim), {scope, year}, &e);
        if (e && e.code != kUnknownTable)
            return fail(e);
        claimed = std::max(claimed, v.toInt());
    }

    int candidate = std::max({*own, *others, claimed}) + 1;
    for (int tries = 0; tries < maxTries; ++tries, ++candidate) {
        const std::optional<bool> free = claim(committed, claimScopes, year, candidate, request.kayno, &e);
        if (!free)
            return fail(e);
        if (*free)
            return given(candidate);
    }
    return fail(DbError::plain(QStringLiteral("no free slip number after %1 tries").arg(maxTries)));
}

std::optional<bool> SlipNumbering::claimHeld(const Request& request, int fisno, DbError* error)
{
    DbError e;
    QSqlDatabase committed = m_session.dm().committedConnection(&e);
    if (e || !committed.isValid()) {
        if (error)
            *error = {};
        return true;
    }
    const int year = yearKey(request);
    // The scopes the slip holds the number in already stay as they are.
    QStringList missing;
    for (const QString& scope : scopes(request)) {
        const int holder = Query::scalar(committed, QString::fromUtf8(kHolder), {scope, year, fisno}, &e).toInt();
        if (e && e.code != kUnknownTable) {
            if (error)
                *error = e;
            return std::nullopt;
        }
        if (holder != request.kayno)
            missing << scope;
    }
    if (missing.isEmpty())
        return true;
    // A number no claim holds yet may still be a committed slip's of a scope, numbered before the
    // claims: the scope's slips are asked too.
    for (const QString& scope : missing) {
        if (scope == kAllUnits || scope == kOpening)
            continue;
        const int used = Query::scalar(committed, QString::fromUtf8(kNumberUsedInUnit),
                                       {scope, m_session.workingYear.toInt(), fisno, request.kayno, request.kayno}, &e)
                             .toInt();
        if (e) {
            if (error)
                *error = e;
            return std::nullopt;
        }
        if (used > 0)
            return false;
    }
    return claim(committed, missing, year, fisno, request.kayno, error);
}

void SlipNumbering::release(int kayno)
{
    DbError e;
    QSqlDatabase committed = m_session.dm().committedConnection(&e);
    if (!e && committed.isValid())
        Query::run(committed, QString::fromUtf8(kReleaseUncommitted), {kayno});
}

DbError SlipNumbering::dropWithSlip(int kayno)
{
    const DbError e = Query::run(m_session.dm().mainConnection(), QString::fromUtf8(kDropWithSlip), {kayno});
    return e.code == kUnknownTable ? DbError{} : e;
}

bool SlipNumbering::adopt(int kayno, DbError* error)
{
    DbError e;
    QSqlDatabase committed = m_session.dm().committedConnection(&e);
    if (!e && committed.isValid()) {
        Query q(committed);
        if (q.exec(QString::fromUtf8(kAdopt), {m_session.dm().attachmentId(), kayno}) ||
            (q.error().code == kUnknownColumn &&
             q.exec(QString::fromUtf8(kAdoptWithoutUser), {m_session.dm().attachmentId(), kayno})))
            return q.rowsAffected() > 0;
        e = q.error();
    }
    if (error)
        *error = e;
    return false;
}
