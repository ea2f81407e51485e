#pragma once

#include <QString>
#include <QStringList>

class Session;

// Login when the institution has logins in force: by the first two command-line arguments, or
// through the login dialog with its four presses of "Tamam".
class LoginLogic {
public:
    explicit LoginLogic(Session& session) : m_session(session) {}

    // Logs in with name and password from the command line; never restricts the unit.
    bool commandLine(const QStringList& arguments);

    // Dialog activation: counter 1, the name field prefilled with the user label.
    void activate();
    enum class Focus { Name, Password, Closed };
    // "Tamam": checks the typed name and password. Closed: the dialog closes (result 1 logged
    // in, 2 the fourth attempt failed).
    Focus accept(const QString& name, const QString& password);
    void leave() { result = 2; }

    int counter = 1;
    int result = 0; // 1 logged in, 2 exit
    QString name;   // the name field on activation

    // After a successful login: the user label, rights and, for the caller, the menu.
    void finishLogin(const QString& typedName);

private:
    Session& m_session;
};
