#include "platform/db/transactionparameters.h"

#include <ibase.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <map>
#include <mutex>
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
};

// Never destroyed: the driver may still end transactions while the process exits.
Transactions& transactions()
{
    static Transactions* t = new Transactions;
    return *t;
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

long startedTransactions()
{
    return started;
}

} // namespace TransactionParameters

// Replaces the client library's function of the same name for the whole process (see the header).
extern "C" __attribute__((visibility("default"))) ISC_STATUS ISC_EXPORT_VARARG
isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction, short count, ...)
{
    ++started;
    isc_db_handle* first = nullptr;
    {
        va_list arguments;
        va_start(arguments, count);
        if (count == 1)
            first = va_arg(arguments, isc_db_handle*);
        va_end(arguments);
    }
    if (first && transaction && *transaction == 0) {
        Transactions& t = transactions();
        const std::lock_guard<std::mutex> lock(t.mutex);
        const auto refused = t.refusedCommit.find(*first);
        if (refused != t.refusedCommit.end()) {
            *transaction = refused->second;
            t.refusedCommit.erase(refused);
            if (status)
                status[0] = 1, status[1] = 0, status[2] = 0;
            return 0;
        }
    }
    const unsigned seconds = static_cast<unsigned>(lockTimeoutSeconds.load());
    const ISC_SCHAR parameters[] = {isc_tpb_version3,
                                    isc_tpb_write,
                                    isc_tpb_concurrency,
                                    isc_tpb_wait,
                                    isc_tpb_lock_timeout,
                                    4,
                                    ISC_SCHAR(seconds & 0xff),
                                    ISC_SCHAR((seconds >> 8) & 0xff),
                                    ISC_SCHAR((seconds >> 16) & 0xff),
                                    ISC_SCHAR((seconds >> 24) & 0xff)};
    std::vector<DatabaseEntry> entries(count > 0 ? count : 0);
    va_list arguments;
    va_start(arguments, count);
    for (DatabaseEntry& entry : entries) {
        entry.database = va_arg(arguments, isc_db_handle*);
        entry.parametersLength = va_arg(arguments, int);
        entry.parameters = va_arg(arguments, const ISC_SCHAR*);
        if (entry.parametersLength == 0 && seconds > 0) {
            entry.parameters = parameters;
            entry.parametersLength = int(sizeof parameters);
        }
    }
    va_end(arguments);
    const ISC_STATUS result = isc_start_multiple(status, transaction, count, entries.data());
    if (result == 0 && first && transaction) {
        Transactions& t = transactions();
        const std::lock_guard<std::mutex> lock(t.mutex);
        t.databaseOf[*transaction] = *first;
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
    static const Commit commit = reinterpret_cast<Commit>(dlsym(RTLD_NEXT, "isc_commit_transaction"));
    if (!commit)
        return isc_rollback_transaction(status, transaction);
    const isc_tr_handle handle = transaction ? *transaction : 0;
    const ISC_STATUS result = commit(status, transaction);
    Transactions& t = transactions();
    const std::lock_guard<std::mutex> lock(t.mutex);
    const auto database = t.databaseOf.find(handle);
    if (database == t.databaseOf.end())
        return result;
    if (result != 0 && status && status[1] != isc_network_error && status[1] != isc_bad_trans_handle)
        t.refusedCommit[database->second] = handle;
    t.databaseOf.erase(database);
    return result;
}
