#pragma once

#include <QSqlDatabase>

// Starts a transaction on a connection and rolls it back when leaving scope unless commit()
// succeeded. For jobs that own their transaction (upgrades, year-end, request transfer).
class TransactionGuard {
public:
    explicit TransactionGuard(QSqlDatabase db) : m_db(db), m_active(m_db.transaction()) {}
    ~TransactionGuard()
    {
        if (m_active)
            m_db.rollback();
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool active() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        m_active = !m_db.commit();
        return !m_active;
    }

private:
    QSqlDatabase m_db;
    bool m_active;
};
