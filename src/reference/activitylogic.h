#pragma once

#include <QString>

class Session;

// Fields of activity of firms (FAAL) without widgets: adding one by name.
class ActivityLogic {
public:
    explicit ActivityLogic(Session& session) : m_session(session) {}

    // F5 of the activity dialog: the new activity's key (the highest plus one), or 0 when
    // refused (the refusal is shown). Written into the open transaction; the caller commits.
    int add(const QString& name);

private:
    Session& m_session;
};
