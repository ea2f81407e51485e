#include "slips/slipnumbering.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/generators.h"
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
    INSERT INTO FISNOREZ (KAPSAM, YIL, FISNO, KAYNO, BAGLANTI) VALUES (?, ?, ?, ?, ?))";

// The slip's claim of one number, in the scopes it already got before another scope refused it.
const char* const kReleaseNumber = R"(
    DELETE FROM FISNOREZ WHERE KAYNO = ? AND FISNO = ?)";

// A slip whose header is committed keeps its claims.
const char* const kReleaseUncommitted = R"(
    DELETE FROM FISNOREZ R
    WHERE R.KAYNO = ? AND NOT EXISTS (SELECT 1 FROM TISLEM T WHERE T.KAYNO = R.KAYNO))";

const char* const kDropWithSlip = R"(
    DELETE FROM FISNOREZ WHERE KAYNO = ?)";

// Claims whose workstation is gone. Every workstation connects as the database user of the
// settings, and a user sees all of its own attachments in MON$ATTACHMENTS, so a claim whose
// attachment is missing there belongs to a workstation that was closed or killed. A claim without
// attachment (made before the column existed) is left alone.
const char* const kAbandoned = R"(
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
constexpr int kUnknownTable = -204;

const QString kAllUnits = QStringLiteral("*");
const QString kOpening = QStringLiteral("*D");

} // namespace

bool SlipNumbering::allUnits(const Request& request) const
{
    return request.kind == SlipKind::Entry && m_session.tanim.bfisnodur == QLatin1String("H");
}

int SlipNumbering::yearKey(const Request& request) const
{
    return request.kind == SlipKind::Opening ? 0 : m_session.workingYear.toInt();
}

QStringList SlipNumbering::scopes(const Request& request) const
{
    if (request.fromGenerator)
        return {};
    switch (request.kind) {
    case SlipKind::Entry:
        // The all-units sequence, and the unit's, which exit slips of the unit continue.
        return allUnits(request) ? QStringList{kAllUnits, request.bkod} : QStringList{request.bkod};
    case SlipKind::Exit:
        return {request.bkod};
    case SlipKind::Opening:
        return {kOpening};
    case SlipKind::WriteOff:
    case SlipKind::Transfer:
        return {};
    }
    return {};
}

std::optional<int> SlipNumbering::highest(QSqlDatabase db, const Request& request, DbError* error) const
{
    QVariant v;
    const int year = m_session.workingYear.toInt();
    if (request.kind == SlipKind::Opening)
        v = Query::scalar(db, QString::fromUtf8(kHighestOpening), {}, error);
    else if (allUnits(request))
        v = Query::scalar(db, QString::fromUtf8(kHighestOfYear), {year}, error);
    else
        v = Query::scalar(db, QString::fromUtf8(kHighestOfUnit), {request.bkod, year}, error);
    if (error && error->isError())
        return std::nullopt;
    return v.toInt();
}

void SlipNumbering::releaseAbandoned(QSqlDatabase committed, const QStringList& claimScopes, int year, int above)
{
    QList<int> abandoned;
    const qint64 own = m_session.dm().attachmentId();
    for (const QString& scope : claimScopes) {
        if (Query::scalar(committed, QString::fromUtf8(kOthersAbove), {scope, year, above, own}).toInt() == 0)
            continue;
        Query q(committed);
        if (!q.exec(QString::fromUtf8(kAbandoned), {scope, year, above}))
            return;
        while (q.next())
            abandoned << q.value(0).toInt();
    }
    // Each release runs in a transaction that begins after the attachment was seen gone, so it
    // sees the slip if that workstation committed it before it went.
    for (int kayno : abandoned)
        release(kayno);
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
    if (claimScopes.isEmpty()) {
        const auto n = Generators::next(m_session.dm().mainConnection(), QStringLiteral("GEN_TFISNO"), &e);
        return n ? given(int(*n)) : fail(e);
    }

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
    const QVariant claimed =
        Query::scalar(committed, QString::fromUtf8(kHighestClaim), {claimScopes.first(), year}, &e);
    if (e && e.code != kUnknownTable)
        return fail(e);

    const qint64 owner = m_session.dm().attachmentId();
    int candidate = std::max({*own, *others, claimed.toInt()}) + 1;
    for (int tries = 0; tries < maxTries; ++tries, ++candidate) {
        bool taken = false;
        for (const QString& scope : claimScopes) {
            const DbError c =
                Query::run(committed, QString::fromUtf8(kClaim), {scope, year, candidate, request.kayno, owner});
            if (!c)
                continue;
            Query::run(committed, QString::fromUtf8(kReleaseNumber), {request.kayno, candidate});
            if (c.code == kUniqueViolation) {
                taken = true;
                break;
            }
            if (c.code == kUnknownTable) // a database from before the claims table
                return given(candidate);
            return fail(c);
        }
        if (!taken)
            return given(candidate);
    }
    return fail(DbError::plain(QStringLiteral("no free slip number after %1 tries").arg(maxTries)));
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
