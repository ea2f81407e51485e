/*
 * The constructor takes the host and a checked port from settings text. refresh clears the notes,
 * runs exchange, and shows the failure message if exchange returns false. exchange blocks on a
 * local socket through connect, write and each line read, each step bounded by its timeout.
 */
#include "app/versioninfologic.h"

#include "platform/db/win1254.h"
#include "platform/ui/messages.h"

#include <QTcpSocket>

VersionInfoLogic::VersionInfoLogic(Messages& messages, const QString& host, const QString& port)
    : m_messages(messages), m_host(host.trimmed())
{
    bool ok = false;
    // A port that does not parse, is 0 or is above 65535 keeps defaultPort. Example: "70000" keeps
    // 1965, while " 8080 " gives 8080.
    const uint p = port.trimmed().toUInt(&ok);
    if (ok && p > 0 && p <= 65535)
        m_port = quint16(p);
}

QString VersionInfoLogic::failedMessage()
{
    return QStringLiteral("Versiyon Bilgisi Alınamadı");
}

bool VersionInfoLogic::refresh(const QString& version)
{
    m_lines.clear();
    if (exchange(version))
        return true;
    m_messages.show(failedMessage());
    return false;
}

bool VersionInfoLogic::exchange(const QString& version)
{
    if (m_host.isEmpty())
        return false;
    QTcpSocket socket;
    socket.connectToHost(m_host, m_port);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    const QString request =
        QStringList{QStringLiteral("VER"), QString(), QStringLiteral("TSN"), version}.join(QStringLiteral("\r\n")) +
        QStringLiteral("\r\n");
    socket.write(Win1254::encode(request));
    // Writing is bounded by readTimeoutMs as well.
    if (!socket.waitForBytesWritten(readTimeoutMs))
        return false;
    for (;;) {
        // A line must end in CR LF: a server that closes or falls silent mid-line has failed.
        while (!socket.canReadLine())
            if (!socket.waitForReadyRead(readTimeoutMs))
                return false;
        QByteArray line = socket.readLine();
        // Any trailing CR and LF are stripped before decoding.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const QString text = Win1254::decode(line);
        // The "@" line ends the exchange and is not added to the notes.
        if (text == QLatin1String("@")) {
            socket.disconnectFromHost();
            return true;
        }
        m_lines << text;
    }
}
