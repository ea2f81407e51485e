#pragma once

// A TCP relay on a loopback port of its own to the local server, whose path can be paused: while
// paused nothing passes either way and the data waits in the sockets, as when the network between
// a workstation and its server stalls. It runs in threads of its own, so that it goes on while
// the test's thread waits inside the client library.
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class PausableRelay {
public:
    explicit PausableRelay(quint16 target = 3050) : m_target(target)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { accepting(); });
    }
    ~PausableRelay()
    {
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (int fd : m_sockets)
            ::shutdown(fd, SHUT_RDWR);
        for (std::thread& t : m_threads)
            t.join();
        for (int fd : m_sockets)
            ::close(fd);
        if (m_listen >= 0)
            ::close(m_listen);
    }
    PausableRelay(const PausableRelay&) = delete;
    PausableRelay& operator=(const PausableRelay&) = delete;

    quint16 port() const { return m_port; }
    void pause(bool on) { m_paused = on; }

private:
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    bool wait(int fd)
    {
        pollfd p = {fd, POLLIN, 0};
        return ::poll(&p, 1, 100) > 0;
    }

    void accepting()
    {
        while (!m_stop) {
            if (!wait(m_listen))
                continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in target = loopback(m_target);
            if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_sockets.push_back(client);
            m_sockets.push_back(server);
            m_threads.emplace_back([this, client, server] { pump(client, server); });
            m_threads.emplace_back([this, client, server] { pump(server, client); });
        }
    }

    void pump(int from, int to)
    {
        char buffer[65536];
        while (!m_stop) {
            if (m_paused) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            if (!wait(from))
                continue;
            const ssize_t n = ::read(from, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t sent = 0; sent < n;) {
                const ssize_t w = ::write(to, buffer + sent, size_t(n - sent));
                if (w <= 0)
                    break;
                sent += w;
            }
        }
        ::shutdown(to, SHUT_WR);
    }

    quint16 m_target;
    quint16 m_port = 0;
    int m_listen = -1;
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<int> m_sockets;
    std::thread m_acceptor;
    std::vector<std::thread> m_threads; // two pumps a connection, added by the acceptor
};
