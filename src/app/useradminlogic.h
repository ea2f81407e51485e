#pragma once

#include "data/rightstable.h"
#include "platform/db/dberror.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Session;

// The user and rights window without its widgets: the user list and the selected user's rights,
// the gates of section 26, changing and deleting users, editing one rights row.
class UserAdminLogic {
public:
    explicit UserAdminLogic(Session& session) : m_session(session) {}

    struct User {
        QString usr;
        int hno = 0;
        QString acik;
        QString acik1;
        QString ozel;
        QString birim; // name of the unit the user is bound to
    };

    // The password prompt; nullopt when cancelled.
    std::function<std::optional<QString>()> askOwnPassword;

    // activate: the list and the button gates (only when logins are in force).
    DbError activate();
    DbError loadUsers();
    const QList<User>& users() const { return m_users; }
    // The rights of the user hno (none for 0), in section order.
    DbError loadRights(int hno);
    const QList<RightsTable::Row>& rights() const { return m_rights; }

    bool newEnabled = false;
    bool changeEnabled = false;
    bool deleteEnabled = false;

    // F4: may the selected user be opened for change? (shows the refusals)
    bool mayChange(const User& user);
    // F10: deletes after the checks and the confirmation; true when deleted.
    bool deleteUser(const User& user);
    // The deletion itself, one save: the user's rights, the user, the audit row, the commit.
    DbError removeUser(const User& user);
    // Double click on a rights row: may it be edited? (shows the refusals)
    bool mayEditRights(const User& user);
    // The rights window's F5.
    DbError saveRights(int hno, const RightsTable::Row& row);

    // The list for the spreadsheet export: "Kullanıcı Adı", "Açıklama", "Birimi".
    static QString exportTitle() { return QString(29, QLatin1Char(' ')) + QStringLiteral("KULLANICI TANIMLARI"); }

private:
    bool checkOwnPassword();

    Session& m_session;
    QList<User> m_users;
    QList<RightsTable::Row> m_rights;
    QString m_lastK; // the last looked-up K of section 26
};
