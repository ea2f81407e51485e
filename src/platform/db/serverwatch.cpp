#include "platform/db/serverwatch.h"

#include "platform/db/dblocation.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <ibase.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

constexpr qint64 kSecond = 1'000'000'000;

// What the watch needs of a watched connection to reach its server again.
struct Target {
    std::string path; // host/port:path, as the client library takes it
    std::string user;
    std::string password;
};

// Never destroyed: the watch thread runs until the process ends.
struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::map<isc_db_handle, Target> watched;
    bool running = false;
    ServerWatch::Times times;
};

State& state()
{
    static State* s = new State;
    return *s;
}

// Start of the outermost call under way in the watched thread (0: none).
std::atomic<qint64> callStart{0};
std::atomic<bool> endRequested{false};
std::atomic<int> cutCount{0};
thread_local bool t_watched = false;
thread_local int t_depth = 0;

isc_db_handle handleOf(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return 0;
    return db.driver()->handle().value<isc_db_handle>();
}

// Opens and closes a connection of its own to the target: true when the server answered, with
// a connection or with a refusal of its own (a wrong password is an answer too).
bool answers(const Target& target, int timeout)
{
    std::string dpb;
    dpb += char(isc_dpb_version1);
    auto add = [&dpb](char item, const std::string& value) {
        dpb += item;
        dpb += char(value.size());
        dpb += value;
    };
    add(isc_dpb_user_name, target.user);
    add(isc_dpb_password, target.password);
    dpb += char(isc_dpb_connect_timeout);
    dpb += char(4);
    for (int i = 0; i < 4; ++i)
        dpb += char((unsigned(timeout) >> (8 * i)) & 0xff);
    ISC_STATUS_ARRAY status = {};
    isc_db_handle db = 0;
    isc_attach_database(status, 0, target.path.c_str(), &db, short(dpb.size()), dpb.data());
    if (db) {
        ISC_STATUS_ARRAY s = {};
        isc_detach_database(s, &db);
        return true;
    }
    switch (status[1]) {
    case isc_network_error:
    case isc_net_connect_err:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_connect_reject:
        return false;
    default:
        return true;
    }
}

// The probe runs in a thread of its own: a server that accepted the connection and then went
// silent would hold it beyond its timeout. Not answered in time counts as not answering.
bool answersWithin(const Target& target, int timeout)
{
    struct Probe {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool answered = false;
    };
    auto probe = std::make_shared<Probe>();
    std::thread([probe, target, timeout] {
        const bool answered = answers(target, timeout);
        const std::lock_guard<std::mutex> lock(probe->mutex);
        probe->finished = true;
        probe->answered = answered;
        probe->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(probe->mutex);
    probe->done.wait_for(lock, std::chrono::seconds(timeout + 2), [&] { return probe->finished; });
    return probe->finished && probe->answered;
}

// Cuts every watched connection on this side; a call waiting on one comes back at once.
void cutAll()
{
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& [handle, target] : s.watched) {
        isc_db_handle h = handle;
        ISC_STATUS_ARRAY status = {};
        fb_cancel_operation(status, &h, fb_cancel_abort);
    }
}

void run()
{
    State& s = state();
    qint64 probedCall = 0; // the call last probed for, and when
    qint64 probedAt = 0;
    qint64 cutForEndAt = 0; // when the end's first cut was made, and the last one
    qint64 lastCutAt = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait_for(lock, std::chrono::milliseconds(100));
        }
        const qint64 since = callStart.load();
        const qint64 now = nowNs();
        const ServerWatch::Times times = ServerWatch::times();
        if (endRequested.load()) {
            // The program's end runs in the event loop; a call under way is cut so that it gets
            // there, and so is every call of the end that waits (a connection made afterwards).
            if (since == 0)
                continue;
            if (cutForEndAt == 0) {
                cutAll();
                cutForEndAt = lastCutAt = now;
            } else if (now - std::max(since, cutForEndAt) > qint64(times.endGrace) * kSecond) {
                ::_exit(1); // the program cannot leave the database call: end without it
            } else if (now - lastCutAt > kSecond) {
                cutAll();
                lastCutAt = now;
            }
            continue;
        }
        if (since == 0 || now - since < qint64(times.probeAfter) * kSecond)
            continue;
        if (probedCall == since && now - probedAt < qint64(times.probeAfter) * kSecond)
            continue;
        Target target;
        {
            const std::lock_guard<std::mutex> lock(s.mutex);
            if (s.watched.empty())
                continue;
            target = s.watched.begin()->second;
        }
        const bool answered = answersWithin(target, times.probeTimeout);
        probedCall = since;
        probedAt = nowNs();
        if (!answered && callStart.load() == since) {
            ++cutCount;
            cutAll();
        }
    }
}

} // namespace

namespace ServerWatch {

void setTimes(const Times& times)
{
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.times = times;
}

Times times()
{
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.times;
}

void watch(const QSqlDatabase& db, const DbLocation& location)
{
    const isc_db_handle handle = handleOf(db);
    if (location.embedded() || handle == 0)
        return;
    t_watched = true;
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.watched[handle] =
        Target{location.target().toStdString(), location.user.toStdString(), location.password.toStdString()};
    if (!s.running) {
        s.running = true;
        std::thread(run).detach();
    }
}

unsigned handle(const QSqlDatabase& db)
{
    return handleOf(db);
}

void unwatch(unsigned handle)
{
    if (handle == 0)
        return;
    State& s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.watched.erase(handle);
}

void requestEnd() noexcept
{
    endRequested.store(true);
}

int cuts()
{
    return cutCount.load();
}

void callBegins() noexcept
{
    if (t_watched && t_depth++ == 0)
        callStart.store(nowNs());
}

void callEnds() noexcept
{
    if (t_watched && --t_depth == 0)
        callStart.store(0);
}

} // namespace ServerWatch
