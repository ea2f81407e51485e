#include "platform/db/transactionparameters.h"

#include <ibase.h>

#include <atomic>
#include <cstdarg>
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
    return isc_start_multiple(status, transaction, count, entries.data());
}
