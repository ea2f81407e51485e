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

const char* const kClaim = R"(
    INSERT INTO FISNOREZ (KAPSAM, YIL, FISNO, KAYNO) VALUES (?, ?, ?, ?))";

const char* const kReleaseNumber = R"(
    DELETE FROM FISNOREZ WHERE KAYNO = ? AND FISNO = ?)";

const char* const kRelease = R"(
    DELETE FROM FISNOREZ WHERE KAYNO = ?)";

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

std::optional<int> SlipNumbering::assign(const Request& request, DbError* error)
{
    DbError e;
    const QStringList claimScopes = scopes(request);
    if (claimScopes.isEmpty()) {
        const auto n = Generators::next(m_session.dm().mainConnection(), QStringLiteral("GEN_TFISNO"), &e);
        if (error)
            *error = e;
        return n ? std::optional<int>(int(*n)) : std::nullopt;
    }

    const auto own = highest(m_session.dm().mainConnection(), request, &e);
    if (!own) {
        if (error)
            *error = e;
        return std::nullopt;
    }
    int candidate = *own + 1;
    QSqlDatabase committed = m_session.dm().committedConnection(&e);
    if (e || !committed.isValid()) {
        // Without the second connection the rule alone decides.
        if (error)
            *error = {};
        return candidate;
    }
    const auto others = highest(committed, request, &e);
    if (others)
        candidate = std::max(candidate, *others + 1);

    // A claim left by an earlier attempt to save this slip is given up first.
    Query::run(committed, QString::fromUtf8(kRelease), {request.kayno});
    const int year = yearKey(request);
    for (int tries = 0; tries < maxTries; ++tries, ++candidate) {
        bool taken = false;
        for (const QString& scope : claimScopes) {
            const DbError c = Query::run(committed, QString::fromUtf8(kClaim), {scope, year, candidate, request.kayno});
            if (!c)
                continue;
            Query::run(committed, QString::fromUtf8(kReleaseNumber), {request.kayno, candidate});
            if (c.code == kUniqueViolation) {
                taken = true;
                break;
            }
            if (c.code == kUnknownTable) { // a database from before the claim table
                if (error)
                    *error = {};
                return candidate;
            }
            if (error)
                *error = c;
            return std::nullopt;
        }
        if (!taken) {
            if (error)
                *error = {};
            return candidate;
        }
    }
    if (error)
        *error = DbError::plain(QStringLiteral("no free slip number after %1 tries").arg(maxTries));
    return std::nullopt;
}

void SlipNumbering::release(int kayno)
{
    DbError e;
    QSqlDatabase committed = m_session.dm().committedConnection(&e);
    if (!e && committed.isValid())
        Query::run(committed, QString::fromUtf8(kRelease), {kayno});
}
