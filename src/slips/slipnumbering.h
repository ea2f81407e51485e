#pragma once

#include "platform/db/dberror.h"
#include "slips/sliptypes.h"

#include <QStringList>
#include <optional>

class Session;
class QSqlDatabase;

// Printed slip numbers (FISNO) of new slips.
//
// Entry and exit slips continue the highest number of their scope in the working year: entry
// slips the whole year's when the settings row's scope is "H", otherwise (like exit slips) their
// unit's; opening-inventory slips the highest of all "D" slips that have lines. Write-off and
// transfer slips, and entry slips made from a request, draw from GEN_TFISNO.
//
// Two workstations may save at the same moment, and the main transaction is long and sees the
// tables as they were when it started. So every computed number is claimed in FISNOREZ, in a short
// transaction of its own on the second connection, before the header is stored, and the claims
// table's primary key decides: a number someone else claimed is passed over for the next one. The
// candidate is one above the highest of what the main transaction sees, what is committed and what
// is claimed in the scope and year. A claim lives as long as its slip, so a number is never given
// twice: it goes only
//   - when a slip that was never committed is cancelled (F6) or fails to save (release),
//   - when the slip is deleted, in the deleting transaction (dropWithSlip),
//   - when the workstation that claimed it is gone without committing the slip: each claim names
//     the attachment of its workstation's main connection, and the next claim of the scope gives
//     back those whose attachment is no longer in MON$ATTACHMENTS.
class SlipNumbering {
public:
    explicit SlipNumbering(Session& session) : m_session(session) {}

    struct Request {
        SlipKind kind = SlipKind::Entry;
        QString bkod;
        int kayno = 0;
        bool fromGenerator = false; // entry slip made from a request
    };

    // The number for the slip; claimed for its KAYNO when computed from the table.
    std::optional<int> assign(const Request& request, DbError* error);
    // Gives back the claims of a slip that has no committed header (F6 on a new slip, a failed
    // save); a committed slip keeps them. Errors are ignored: a claim left over only makes the
    // next save pass over one number until the workstation is gone.
    void release(int kayno);
    // Drops the claims of a slip being deleted, inside the main transaction with the slip's rows,
    // so that a deletion rolled back keeps them.
    DbError dropWithSlip(int kayno);

    // The scopes a computed number is claimed in, the first one the number's own; empty for
    // generator numbers.
    QStringList scopes(const Request& request) const;
    // Highest number of the request's scope as the connection sees it (0 when none).
    std::optional<int> highest(QSqlDatabase db, const Request& request, DbError* error) const;

    // Tries per save before giving up (each try passes over one number claimed by someone else).
    static constexpr int maxTries = 200;

private:
    bool allUnits(const Request& request) const;
    int yearKey(const Request& request) const;
    // Gives back the claims of the scopes above the highest committed number whose workstation
    // is gone without committing their slip. Claims below it hold nothing back and are left.
    void releaseAbandoned(QSqlDatabase committed, const QStringList& claimScopes, int year, int above);

    Session& m_session;
};
