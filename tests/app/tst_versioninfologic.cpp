// The version exchange with the maker's server, against servers the test starts on loopback.
#include "app/versioninfologic.h"
#include "loopbackserver.h"
#include "platform/ui/messages.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Reads the four request lines, keeping what came.
void readRequest(QTcpSocket& socket, LoopbackServer& server)
{
    // The request is four lines, and each is recorded so the test can compare what the program
    // sent.
    for (int i = 0; i < 4; ++i)
        server.record(QString::fromLatin1(LoopbackServer::readLine(socket)));
}
} // namespace

class TestVersionInfoLogic : public QObject {
    Q_OBJECT

private slots:
    void linesBeforeTheEndMark();
    void failures_data();
    void failures();
};

void TestVersionInfoLogic::linesBeforeTheEndMark()
{
    // Answers with five lines after the request. The fourth line is the end mark "@", and "sonra"
    // after it must not be kept.
    LoopbackServer server([](QTcpSocket& socket, LoopbackServer& server) {
        readRequest(socket, server);
        // Code page 1254: "Sürüm 25.006 ğış" and a dash.
        socket.write("S\xFCr\xFCm 25.006 \xF0\xFD\xFE\r\n\x96 yeni rapor\r\n\r\n@\r\nsonra\r\n");
        // Waits until the bytes are out and the program has closed its side.
        socket.waitForBytesWritten(2000);
        socket.waitForDisconnected(2000);
    });
    ScriptedMessages messages;
    VersionInfoLogic logic(messages, QStringLiteral("127.0.0.1"), QString::number(server.port()));
    QVERIFY(logic.refresh(QStringLiteral("25.005")));
    // Only the lines before the end mark are kept, and the empty third line is kept as an empty
    // string.
    QCOMPARE(logic.lines(), QStringList({u"Sürüm 25.006 ğış"_s, u"– yeni rapor"_s, QString()}));
    // The request sent is "VER", an empty line, "TSN" and the version passed to refresh().
    QCOMPARE(server.received(), QStringList({u"VER"_s, QString(), u"TSN"_s, u"25.005"_s}));
    QVERIFY(messages.shown.isEmpty());

    // Asked again, the notes are not appended twice.
    QVERIFY(logic.refresh(QStringLiteral("25.005")));
    // A second refresh replaces the lines rather than adding to them, so three lines remain.
    QCOMPARE(logic.lines().size(), 3);
}

void TestVersionInfoLogic::failures_data()
{
    // The "kept" column holds the complete lines that must remain after the failure.
    QTest::addColumn<QString>("server"); // "none": nothing listens; "": no server set
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("no version server set") << QString() << QStringList();
    QTest::newRow("nothing listens") << u"none"_s << QStringList();
    QTest::newRow("server does not answer") << u"silent"_s << QStringList();
    QTest::newRow("closed before the end mark") << u"closes"_s << QStringList({u"Sürüm"_s});
    QTest::newRow("falls silent mid-line") << u"half line"_s << QStringList({u"Sürüm"_s});
}

void TestVersionInfoLogic::failures()
{
    QFETCH(QString, server);
    QFETCH(QStringList, kept);
    // The server mode is captured by value because the handler runs on the server's side.
    LoopbackServer loopback([server](QTcpSocket& socket, LoopbackServer& self) {
        readRequest(socket, self);
        // "closes" sends one line and then drops the connection without an end mark. "half line"
        // sends one line and part of another, then falls silent.
        if (server == u"closes"_s)
            socket.write("S\xFCr\xFCm\r\n");
        else if (server == u"half line"_s)
            socket.write("S\xFCr\xFCm\r\nyar");
        socket.waitForBytesWritten(2000);
        if (server != u"closes"_s)
            socket.waitForDisconnected(5000); // until the program gives up
    });
    // An empty mode leaves the host empty, so no server is set.
    const QString host = server.isEmpty() ? QString() : u"127.0.0.1"_s;
    // "none" points the program at a port where nothing listens.
    const quint16 port = server == u"none"_s ? LoopbackServer::closedPort() : loopback.port();
    ScriptedMessages messages;
    VersionInfoLogic logic(messages, host, QString::number(port));
    // Every mode makes refresh() fail with the same single message. Only complete lines survive,
    // so the partial "yar" is dropped.
    QVERIFY(!logic.refresh(QStringLiteral("25.005")));
    QCOMPARE(messages.shown, QStringList({u"Versiyon Bilgisi Alınamadı"_s}));
    QCOMPARE(logic.lines(), kept);
}

QTEST_GUILESS_MAIN(TestVersionInfoLogic)
#include "tst_versioninfologic.moc"
