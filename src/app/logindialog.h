/*
 * Declares the login dialog; its accessors let a caller read the typed name after run() returned
 * 1, as MainWindow::runLogin() does.
 */
#pragma once

#include "app/loginlogic.h"
#include "platform/ui/buttonclosedialog.h"

class QLineEdit;
class QPushButton;

// "KULLANICI GİRİŞİ": the login dialog. Result 1 logged in, 2 exit.
// Form TFRMPSSWD.
class LoginDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    LoginDialog(Session& session, QWidget* parent = nullptr);

    int run();
    void activate();
    void accept();
    void leave();
    LoginLogic& logic() { return m_logic; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* passwordEdit() const { return m_password; }

private:
    LoginLogic m_logic;
    QLineEdit* m_name;
    QLineEdit* m_password;
};
