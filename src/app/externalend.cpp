#include "app/externalend.h"

#include "platform/db/serverwatch.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] is read in the event loop, [1] written by the handler.
int g_pipe[2] = {-1, -1};

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    // The event loop does not run while a database call waits for a server that does not
    // answer: the server watch cuts that call, so that the loop gets the request.
    ServerWatch::requestEnd();
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

std::function<void()>& exitGuard()
{
    static std::function<void()> end;
    return end;
}

extern "C" void onExitDuringLoop()
{
    std::function<void()> end = std::move(exitGuard());
    exitGuard() = nullptr;
    if (!end)
        return;
    end();
    std::fflush(nullptr);
    ::_exit(0);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

} // namespace

ExternalEnd::ExternalEnd(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExternalEnd::readPipe);
    setHandler(onEndSignal);
}

void ExternalEnd::claimSignals()
{
    if (m_notifier)
        setHandler(onEndSignal);
}

ExternalEnd::~ExternalEnd()
{
    if (!m_notifier)
        return;
    setHandler(SIG_DFL);
    delete m_notifier;
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
}

void ExternalEnd::readPipe()
{
    char byte = 0;
    int last = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = static_cast<unsigned char>(byte);
    if (last == 0 || m_signal != 0) // a second signal while ending changes nothing
        return;
    m_signal = last;
    emit endRequested(last);
}

void ExternalEnd::armExitGuard(std::function<void()> end)
{
    // The guard's own storage is made first, so that it is destroyed only after the handler ran.
    // Each arming registers the handler again: handlers run in reverse order, so the latest one
    // runs while everything made before it (the windows' statics included) is still alive.
    exitGuard();
    if (std::atexit(onExitDuringLoop) == 0)
        exitGuard() = std::move(end);
}

void ExternalEnd::disarmExitGuard()
{
    exitGuard() = nullptr;
}
