#pragma once

#include <QString>
#include <QStringList>

class Messages;

// The version-information window without its widgets: the exchange with the maker's version
// server. Over TCP, in code page 1254, one line a message ending in CR LF: four lines go out
// ("VER", an empty line, "TSN", the program version), and the lines that come back until one
// reads "@" are the version notes. Connecting waits at most connectTimeoutMs, and each line at
// most readTimeoutMs, so a silent server is given up about a second later.
class VersionInfoLogic {
public:
    static constexpr quint16 defaultPort = 1965;

    // host and port from the settings (VSRV, VPORT; an empty port is the default one).
    VersionInfoLogic(Messages& messages, const QString& host, const QString& port);

    // Clears the notes and asks the server again; on any failure shows the message and keeps the
    // lines received so far. An empty host fails at once.
    bool refresh(const QString& version);
    const QStringList& lines() const { return m_lines; }

    static QString failedMessage();

    int connectTimeoutMs = 1000;
    int readTimeoutMs = 1000;

private:
    bool exchange(const QString& version);

    Messages& m_messages;
    QString m_host;
    quint16 m_port = defaultPort;
    QStringList m_lines;
};
