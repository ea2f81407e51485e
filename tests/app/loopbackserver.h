#pragma once

#include <QHostAddress>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

// A TCP server on 127.0.0.1 at a free port, in a thread of its own so that the program under test
// may wait on its socket. Each connection is handed to the handler, which talks with blocking
// calls; connections are served one after the other.
class LoopbackServer {
public:
    using Handler = std::function<void(QTcpSocket&, LoopbackServer&)>;

    explicit LoopbackServer(Handler handler)
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        m_thread.reset(QThread::create([this, handler, &port] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            port.set_value(server.serverPort());
            while (!m_stop) {
                if (!server.waitForNewConnection(20))
                    continue;
                std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
                handler(*socket, *this);
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(1000);
            }
        }));
        m_thread->start();
        m_port = ready.get();
    }
    ~LoopbackServer()
    {
        m_stop = true;
        m_thread->wait();
    }

    quint16 port() const { return m_port; }
    void record(const QString& text)
    {
        QMutexLocker lock(&m_mutex);
        m_received << text;
    }
    QStringList received()
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

    // Reads one line (without its CR LF); empty on a silent or closed peer.
    static QByteArray readLine(QTcpSocket& socket)
    {
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(2000))
                return {};
        return socket.readLine().chopped(2);
    }

    // A port on which nothing listens.
    static quint16 closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop{false};
    quint16 m_port = 0;
    QMutex m_mutex;
    QStringList m_received;
};
