#pragma once

#include <QDate>
#include <QDateTime>

// Where "now" comes from. The session carries one, so a test can fix today's date; the program
// runs on the system clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }

    // The system clock (stateless, shared).
    static const Clock& system()
    {
        static const Clock clock;
        return clock;
    }
};

// A clock that stands still at the moment it was given.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& moment) : m_moment(moment) {}
    explicit FixedClock(const QDate& day) : m_moment(day.startOfDay().addSecs(9 * 3600)) {}
    QDateTime now() const override { return m_moment; }
    void set(const QDateTime& moment) { m_moment = moment; }

private:
    QDateTime m_moment;
};
