#pragma once

#include <QString>

class Session;

// The password change window without its widgets: the session user's own password.
class PasswordChangeLogic {
public:
    explicit PasswordChangeLogic(Session& session) : m_session(session) {}

    enum class Field { None, Old, New };
    // Saving needs section 28's K or D.
    bool saveEnabled() const;
    // F5: false keeps the window open with the focus on the field to correct.
    bool save(const QString& oldPassword, const QString& newPassword, const QString& confirmation);
    Field focus = Field::None;

private:
    Session& m_session;
};
