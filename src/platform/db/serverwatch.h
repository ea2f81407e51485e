#pragma once

class QSqlDatabase;
struct DbLocation;

// A server that stops answering (a network path that stalls, a server that hangs) must not
// freeze the program without end: the client library waits for an answer as long as the TCP
// connection stands, and a stalled path keeps it standing.
//
// The data module's connections to a server are watched. Every client call of the thread that
// made them is announced here (the client-call wrappers of transactionparameters.cpp). A thread
// of this watch looks at the call under way: once it has waited probeAfter seconds, the watch
// opens a connection of its own to the same database, which must answer within probeTimeout
// seconds. A server that answers is busy with a long statement: the call goes on and is looked at
// again after another probeAfter seconds. A server that does not answer gets the watched
// connections cut on this side (the client library's abort), so the call comes back at once with
// a lost connection, which the window tells the user, and the program goes on: the user may
// connect again or end the program.
//
// Asked to end (SIGTERM and the like, see requestEnd), the watch cuts a call under way at once,
// so that the program's own end runs; if the program is still inside a database call endGrace
// seconds later, the process ends without it.
namespace ServerWatch {

struct Times {
    int probeAfter = 10;
    int probeTimeout = 10;
    int endGrace = 5;
};
void setTimes(const Times& times);
Times times();

// Watches the connection (a server database; a local file is not watched) for the calls of the
// calling thread. Watch it again after it was opened again.
void watch(const QSqlDatabase& db, const DbLocation& location);
// The connection's handle (0 when it is not open). Taken before the connection is closed and
// given to unwatch() once it is: closing waits for the server too.
unsigned handle(const QSqlDatabase& db);
void unwatch(unsigned handle);

// Async-signal-safe: the program was asked to end (see above).
void requestEnd() noexcept;

// Watched connections cut because the server did not answer, since the program began.
int cuts();

// The client-call wrappers: a call of this thread begins and ends. Calls nest (a call made
// while another one waits); only the outermost counts.
void callBegins() noexcept;
void callEnds() noexcept;

} // namespace ServerWatch
