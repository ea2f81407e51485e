#pragma once

#include "platform/db/dberror.h"

#include <QString>
#include <QStringList>

class Session;

// The user record window without its widgets: a new user or a change, validated in order and
// saved with its rights and audit row.
class UserRecordLogic {
public:
    explicit UserRecordLogic(Session& session) : m_session(session) {}

    enum class Field { None, Name, Password };

    // Mode new: the next user number; mode change: the user's row (password fields empty: an
    // unchanged password keeps the stored one).
    DbError startNew();
    DbError startChange(int hno);

    QStringList unitChoices();            // "TÜMÜ" then the unit names in database order
    void chooseUnit(const QString& name); // "TÜMÜ" → "0", else the unit's code

    // F5: false keeps the window open; focus tells which field to go to.
    bool save();
    Field focus = Field::None;

    bool isNew = true;
    bool nameLocked() const { return usr == QLatin1String("ZEMU"); }
    int hno = 0;
    QString usr;
    QString password;
    QString confirmation;
    QString acik;
    QString acik1;
    QString unit = QStringLiteral("0");
    QString unitName; // "TÜMÜ" or the name shown

    static constexpr int maxPasswordLength = 30;

private:
    // The user row (and a new user's rights), the audit row and the commit, as one save.
    DbError store(const QString& storedHash);

    Session& m_session;
    QString m_storedHash;
};
