#pragma once

#include "platform/db/dberror.h"
#include "slips/sliptypes.h"

#include <QStringList>
#include <optional>

class Session;

// Printed slip numbers (FISNO) of new slips.
//
// Entry and exit slips continue the highest number of their scope in the working year: entry
// slips the whole year's when the settings row's scope is "H", otherwise (like exit slips) their
// unit's; opening-inventory slips the highest of all "D" slips that have lines. Write-off and
// transfer slips, and entry slips made from a request, draw from GEN_TFISNO.
//
// The main transaction is long and sees the table as it was when it started, and two
// workstations may save at the same moment. So a computed number is taken as the highest of what
// the main transaction sees and what is committed (read on the second connection), and it is
// claimed in FISNOREZ in a short transaction of its own before the header is stored: a number
// another workstation has claimed or committed is passed over for the next free one. Claims are
// released once the slip is committed or cancelled.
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
    // Removes the claims of a slip (after its commit, its cancel or its deletion). Errors are
    // ignored: a claim left over only makes the next save pass over one number.
    void release(int kayno);

    // The scopes a computed number is claimed in; empty for generator numbers.
    QStringList scopes(const Request& request) const;
    // Highest number of the request's scope as the connection sees it (0 when none).
    std::optional<int> highest(QSqlDatabase db, const Request& request, DbError* error) const;

    // Tries per save before giving up (each try passes over one number claimed by someone else).
    static constexpr int maxTries = 200;

private:
    bool allUnits(const Request& request) const;
    int yearKey(const Request& request) const;

    Session& m_session;
};
