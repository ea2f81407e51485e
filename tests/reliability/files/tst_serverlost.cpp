// The server goes away in the middle of a save: a relay between the workstation and the server
// cuts both sides when the save has sent a given number of requests (at its start, in the middle,
// at the commit). The user reads that the connection broke, the slip is not in the books (seen
// from a connection of its own), every slip saved before is there, the next action says the
// connection is lost instead of failing otherwise, and a new connection saves again.
//
// A connection the server drops, or a server that stops answering, does not lose the slip being
// typed: the window offers to connect again, writes the slip again and F5 saves it whole.
#include "../saves/bookscheck.h"
#include "durableentry.h"
#include "platform/db/savehooks.h"
#include "platform/db/serverwatch.h"
#include "platform/db/transactionparameters.h"
#include "platform/ui/messages.h"
#include "slips/entrysliplogic.h"
#include "support/pausablerelay.h"
#include "support/serverdatabase.h"
#include "support/testenvironment.h"

#include <QElapsedTimer>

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
    void cleanup()
    {
        SaveHooks::beforeCommit = nullptr;
        ServerWatch::setTimes({});
        TransactionParameters::setLockTimeout(TransactionParameters::defaultLockTimeout);
    }
    void cutDuringSave_data();
    void cutDuringSave();
    void droppedConnectionKeepsTheTypedSlip_data();
    void droppedConnectionKeepsTheTypedSlip();
    void serverThatStopsAnsweringIsToldAndTheSlipSavesLater();
    void busyServerIsNotCut();
};

namespace {

const QString kLost = QStringLiteral("DİKKAT! Veritabanı sunucusu ile bağlantı koptu ya da sunucu yanıt vermiyor; "
                                     "kayıt yapılamamış olabilir. Son kaydı kontrol ediniz; gerekirse programı "
                                     "yeniden başlatınız..");
const QString kReconnect = QStringLiteral("Veritabanı sunucusuna yeniden bağlanılsın mı? Fişe yazdıklarınız ekranda "
                                          "duruyor; bağlandıktan sonra F5 ile kaydedebilirsiniz.");

const char* const kSlipRows = R"(
    SELECT T.FISNO, T.TUTAR, COUNT(H.HARNO), SUM(H.MIKTAR * H.BFIYAT), SUM(H.MIKTAR), COUNT(H.SICIL)
    FROM TISLEM T LEFT JOIN TASHAR H ON H.KAYNO = T.KAYNO
    WHERE T.KAYNO = ? GROUP BY T.FISNO, T.TUTAR)";

// The slip as the books hold it (FISNO, TUTAR, lines, their amount, quantity, registry numbers), or
// a failure of the books' rules.
QVariantList storedSlip(ServerDatabase& database, int kayno, QStringList* failures)
{
    DbError e;
    QVariantList row;
    {
        QSqlDatabase db = openConnection(database.location, QStringLiteral("stored"), &e);
        if (e) {
            *failures << e.text();
        } else {
            *failures << BooksCheck::failures(db);
            Query q(db);
            if (q.exec(QString::fromUtf8(kSlipRows), {kayno}) && q.next())
                for (int i = 0; i < 6; ++i)
                    row << q.value(i);
        }
    }
    closeConnection(QStringLiteral("stored"));
    return row;
}

} // namespace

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

void TestServerLost::droppedConnectionKeepsTheTypedSlip_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("lines");    // stored at the end
    QTest::addColumn<int>("quantity"); // of all lines
    QTest::newRow("a new slip, dropped before F5") << "F5" << 2 << 2;
    QTest::newRow("a new slip, dropped before a line is left") << "line" << 2 << 3;
    QTest::newRow("a printed slip keeps its number") << "printed" << 2 << 2;
    QTest::newRow("a saved slip: a line changed, another deleted") << "saved" << 1 << 3;
}

// The server drops the workstation's connection (as an administrator or a restart of the server
// would) while a slip is being typed: the window says so, offers to connect again, and after
// Yes the slip is written again as the window holds it and saves whole.
void TestServerLost::droppedConnectionKeepsTheTypedSlip()
{
    QFETCH(QString, when);
    QFETCH(int, lines);
    QFETCH(int, quantity);
    ServerDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error));
    const int year = database.year.toInt();
    Workstation ws;
    const FixedClock clock(QDate(year, 6, 15));
    ws.session.setClock(clock);
    QVERIFY(ws.connect(database.location, database.year));
    EntrySlipLogic slip(ws.session);
    QVERIFY(fillDurableEntry(slip, QDate(year, 3, 2), 100));
    int printed = 0;
    if (when == QLatin1String("saved")) {
        QVERIFY(slip.save());
        QVERIFY(!slip.prepare(1, slip.header().kayno()));
        slip.setNumber(0, EntrySlipLogic::Field::Quantity, Currency::fromInt(3));
        slip.leaveLine(0);
        QVERIFY(slip.deleteLine(1));
    } else {
        slip.recomputeTotals(); // the lines reach the open transaction
        if (when == QLatin1String("printed")) {
            QVERIFY(slip.store().printChecks([&] { return slip.quantityCheck(); }).done);
            QVERIFY(!slip.store().storeSlip());
            printed = slip.header().fisno();
            QVERIFY(printed > 0);
        }
    }
    QCOMPARE(ws.messages.shown, QStringList());
    const int kayno = slip.header().kayno();

    const DbError dropped =
        database.run("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {ws.dm.attachmentId()});
    QVERIFY2(!dropped, qPrintable(dropped.text()));
    ws.messages.answers = {Messages::Answer::Yes};
    if (when == QLatin1String("line")) {
        // The second line's quantity is typed and the line left.
        slip.lines()[1].miktar = Currency::fromInt(2);
        slip.lines()[1].dirty = true;
        slip.leaveLine(1);
    } else {
        QVERIFY(!slip.save());
    }
    QCOMPARE(ws.messages.shown, QStringList{kLost});
    QCOMPARE(ws.messages.asked, QStringList{kReconnect});
    QCOMPARE(slip.lines().size(), qsizetype(lines));

    ws.messages.clear();
    QVERIFY2(slip.save(), qPrintable(ws.messages.shown.join(QLatin1Char('|'))));
    QCOMPARE(ws.messages.asked, QStringList());
    QStringList failures;
    const QVariantList stored = storedSlip(database, kayno, &failures);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QCOMPARE(stored.size(), 6);
    if (printed > 0)
        QCOMPARE(stored.at(0).toInt(), printed);
    QCOMPARE(stored.at(2).toInt(), lines);
    QCOMPARE(stored.at(3).toDouble(), 100.0 * quantity);
    QCOMPARE(Currency::fromVariant(stored.at(1)), slip.store().totals.general);
    QCOMPARE(stored.at(4).toDouble(), double(quantity));
    QCOMPARE(stored.at(5).toInt(), lines); // every durable line has its registry number
    ws.dm.disconnect();
}

// The path to the server stalls in the middle of a save: within a bounded time the user reads
// that the server does not answer, and once the path is back the slip saves whole.
void TestServerLost::serverThatStopsAnsweringIsToldAndTheSlipSavesLater()
{
    ServerDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error));
    PausableRelay relay;
    QVERIFY(relay.port() > 0);
    DbLocation relayed = database.location;
    relayed.server = QStringLiteral("127.0.0.1");
    relayed.port = relay.port();
    ServerWatch::setTimes({2, 2, 5});
    const int year = database.year.toInt();
    Workstation ws;
    const FixedClock clock(QDate(year, 6, 15));
    ws.session.setClock(clock);
    QVERIFY(ws.connect(relayed, database.year));
    EntrySlipLogic slip(ws.session);
    QVERIFY(fillDurableEntry(slip, QDate(year, 3, 2), 100));
    slip.recomputeTotals();
    QCOMPARE(ws.messages.shown, QStringList());
    const int kayno = slip.header().kayno();
    const int cuts = ServerWatch::cuts();

    relay.pause(true);
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!slip.save()); // No to connecting again while the path is still down
    qInfo("told after %lld ms", waited.elapsed());
    QCOMPARE(ServerWatch::cuts(), cuts + 1);
    QCOMPARE(ws.messages.shown, QStringList{kLost});
    QCOMPARE(ws.messages.asked, QStringList{kReconnect});

    relay.pause(false);
    ws.messages.clear();
    ws.messages.answers = {Messages::Answer::Yes};
    QVERIFY(!slip.save()); // the cut connection: told again, and connected again
    QCOMPARE(ws.messages.shown, QStringList{kLost});
    ws.messages.clear();
    QVERIFY2(slip.save(), qPrintable(ws.messages.shown.join(QLatin1Char('|'))));
    QStringList failures;
    const QVariantList stored = storedSlip(database, kayno, &failures);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    QCOMPARE(stored.value(2).toInt(), 2);
    QCOMPARE(stored.value(3).toDouble(), 200.0);
    QCOMPARE(Currency::fromVariant(stored.value(1)), slip.store().totals.general);
    ws.dm.disconnect();
}

// A server busy with a long wait still answers a new connection: the watch lets the call wait.
void TestServerLost::busyServerIsNotCut()
{
    ServerDatabase database;
    QVERIFY2(database.isValid(), qPrintable(database.error));
    ServerWatch::setTimes({1, 5, 5});
    TransactionParameters::setLockTimeout(4);
    Workstation ws;
    QVERIFY(ws.connect(database.location, database.year));
    DbError e;
    {
        QSqlDatabase holder = openConnection(database.location, QStringLiteral("holder"), &e);
        QVERIFY2(!e, qPrintable(e.text()));
        QVERIFY(holder.transaction());
        QVERIFY(!Query::run(holder, QStringLiteral("UPDATE TANIM SET EMAIL = 'holder@example.org'")));
        const int cuts = ServerWatch::cuts();
        e = Query::run(ws.dm.mainConnection(), QStringLiteral("UPDATE TANIM SET EMAIL = 'main@example.org'"));
        QVERIFY2(e.isLockConflict(), qPrintable(e.text()));
        QCOMPARE(ServerWatch::cuts(), cuts);
        QVERIFY(holder.rollback());
    }
    closeConnection(QStringLiteral("holder"));
    QVERIFY(!Query::run(ws.dm.mainConnection(), QStringLiteral("UPDATE TANIM SET EMAIL = 'main@example.org'")));
    QVERIFY(!ws.dm.commit());
    ws.dm.disconnect();
}

QTEST_GUILESS_MAIN(TestServerLost)
#include "tst_serverlost.moc"
