// The server goes away in the middle of a save: a relay between the workstation and the server
// cuts both sides when the save has sent a given number of requests (at its start, in the middle,
// at the commit). The user reads that the connection broke, the slip is not in the books (seen
// from a connection of its own), every slip saved before is there, the next action says the
// connection is lost instead of failing otherwise, and a new connection saves again.
#include "../saves/bookscheck.h"
#include "durableentry.h"
#include "platform/db/savehooks.h"
#include "platform/ui/messages.h"
#include "slips/entrysliplogic.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <atomic>

// The relay's sockets, living in the relay's thread.
class RelayWorker : public QObject {
    Q_OBJECT

public:
    explicit RelayWorker(quint16 target) : m_target(target) {}
    quint16 listen()
    {
        m_server = new QTcpServer(this);
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::newConnection, this, &RelayWorker::accept);
        return m_server->serverPort();
    }
    void closeAll()
    {
        for (QTcpSocket* s : std::as_const(m_sockets))
            s->abort();
        m_sockets.clear();
    }

    std::atomic<int> requests{0};
    std::atomic<int> cutAt{0}; // 0: never
    std::atomic<bool> onReply{false};
    std::atomic<bool> cut{false};

private:
    void accept()
    {
        while (QTcpSocket* client = m_server->nextPendingConnection()) {
            auto* server = new QTcpSocket(this);
            client->setParent(this);
            m_sockets << client << server;
            server->connectToHost(QHostAddress::LocalHost, m_target);
            connect(client, &QTcpSocket::readyRead, this, [this, client, server] {
                const QByteArray data = client->readAll();
                if (cutAt > 0 && ++requests >= cutAt) {
                    cutAt = 0;
                    if (!onReply) {
                        cut = true;
                        closeAll();
                        return;
                    }
                    m_replyCuts = true;
                }
                server->write(data);
            });
            connect(server, &QTcpSocket::readyRead, this, [this, client, server] {
                if (m_replyCuts) {
                    m_replyCuts = false;
                    cut = true;
                    closeAll();
                    return;
                }
                client->write(server->readAll());
            });
            connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
            connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        }
    }

    quint16 m_target;
    QTcpServer* m_server = nullptr;
    QList<QTcpSocket*> m_sockets;
    bool m_replyCuts = false;
};

// A TCP relay on a loopback port of its own to the server, in a thread of its own (the client
// library blocks the test's thread while it waits for the server). Counting the requests of the
// workstation starts with count(); at the request numbered cutAt every connection is cut on both
// sides: before the request is passed on, or (onReply) before the server's answer to it is.
class Relay {
public:
    explicit Relay(quint16 target) : m_worker(new RelayWorker(target))
    {
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread.start();
        QMetaObject::invokeMethod(m_worker, &RelayWorker::listen, Qt::BlockingQueuedConnection, &port);
    }
    ~Relay()
    {
        QMetaObject::invokeMethod(m_worker, &RelayWorker::closeAll, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    void count(int cutAt, bool onReply = false)
    {
        m_worker->requests = 0;
        m_worker->cut = false;
        m_worker->onReply = onReply;
        m_worker->cutAt = cutAt;
    }
    int requests() const { return m_worker->requests; }
    bool cut() const { return m_worker->cut; }

    quint16 port = 0;

private:
    QThread m_thread;
    RelayWorker* m_worker;
};

class TestServerLost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::init(); }
    void cleanup() { SaveHooks::beforeCommit = nullptr; }
    void cutDuringSave_data();
    void cutDuringSave();
};

void TestServerLost::cutDuringSave_data()
{
    // Where the save is cut: a share of the requests a whole save sends, or its commit (the request
    // after the save's last statement), before the server has it or before its answer comes back.
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("atCommit");
    QTest::addColumn<bool>("onReply");
    QTest::addColumn<bool>("stored"); // the server had the whole save before the cut
    QTest::newRow("first request") << 0 << false << false << false;
    QTest::newRow("middle") << 50 << false << false << false;
    QTest::newRow("commit") << 0 << true << false << false;
    QTest::newRow("answer to the commit") << 0 << true << true << true;
}

void TestServerLost::cutDuringSave()
{
    QFETCH(int, percent);
    QFETCH(bool, atCommit);
    QFETCH(bool, onReply);
    QFETCH(bool, stored);
    ServerDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error));
    Relay relay(3050);
    const quint16 port = relay.port;
    QVERIFY(port > 0);
    DbLocation relayed = database.location;
    relayed.server = QStringLiteral("127.0.0.1");
    relayed.port = port;

    const int year = database.year.toInt();
    Workstation ws;
    const FixedClock clock(QDate(year, 6, 15));
    ws.session.setClock(clock);
    QVERIFY(ws.connect(relayed, database.year));
    QList<std::pair<QChar, int>> saved;
    EntrySlipLogic slip(ws.session);
    // Two slips saved through the relay; the second one's requests are counted.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(fillDurableEntry(slip, QDate(year, 3, 2), 100 + i));
        if (i == 1)
            relay.count(1 << 30);
        QVERIFY2(slip.save(), qPrintable(ws.messages.shown.join(QLatin1Char('|'))));
        saved.append({QLatin1Char('G'), slip.header().kayno()});
    }
    const int whole = relay.requests();
    QVERIFY(whole > 2);

    QVERIFY(fillDurableEntry(slip, QDate(year, 3, 2), 300));
    ws.messages.clear();
    if (atCommit)
        SaveHooks::beforeCommit = [&relay, onReply] { relay.count(1, onReply); };
    else
        relay.count(std::clamp(whole * percent / 100, 1, whole));
    const int kayno = slip.header().kayno();
    QVERIFY(!slip.save());
    SaveHooks::beforeCommit = nullptr;
    QVERIFY(relay.cut());
    qInfo("cut at request %d of %d", relay.requests(), whole);
    QVERIFY(!ws.messages.shown.isEmpty());
    QVERIFY2(ws.messages.shown == QStringList(ws.messages.shown.size(), DbError::connectionLostMessage),
             qPrintable(ws.messages.shown.join(QLatin1Char('|'))));

    // The next action: the slip is given up and a new one begun; each says the connection is lost.
    ws.messages.clear();
    slip.cancel();
    const DbError next = slip.prepare(0);
    QVERIFY(next);
    QCOMPARE(next.text(), DbError::connectionLostMessage);
    for (const QString& shown : std::as_const(ws.messages.shown))
        QCOMPARE(shown, DbError::connectionLostMessage);

    // From a connection of its own: the books whole, the two slips there, and the third whole or
    // not at all (the commit that reached the server stands, though its answer never came back).
    if (stored)
        saved.append({QLatin1Char('G'), kayno});
    QStringList found;
    {
        DbError e;
        QSqlDatabase db = openConnection(database.location, QStringLiteral("check"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        found = BooksCheck::failures(db) + BooksCheck::lost(db, saved);
        const int slips = Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM TISLEM")).toInt();
        if (slips != saved.size())
            found << QStringLiteral("%1 slips in the books, %2 committed").arg(slips).arg(saved.size());
    }
    closeConnection(QStringLiteral("check"));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));

    // A new connection works, and the slip saves.
    relay.count(0);
    QVERIFY(ws.connect(relayed, database.year));
    EntrySlipLogic again(ws.session);
    ws.messages.clear();
    QVERIFY(fillDurableEntry(again, QDate(year, 3, 2), 300));
    QVERIFY2(again.save(), qPrintable(ws.messages.shown.join(QLatin1Char('|'))));
    ws.dm.disconnect();
}

QTEST_GUILESS_MAIN(TestServerLost)
#include "tst_serverlost.moc"
