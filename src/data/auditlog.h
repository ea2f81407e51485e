#pragma once

#include <QString>

class Session;

// The audit trail of user actions (IZLEM). Writing never fails the caller: database errors are
// swallowed, and nothing is written when the institution has the audit switched off.
namespace AuditLog {
enum class Kind { New, Change, Delete }; // "Y", "D", "S"
constexpr int maxText = 150;
// writeAudit: one row in the main transaction; the caller commits with its own work.
void writeAudit(const Session& session, const QString& text, const QString& section, Kind kind);
} // namespace AuditLog
