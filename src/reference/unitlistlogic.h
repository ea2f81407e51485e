#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QString>

class Session;

// The spending unit list without its widgets: the units, the unit binding of the signed-in user
// (a user bound to a unit may change only that unit and its sub-units, and neither add nor
// delete), and the deletion of a unit with its sub-units.
class UnitListLogic {
public:
    explicit UnitListLogic(Session& session) : m_session(session) {}

    struct Row {
        QString bkod;
        QString birim;
        QString hadsoy; // spending officer
        QString mkod;
        QString muhasebe;
    };

    DbError load();
    const QList<Row>& rows() const { return m_rows; }
    int rowOf(const QString& bkod) const; // -1 when not listed

    // The gates of the unit binding; each shows its refusal.
    bool mayAdd();
    bool mayDelete();
    bool mayChange(const QString& bkod); // also the gate of the sub-unit windows
    // Sub-units open in the window of all units, or in the window of the own unit only.
    bool boundToUnit() const;

    // F10: asks, refuses a unit that slips, custody documents or requests name, else deletes it
    // with its sub-units, writes the audit row and commits. True when deleted.
    bool remove(const Row& row);

private:
    Session& m_session;
    QList<Row> m_rows;
};
