#include "platform/db/transactionparameters.h"

#include "platform/db/serverwatch.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::atomic<int> lockTimeoutSeconds{TransactionParameters::defaultLockTimeout};
std::atomic<long> started{0};

// One database of isc_start_multiple: the layout of Firebird's transaction existence block.
struct DatabaseEntry {
    isc_db_handle* database;
    int parametersLength;
    const ISC_SCHAR* parameters;
};

// Transactions whose commit the server refused, by the database they run on. They are still
// active; the driver has forgotten their handles, so the next start on that database takes the
// transaction up again instead of starting a new one.
struct Transactions {
    std::mutex mutex;
    std::map<isc_tr_handle, isc_db_handle> databaseOf; // started with one database
    std::map<isc_db_handle, isc_tr_handle> refusedCommit;
    std::set<isc_db_handle> readCommittedDatabases;
    std::set<isc_tr_handle> slicedWaits; // read committed, waits taken in slices
    TransactionParameters::WaitHandler waitHandler;
};

// Never destroyed: the driver may still end transactions while the process exits.
Transactions& transactions()
{
    static Transactions* t = new Transactions;
    return *t;
}

void forget(isc_tr_handle handle)
{
    Transactions& t = transactions();
    const std::lock_guard<std::mutex> lock(t.mutex);
    t.databaseOf.erase(handle);
    t.slicedWaits.erase(handle);
}

bool slicedWait(const isc_tr_handle* transaction)
{
    if (!transaction || *transaction == 0)
        return false;
    Transactions& t = transactions();
    const std::lock_guard<std::mutex> lock(t.mutex);
    return t.slicedWaits.count(*transaction) > 0;
}

// A record another transaction holds, or changed and committed while this one waited for it.
bool heldRecord(const ISC_STATUS* status)
{
    if (!status)
        return false;
    switch (status[1]) {
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_conflict:
    case isc_lock_timeout:
        return true;
    default:
        return false;
    }
}

void tellWait(TransactionParameters::Wait stage)
{
    TransactionParameters::WaitHandler handler;
    {
        Transactions& t = transactions();
        const std::lock_guard<std::mutex> lock(t.mutex);
        handler = t.waitHandler;
    }
    if (handler)
        handler(stage);
}

// Executes a statement of a read-committed transaction: a try that ran into a held record is
// made again until the lock timeout is used up. Each try waits one second at most (the
// transaction's own timeout), so the wait handler runs about once a second. A try that fails at
// once found the record's holder ended during its wait (Firebird reports a holder that committed
// as an update conflict): the next try takes the record as it then stands, even when the time is
// up.
template <typename Execute> ISC_STATUS executeWaiting(ISC_STATUS* status, isc_tr_handle* transaction, Execute execute)
{
    if (!slicedWait(transaction))
        return execute();
    using namespace std::chrono;
    const auto end = steady_clock::now() + seconds(lockTimeoutSeconds.load());
    bool waited = false;
    int quickTries = 0;
    ISC_STATUS result = 0;
    for (;;) {
        const auto before = steady_clock::now();
        result = execute();
        if (result == 0 || !heldRecord(status))
            break;
        const auto after = steady_clock::now();
        const bool quick = after - before < milliseconds(500);
        if (quick ? ++quickTries > 3 : after >= end)
            break;
        if (!quick) {
            tellWait(waited ? TransactionParameters::Wait::GoesOn : TransactionParameters::Wait::Begins);
            waited = true;
        }
    }
    if (waited)
        tellWait(TransactionParameters::Wait::Ends);
    return result;
}

// The client library's own function of the name.
template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// A client call announced to the server watch for its length.
struct Call {
    Call() { ServerWatch::callBegins(); }
    ~Call() { ServerWatch::callEnds(); }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
};

ISC_STATUS missing(ISC_STATUS* status)
{
    if (status)
        status[0] = isc_arg_gds, status[1] = isc_unavailable, status[2] = isc_arg_end;
    return isc_unavailable;
}

// The parameter buffer of an attach with a connect timeout, unless it names one.
std::string withConnectTimeout(short length, const ISC_SCHAR* parameters)
{
    std::string dpb(parameters ? parameters : "", parameters && length > 0 ? size_t(length) : 0);
    if (dpb.empty())
        dpb += char(isc_dpb_version1);
    if (dpb.front() != char(isc_dpb_version1))
        return dpb;
    for (size_t i = 1; i + 1 < dpb.size(); i += 2 + static_cast<unsigned char>(dpb[i + 1])) {
        if (dpb[i] == char(isc_dpb_connect_timeout))
            return dpb;
    }
    dpb += char(isc_dpb_connect_timeout);
    dpb += char(4);
    for (int i = 0; i < 4; ++i)
        dpb += char((unsigned(TransactionParameters::connectTimeout) >> (8 * i)) & 0xff);
    return dpb;
}

} // namespace

namespace TransactionParameters {

void setLockTimeout(int seconds)
{
    lockTimeoutSeconds = seconds < 0 ? 0 : seconds;
}

int lockTimeout()
{
    return lockTimeoutSeconds;
}

void setReadCommitted(const QSqlDatabase& db, bool on)
{
    if (!db.isValid() || !db.driver())
        return;
    const isc_db_handle handle = db.driver()->handle().value<isc_db_handle>();
    if (handle == 0)
        return;
    Transactions& t = transactions();
    const std::lock_guard<std::mutex> lock(t.mutex);
    if (on)
        t.readCommittedDatabases.insert(handle);
    else
        t.readCommittedDatabases.erase(handle);
}

void setWaitHandler(WaitHandler handler)
{
    Transactions& t = transactions();
    const std::lock_guard<std::mutex> lock(t.mutex);
    t.waitHandler = std::move(handler);
}

long startedTransactions()
{
    return started;
}

} // namespace TransactionParameters

// Replaces the client library's function of the same name for the whole process (see the header).
extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT_VARARG
isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction, short count, ...)
{
    const Call call;
    ++started;
    isc_db_handle* first = nullptr;
    {
        va_list arguments;
        va_start(arguments, count);
        if (count == 1)
            first = va_arg(arguments, isc_db_handle*);
        va_end(arguments);
    }
    bool readCommitted = false;
    if (first && transaction && *transaction == 0) {
        Transactions& t = transactions();
        const std::lock_guard<std::mutex> lock(t.mutex);
        const auto refused = t.refusedCommit.find(*first);
        if (refused != t.refusedCommit.end()) {
            *transaction = refused->second;
            t.refusedCommit.erase(refused);
            t.databaseOf[*transaction] = *first;
            if (status)
                status[0] = 1, status[1] = 0, status[2] = 0;
            return 0;
        }
        readCommitted = t.readCommittedDatabases.count(*first) > 0;
    }
    const unsigned seconds = static_cast<unsigned>(lockTimeoutSeconds.load());
    // A read-committed transaction waits one second per try (see executeWaiting).
    const unsigned wait = readCommitted ? std::min(seconds, 1u) : seconds;
    std::vector<ISC_SCHAR> parameters{isc_tpb_version3, isc_tpb_write};
    if (readCommitted) {
        parameters.push_back(isc_tpb_read_committed);
        parameters.push_back(isc_tpb_rec_version);
    } else {
        parameters.push_back(isc_tpb_concurrency);
    }
    parameters.push_back(isc_tpb_wait);
    if (wait > 0) {
        parameters.push_back(isc_tpb_lock_timeout);
        parameters.push_back(4);
        for (int i = 0; i < 4; ++i)
            parameters.push_back(ISC_SCHAR((wait >> (8 * i)) & 0xff));
    }
    std::vector<DatabaseEntry> entries(count > 0 ? count : 0);
    va_list arguments;
    va_start(arguments, count);
    for (DatabaseEntry& entry : entries) {
        entry.database = va_arg(arguments, isc_db_handle*);
        entry.parametersLength = va_arg(arguments, int);
        entry.parameters = va_arg(arguments, const ISC_SCHAR*);
        if (entry.parametersLength == 0 && (seconds > 0 || readCommitted)) {
            entry.parameters = parameters.data();
            entry.parametersLength = int(parameters.size());
        }
    }
    va_end(arguments);
    const ISC_STATUS result = isc_start_multiple(status, transaction, count, entries.data());
    if (result == 0 && first && transaction) {
        Transactions& t = transactions();
        const std::lock_guard<std::mutex> lock(t.mutex);
        t.databaseOf[*transaction] = *first;
        if (readCommitted && seconds > 0 && entries.front().parameters == parameters.data())
            t.slicedWaits.insert(*transaction);
    }
    return result;
}

// A commit the server refuses (a commit trigger, a constraint checked at commit) leaves the
// transaction active with its work. The driver drops its handle whatever the outcome; it is kept
// here, so that the data module's next start goes on with the same transaction.
extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT
isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    using Commit = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const Commit commit = next<Commit>("isc_commit_transaction");
    if (!commit)
        return isc_rollback_transaction(status, transaction);
    const Call call;
    const isc_tr_handle handle = transaction ? *transaction : 0;
    const ISC_STATUS result = commit(status, transaction);
    Transactions& t = transactions();
    const std::lock_guard<std::mutex> lock(t.mutex);
    const auto database = t.databaseOf.find(handle);
    if (database == t.databaseOf.end())
        return result;
    // A commit lost with the connection is not taken up again; a refused one keeps its waits.
    if (result != 0 && status && status[1] != isc_network_error && status[1] != isc_bad_trans_handle &&
        status[1] != isc_net_read_err && status[1] != isc_net_write_err)
        t.refusedCommit[database->second] = handle;
    else
        t.slicedWaits.erase(handle);
    t.databaseOf.erase(database);
    return result;
}

extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT
isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* transaction)
{
    using Rollback = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const Rollback rollback = next<Rollback>("isc_rollback_transaction");
    if (!rollback)
        return missing(status);
    const Call call;
    const isc_tr_handle handle = transaction ? *transaction : 0;
    const ISC_STATUS result = rollback(status, transaction);
    forget(handle);
    return result;
}

extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* status,
                                                                                         isc_tr_handle* transaction,
                                                                                         isc_stmt_handle* statement,
                                                                                         unsigned short dialect,
                                                                                         const XSQLDA* input)
{
    using Execute = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*);
    static const Execute execute = next<Execute>("isc_dsql_execute");
    if (!execute)
        return missing(status);
    const Call call;
    return executeWaiting(status, transaction, [&] { return execute(status, transaction, statement, dialect, input); });
}

extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT
isc_dsql_execute2(ISC_STATUS* status, isc_tr_handle* transaction, isc_stmt_handle* statement, unsigned short dialect,
                  const XSQLDA* input, const XSQLDA* output)
{
    using Execute =
        ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*, isc_stmt_handle*, unsigned short, const XSQLDA*, const XSQLDA*);
    static const Execute execute = next<Execute>("isc_dsql_execute2");
    if (!execute)
        return missing(status);
    const Call call;
    return executeWaiting(status, transaction,
                          [&] { return execute(status, transaction, statement, dialect, input, output); });
}

// Every connection the driver opens gets a connect timeout: a server that does not answer fails
// the attach instead of holding it.
extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT
isc_attach_database(ISC_STATUS* status, short nameLength, const ISC_SCHAR* name, isc_db_handle* database,
                    short parametersLength, const ISC_SCHAR* parameters)
{
    using Attach = ISC_STATUS (*)(ISC_STATUS*, short, const ISC_SCHAR*, isc_db_handle*, short, const ISC_SCHAR*);
    static const Attach attach = next<Attach>("isc_attach_database");
    if (!attach)
        return missing(status);
    const Call call;
    const std::string dpb = withConnectTimeout(parametersLength, parameters);
    return attach(status, nameLength, name, database, short(dpb.size()), dpb.data());
}

// The other calls the driver makes that wait for the server, announced to the server watch.
#define ZENTARO_WATCHED_CALL(name, parameters, arguments)                                                              \
    extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT name parameters                            \
    {                                                                                                                  \
        using Function = ISC_STATUS(*) parameters;                                                                     \
        static const Function function = next<Function>(#name);                                                        \
        if (!function)                                                                                                 \
            return missing(status);                                                                                    \
        const Call call;                                                                                               \
        return function arguments;                                                                                     \
    }

ZENTARO_WATCHED_CALL(isc_detach_database, (ISC_STATUS * status, isc_db_handle* database), (status, database))
ZENTARO_WATCHED_CALL(isc_dsql_fetch,
                     (ISC_STATUS * status, isc_stmt_handle* statement, unsigned short dialect, const XSQLDA* output),
                     (status, statement, dialect, output))
ZENTARO_WATCHED_CALL(isc_dsql_prepare,
                     (ISC_STATUS * status, isc_tr_handle* transaction, isc_stmt_handle* statement,
                      unsigned short length, const ISC_SCHAR* text, unsigned short dialect, XSQLDA* output),
                     (status, transaction, statement, length, text, dialect, output))
ZENTARO_WATCHED_CALL(isc_dsql_allocate_statement,
                     (ISC_STATUS * status, isc_db_handle* database, isc_stmt_handle* statement),
                     (status, database, statement))
ZENTARO_WATCHED_CALL(isc_dsql_free_statement, (ISC_STATUS * status, isc_stmt_handle* statement, unsigned short option),
                     (status, statement, option))
ZENTARO_WATCHED_CALL(isc_dsql_sql_info,
                     (ISC_STATUS * status, isc_stmt_handle* statement, short itemsLength, const ISC_SCHAR* items,
                      short bufferLength, ISC_SCHAR* buffer),
                     (status, statement, itemsLength, items, bufferLength, buffer))
ZENTARO_WATCHED_CALL(isc_open_blob2,
                     (ISC_STATUS * status, isc_db_handle* database, isc_tr_handle* transaction, isc_blob_handle* blob,
                      ISC_QUAD* id, ISC_USHORT length, const ISC_UCHAR* parameters),
                     (status, database, transaction, blob, id, length, parameters))
ZENTARO_WATCHED_CALL(isc_create_blob2,
                     (ISC_STATUS * status, isc_db_handle* database, isc_tr_handle* transaction, isc_blob_handle* blob,
                      ISC_QUAD* id, short length, const ISC_SCHAR* parameters),
                     (status, database, transaction, blob, id, length, parameters))
ZENTARO_WATCHED_CALL(isc_get_segment,
                     (ISC_STATUS * status, isc_blob_handle* blob, unsigned short* got, unsigned short length,
                      ISC_SCHAR* buffer),
                     (status, blob, got, length, buffer))
ZENTARO_WATCHED_CALL(isc_put_segment,
                     (ISC_STATUS * status, isc_blob_handle* blob, unsigned short length, const ISC_SCHAR* buffer),
                     (status, blob, length, buffer))
ZENTARO_WATCHED_CALL(isc_close_blob, (ISC_STATUS * status, isc_blob_handle* blob), (status, blob))
