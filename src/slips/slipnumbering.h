#pragma once

#include "platform/db/dberror.h"
#include "slips/sliptypes.h"

#include <QStringList>
#include <optional>

class Session;
class QSqlDatabase;

// Printed slip numbers (FISNO) of new slips.
//
// A numbering scope never holds a number twice. Every slip of a unit in the working year, whatever
// its kind (entry, exit, write-off, transfer, and the mirror entry a transfer writes at the
// receiving unit), continues the highest number of the unit's scope; when the settings row's scope
// is "H", entry slips (mirrors included) also continue the whole year's, which they share with
// every unit's entries. Opening-inventory slips continue the highest of all "D" slips that have
// lines. A transfer and its mirror share one number, free in the sending unit's scope and in the
// receiving unit's (and the year's under "H").
//
// Two workstations may save at the same moment, and the main transaction is long and sees the
// tables as they were when it started. So every number is claimed in FISNOREZ, in a short
// transaction of its own on the second connection, before the header is stored, and the claims
// table's primary key decides: a number someone else claimed is passed over for the next one. The
// candidate is one above the highest of what the main transaction sees, what is committed and what
// is claimed in the slip's scopes and year. A claim lives as long as its slip (a mirror's claims
// are its transfer's), so a number is never given twice: it goes only
//   - when a slip that was never committed is cancelled (F6) or fails to save (release),
//   - when the slip is deleted, in the deleting transaction (dropWithSlip),
//   - when the workstation that claimed it is gone without committing the slip: each claim names
//     the attachment of its workstation's main connection and its database user, and the next
//     claim of the scope gives back those whose attachment is no longer in MON$ATTACHMENTS (of its
//     own user's claims: a program user sees only its own user's attachments there; the
//     administrator sees all).
class SlipNumbering {
public:
    explicit SlipNumbering(Session& session) : m_session(session) {}

    struct Request {
        SlipKind kind = SlipKind::Entry;
        QString bkod;
        int kayno = 0;
        QString receivingUnit; // a transfer's GBKOD, where its mirror entry is numbered too
    };

    // The number for the slip, claimed for its KAYNO in all its scopes.
    std::optional<int> assign(const Request& request, DbError* error);
    // Claims the number a stored slip already has in the request's scopes (a stored transfer sent
    // to another receiving unit). False when another slip holds it in one of them; nothing is then
    // claimed.
    std::optional<bool> claimHeld(const Request& request, int fisno, DbError* error);
    // Gives back the claims of a slip that has no committed header (F6 on a new slip, a failed
    // save); a committed slip keeps them. Errors are ignored: a claim left over only makes the
    // next save pass over one number until the workstation is gone.
    void release(int kayno);
    // Drops the claims of a slip being deleted, inside the main transaction with the slip's rows,
    // so that a deletion rolled back keeps them.
    DbError dropWithSlip(int kayno);
    // After the workstation connected again: the slip's claims name its new attachment, so that
    // no other workstation gives them back as abandoned. False when the slip has no claim left
    // (another workstation gave it back while this one was away) or on error.
    bool adopt(int kayno, DbError* error);

    // The scopes the slip's number is claimed in: "*D" for opening inventory, "*" for the year of
    // every unit's entries under "H", else unit codes.
    QStringList scopes(const Request& request) const;
    // Highest number of the request's scopes as the connection sees it (0 when none).
    std::optional<int> highest(QSqlDatabase db, const Request& request, DbError* error) const;

    // Tries per save before giving up (each try passes over one number claimed by someone else).
    static constexpr int maxTries = 200;

private:
    // The scopes of an entry slip of the unit.
    QStringList entryScopes(const QString& bkod) const;
    int yearKey(const Request& request) const;
    // Claims the number in every scope for the slip; false when one of them is taken (then
    // nothing stays claimed by this call).
    std::optional<bool> claim(QSqlDatabase committed, const QStringList& claimScopes, int year, int number, int kayno,
                              DbError* error);
    // Gives back the claims of the scopes above the highest committed number whose workstation
    // is gone without committing their slip. Claims below it hold nothing back and are left.
    void releaseAbandoned(QSqlDatabase committed, const QStringList& claimScopes, int year, int above);

    Session& m_session;
};
