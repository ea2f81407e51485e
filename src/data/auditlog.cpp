/*
 * Writes one IZLEM row per audited user action, but only when the institution's audit switch is
 * on. Each row carries the session clock's date and time, the user's label and description, the
 * text, the section, a one-letter kind and the session's start year.
 */
#include "data/auditlog.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

#include <QDateTime>

namespace {
// KAYNO1 and KAYNO2 are always written as 0 here.
const char* const kInsertAudit = R"(
    INSERT INTO IZLEM (TARIH, SAAT, USR, ADSOY, ACIK, BOLUM, TUR, KAYNO1, KAYNO2, YIL)
    VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?))";

QString kindLetter(AuditLog::Kind kind)
{
    switch (kind) {
    case AuditLog::Kind::New:
        return QStringLiteral("Y");
    case AuditLog::Kind::Change:
        return QStringLiteral("D");
    case AuditLog::Kind::Delete:
        return QStringLiteral("S");
    }
    return {};
}
} // namespace

namespace AuditLog {

void writeAudit(const Session& session, const QString& text, const QString& section, Kind kind)
{
    if (!session.tanim.auditOn())
        return;
    const QDateTime now = session.clock().now();
    Query::run(session.dm().mainConnection(), QString::fromUtf8(kInsertAudit),
               {now.date(), now.time(), session.user.label.left(10), session.user.description.left(30),
                text.left(maxText), section.left(10), kindLetter(kind), session.startYear});
}

} // namespace AuditLog
