#pragma once

#include "data/databasecreator.h"
#include "platform/db/dberror.h"
#include "platform/db/dblocation.h"
#include "yearend/carriedstock.h"
#include "yearend/openingbalancecheck.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// Year-end carry-forward (form TFRMDEVIR) without widgets: fills the next year's database from
// the working year's one in one transaction of its own — the reference tables and the settings
// row, the durables still held as carried-over slips (one per source slip), the year's
// write-offs and transfers into the archive, the custody records, one opening slip per unit for
// the consumables in stock — then sets the next year's generators. Reads go through the main
// connection; writes through a second connection to the next year's database. Every message goes
// through the session's Messages; the window and zentaro-cli both drive this class.
class CarryForwardLogic {
public:
    struct Counts {
        int durableSlips = 0;
        int durableLines = 0;
        int consumableSlips = 0;
        int consumableLines = 0;
        int archiveRows = 0;
        int custodyDocuments = 0;
        int custodyLines = 0;
    };

    explicit CarryForwardLogic(Session& session);
    ~CarryForwardLogic();
    CarryForwardLogic(const CarryForwardLogic&) = delete;
    CarryForwardLogic& operator=(const CarryForwardLogic&) = delete;

    // Working year + 1, four digits.
    QString nextYear() const;
    // "2027 Devir Yap"
    QString buttonCaption() const;
    // TSNR<next year>.GDB beside the working year's database, on the same server as the same
    // database user (the one of the settings).
    DbLocation nextLocation() const;
    // Another place for the next year's database (tests, zentaro-cli).
    void setNextLocation(const DbLocation& location);

    // Opening the window: connects to the next year's database. When its file does not exist the
    // user is asked whether an empty one of the current version should be made; when it is there
    // but its making was cut short (no tables, or no settings row, and no slip), whether it should
    // be finished and used. On a server both are the administrator's work: a connection as the
    // program user asks for the administrator's password once, uses it for this opening only and
    // grants the new database to the program users. On failure shows the message and leaves the run disabled. Then
    // replaces nulls by zero in the working year's slip lines and commits the main transaction,
    // and reads the two lists; a failure of either also leaves the run disabled.
    bool activate();
    bool isOpen() const { return m_open; }
    // TANIM.VER of the next year's database.
    QString nextVersion() const { return m_nextVersion; }
    // The run may be started: the next year's database is open and no run succeeded yet.
    bool canRun() const { return m_open && !m_done; }

    // The question before the run (Yes/No, No preselected): what the run does and that it cannot
    // be repeated. True on Yes.
    bool confirmRun();
    QString runQuestion() const;
    QString unfinishedQuestion() const;

    // The run: all three copying steps in one transaction, committed together or rolled back
    // together; the generators are set just before the commit (a run rolled back leaves them
    // where a new run sets them again), and the working year is marked as carried (its books
    // closed, see YearClosure) just before it. Shows the outcome. True on success.
    bool run();
    const Counts& counts() const { return m_counts; }
    // The database error behind the last failed run (for logs; the message names the step).
    const DbError& lastError() const { return m_error; }

    // Closes the next year's connection.
    void close();
    QSqlDatabase nextDb() const;

    // The closing = opening proof over the two databases, and its outcome shown as a message.
    DbError proof(OpeningBalanceCheck::Result* result) const;
    void showProof();

    // What the run will carry, by its own rule (see CarriedStock): the consumables groups with
    // stock, by unit and code, and the durable lines with something left, by unit and code, with
    // what is left of them.
    const QList<ConsumablesStockRow>& consumables() const { return m_consumables; }
    const QList<DurableStockLine>& durables() const { return m_durables; }
    DbError reloadLists();

    // Whether the next year's database already holds the carried-over slips of a run.
    static bool alreadyCarried(QSqlDatabase next, const QString& nextYear, DbError* error);

private:
    enum class NextState { Open, Failed, Unfinished };
    NextState openNext(DbError* error, DatabaseCreator::Unfinished* unfinished);
    // The administrator's login to the next year's database: the connection's own when it is the
    // administrator's (or embedded), else the administrator's password asked for; nothing when the
    // user cancels.
    std::optional<DbLocation> administratorLogin(const DbLocation& next);
    // The users of a server the working year's database is granted to (with the connection's own):
    // the next year's database is granted to them.
    QStringList programUsers() const;
    DbError finishNext(const DbLocation& admin, DatabaseCreator::Unfinished unfinished);
    bool nextMissing(const DbError& openError) const;
    DbError cleanNulls();
    DbError copyGeneral(bool* versionMismatch);
    DbError copyPriceIndex();
    DbError copyDurables();
    DbError copyArchive();
    DbError copyCustody();
    DbError copyConsumables();
    DbError setGenerators();

    Session& m_session;
    QString m_connection;
    DbLocation m_next;
    bool m_nextSet = false;
    bool m_open = false;
    bool m_done = false;
    QString m_nextVersion;
    int m_slipCounter = 1;
    int m_lineCounter = 1;
    Counts m_counts;
    DbError m_error;
    QList<ConsumablesStockRow> m_consumables;
    QList<DurableStockLine> m_durables;
};
