#pragma once

#include <functional>

class QSqlDatabase;

// The parameters of every transaction started through Qt's QIBASE driver, and what the client
// library does while a statement waits.
//
// The driver starts each transaction with an empty parameter buffer, which Firebird reads as
// "wait for a record another transaction holds as long as that takes": a workstation changing a
// slip line that another workstation changed and has not committed would freeze until the other
// one commits or rolls back. The driver has no way to pass a buffer of our own, so this file
// defines isc_start_transaction (and the other client calls the driver makes) for the whole
// process. Every executable that opens databases exports these symbols
// (zentaro_database_executable in CMake); the driver plugin, loaded later, binds to the
// executable's definitions before the client library's. An empty buffer becomes:
//   - on a connection marked with setReadCommitted (the data module's main connection): "write,
//     read committed with record versions, wait": every statement sees what other workstations
//     have committed, reading never waits, and a change waits for a record another transaction
//     holds at most lockTimeout() seconds in all. The wait is taken in slices of one second: a
//     statement that ran into a held record is executed again, with the wait handler called
//     between the tries (the window repaints). A record whose holder committed during the wait
//     is taken at the next try, as it stands then.
//   - everywhere else: "write, concurrency (a snapshot), wait at most lockTimeout() seconds".
// A buffer that says something is passed on unchanged. A wait that runs out comes back as SQLCODE
// -913, the code of an update conflict (see DbError::isLockConflict): on a read-committed
// connection it means that another transaction held the record the whole time.
//
// The file also defines isc_commit_transaction: when the server refuses a commit the transaction
// stays active, but the driver forgets it. The refused transaction is kept and handed back at the
// next start on the same database, so a failed commit leaves the main transaction open with its
// work.
//
// Every client call of the thread that watches its connections is announced to ServerWatch
// (serverwatch.h), and every attach gets a connect timeout (connectTimeout) unless it names one.
namespace TransactionParameters {

constexpr int defaultLockTimeout = 5;
// Seconds an attach waits for a server that does not answer before it fails.
constexpr int connectTimeout = 10;

// Seconds a statement waits for a locked record before it fails. 0: Firebird's own default
// (wait without end). Applies to transactions started afterwards.
void setLockTimeout(int seconds);
int lockTimeout();

// Transactions started on this connection from now on read what others committed (see above).
// Off again when the connection is closed or reopened.
void setReadCommitted(const QSqlDatabase& db, bool on);

// What the wait handler is told while a statement of a read-committed transaction waits for a
// held record: the first slice ran out (Begins), another one did (GoesOn), the statement went on
// or gave up (Ends; only after Begins).
enum class Wait { Begins, GoesOn, Ends };
using WaitHandler = std::function<void(Wait)>;
// Called in the thread of the waiting statement; empty: nothing is called.
void setWaitHandler(WaitHandler handler);

// Transactions started through this file since the program began: more than 0 once a
// connection was used, when the executable exports the symbol as it must.
long startedTransactions();

} // namespace TransactionParameters
