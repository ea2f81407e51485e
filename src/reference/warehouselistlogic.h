#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QString>

class Session;

// The warehouse list without its widgets: the warehouses and the deletion of an unused one.
class WarehouseListLogic {
public:
    explicit WarehouseListLogic(Session& session) : m_session(session) {}

    struct Row {
        QString akod;
        QString ambar;
        QString aadsoy; // warehouse officer
        QString agor;
    };

    DbError load();
    const QList<Row>& rows() const { return m_rows; }
    int rowOf(const QString& akod) const; // -1 when not listed

    // F10: asks, refuses a warehouse that a slip names, else deletes it, writes the audit row and
    // commits. True when deleted.
    bool remove(const Row& row);

private:
    Session& m_session;
    QList<Row> m_rows;
};
