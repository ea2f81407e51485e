#pragma once

#include <QApplication>

class QTranslator;

class Messages;

// The application object: shows every error that no window handled as "BİR HATA OLUŞTU:" with
// its class and message, and goes on.
class ZentaroApplication : public QApplication {
public:
    ZentaroApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    void setMessages(Messages* messages) { m_messages = messages; }

    // Qt's own texts (file and print dialogs, message box buttons) in Turkish: installs
    // qtbase_tr.qm from `folder` (default: Qt's translations folder). False when the file is
    // missing or unreadable; the program then goes on with Qt's English texts.
    bool loadQtTranslations(const QString& folder = {});

    // The text shown for an error of the given class.
    static QString errorText(const QString& className, const QString& message);

private:
    Messages* m_messages = nullptr;
    QTranslator* m_qtTranslator = nullptr;
};
