#pragma once

#include "platform/db/dberror.h"
#include "slips/slipstore.h"

#include <QSqlDatabase>
#include <QVariantList>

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

    // Leaving a line: stores it and recomputes the totals. A line another workstation holds goes
    // back to its stored values, with the message that the slip is being changed elsewhere.
    void leaveLine(int row);
    void recomputeTotals();
    // F5: true when saved (the window closes). F6: rolls back. F7: true when printed (the window
    // may then be closed with its close button).
    bool save();
    void cancel();
    bool print(ReportOutput& output);

protected:
    void show(const DbError& e) const;
    bool showOutcome(const SlipStore::Outcome& o) const;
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
};
