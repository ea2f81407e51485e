#pragma once

// The parameters of every transaction started through Qt's QIBASE driver.
//
// The driver starts each transaction with an empty parameter buffer, which Firebird reads as
// "wait for a record another transaction holds as long as that takes": a workstation changing a
// slip line that another workstation changed and has not committed would freeze until the other
// one commits or rolls back. The driver has no way to pass a buffer of our own, so this file
// defines isc_start_transaction for the whole process. Every executable that opens databases
// exports that symbol (zentaro_database_executable in CMake); the driver plugin, loaded later,
// binds to the executable's definition before the client library's. An empty buffer becomes
// "write, concurrency, wait at most lockTimeout() seconds"; a buffer that says something is
// passed on unchanged. A wait that runs out comes back as SQLCODE -913, the code of an update
// conflict (see DbError::isLockConflict).
//
// The file also defines isc_commit_transaction: when the server refuses a commit the transaction
// stays active, but the driver forgets it. The refused transaction is kept and handed back at the
// next start on the same database, so a failed commit leaves the main transaction open with its
// work.
namespace TransactionParameters {

constexpr int defaultLockTimeout = 5;

// Seconds a statement waits for a locked record before it fails. 0: Firebird's own default
// (wait without end). Applies to transactions started afterwards.
void setLockTimeout(int seconds);
int lockTimeout();

// Transactions started through this file since the program began: more than 0 once a
// connection was used, when the executable exports the symbol as it must.
long startedTransactions();

} // namespace TransactionParameters
