#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a queued request to end the program. The handler only
// writes the signal number into a pipe (async-signal-safe); the pipe's notifier emits
// endRequested() in the event loop, where the program can leave through its normal end. One
// object per process; while it lives, the three signals no longer kill the program outright.
class ExternalEnd : public QObject {
    Q_OBJECT

public:
    explicit ExternalEnd(QObject* parent = nullptr);
    ~ExternalEnd() override;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // program the default way).
    bool installed() const { return m_notifier != nullptr; }
    // The signal that asked for the end; 0 while none did.
    int receivedSignal() const { return m_signal; }
    // Puts the handlers back in place. The database client library installs its own for SIGINT
    // and SIGTERM at its first connection; they shut the engine down from a thread of theirs
    // while the program ends, which can crash the end. Call once the first connection was tried.
    void claimSignals();

    // Guards against exit() called from inside the event loop: Qt's X11 platform does that when
    // the display's connection breaks. While the guard is armed, such an exit first runs `end`
    // (the program's own end, without windows) and the process then leaves with code 0.
    // Arming again replaces `end`; arm once more when what `end` needs has been made.
    // disarmExitGuard() once the event loop has returned normally.
    static void armExitGuard(std::function<void()> end);
    static void disarmExitGuard();

signals:
    void endRequested(int signal);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    int m_signal = 0;
};
