#pragma once

#include <QApplication>

class Messages;

// The application object: shows every error that no window handled as "BİR HATA OLUŞTU:" with
// its class and message, and goes on.
class ZentaroApplication : public QApplication {
public:
    ZentaroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void setMessages(Messages* messages) { m_messages = messages; }

    // The text shown for an error of the given class.
    static QString errorText(const QString& className, const QString& message);

private:
    Messages* m_messages = nullptr;
};
