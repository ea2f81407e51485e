#pragma once

#include "platform/db/dberror.h"
#include "slips/slipstore.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVariantList>
#include <functional>

class ReportOutput;
class Session;

// What the logic halves of the slip windows share: the slip store, the line and total updates,
// and the save, cancel and print commands with their messages. A window family adds its header
// rules, its line rules and its quantity check.
class SlipWindowLogic {
public:
    SlipWindowLogic(Session& session, SlipKind kind);
    virtual ~SlipWindowLogic() = default;

    SlipStore& store() { return m_store; }
    const SlipStore& store() const { return m_store; }
    SlipHeader& header() { return m_store.header; }
    QList<SlipLine>& lines() { return m_store.lines; }
    Session& session() const { return m_session; }

    // The check of save and print: empty, or the refusal to show.
    virtual QString quantityCheck() = 0;

    // The item's name in the code plan.
    QString itemName(const QString& code) const;

    // A number typed into a line as text: a text that is no number is refused with
    // SlipStore::notNumberMessage; a number goes to rule, and the line is left (leaveLine) when it
    // takes it.
    bool typeNumber(int row, const QString& text, const std::function<bool(Currency)>& rule);

    // Leaving a line: stores it and recomputes the totals. A line another workstation holds
    // keeps what was typed, with the message that the slip is being saved elsewhere; one another
    // workstation changed meanwhile shows what is stored, with its message (see
    // SlipStore::postLine). Rows may shift (a line deleted elsewhere is dropped).
    void leaveLine(int row);
    void recomputeTotals();
    // F5: true when saved (the window closes). F6: rolls back. F7: true when printed (the window
    // may then be closed with its close button).
    bool save();
    void cancel();
    bool print(ReportOutput& output);

    // After a command that met a lost connection (leaving a line, F5, F7), the user is asked
    // whether to connect again; on Yes the data module opens the database again and the slip
    // with everything typed into it is written again (SlipStore::rewriteAfterReconnect), so
    // that F5 saves it whole. On No, or when the server cannot be reached, the window keeps the
    // slip and asks again after the next command that fails so.
    static const QString reconnectQuestion;
    static const QString reconnectFailedMessage; // followed by the reason

protected:
    void show(const DbError& e) const;
    bool showOutcome(const SlipStore::Outcome& o) const;
    // The offer above, at the end of a command.
    void offerReconnect();
    // Rows of the window's own outside the slip store, written again after a reconnection.
    virtual DbError afterReconnect() { return {}; }
    static void recomputeVat(SlipLine& line);
    // What the slip's other lines take from the lot (code and unit price) of this row.
    Currency takenByOtherLines(int row) const;

    // Several workstations may take the same item at once, and the main transaction sees the
    // tables as they were when it began. So a quantity check first holds the entry lines of every
    // item the slip takes (an update of the rows themselves, each statement of holdSql with its
    // values, in a fixed order so that two slips never wait on each other): the database lets
    // only one transaction hold them, and one that began before another's committed take of the
    // item cannot hold them at all. Only then does it count, in the same transaction.
    //   Held: counted in the main transaction. Contended: another transaction holds them or
    //   changed them; the check counts on what is committed (committedDb) and refuses with its
    //   stock message when that is short, else with SlipStore::busyMessage.
    enum class Hold { Held, Contended, Failed };
    Hold holdEntryLines(const char* holdSql, QList<QVariantList> values, DbError* error) const;
    QSqlDatabase committedDb(DbError* error) const;

    Session& m_session;
    SlipStore m_store;
    // A shown error came from a lost connection: offer to connect again.
    mutable bool m_connectionLost = false;

private:
    mutable QHash<QString, QString> m_names;
};
