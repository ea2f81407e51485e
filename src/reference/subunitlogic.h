#pragma once

#include "platform/db/dberror.h"
#include "reference/referencelookup.h"

#include <QList>
#include <QString>

class Session;

// The sub-units of a spending unit without their widgets. The sub-unit windows edit a unit's
// sub-units in place: every posted row goes into the open transaction at once (a new row takes
// the next GEN_BDKOD number then), F5 commits all of it and F6 rolls it back. The quick dialog
// adds one named sub-unit to a unit inside the caller's transaction.
class SubUnitLogic {
public:
    explicit SubUnitLogic(Session& session) : m_session(session) {}

    struct Row {
        int bdkod = 0;
        QString name;
    };

    // The units beside the sub-units: all of them, or only the own unit of a user bound to one.
    DbError loadUnits();
    const QList<CodeName>& units() const { return m_units; }

    DbError load(const QString& bkod);
    const QString& unit() const { return m_bkod; }
    const QList<Row>& rows() const { return m_rows; }

    // Posts the row's name: row == rows().size() adds a sub-unit to the current unit. A blank
    // name is not posted (false, nothing shown). Errors are shown.
    bool post(int row, const QString& name);
    // Asks, refuses a sub-unit that a slip or a custody document names, else deletes it (in the
    // open transaction). True when deleted.
    bool remove(int row);
    DbError commit();
    DbError rollback();

    // The quick dialog's F5: the new sub-unit's code, or 0 when refused (the refusal is shown).
    int addNamed(const QString& bkod, const QString& name);

private:
    DbError insert(const QString& bkod, const QString& name, int* bdkod);

    Session& m_session;
    QList<CodeName> m_units;
    QString m_bkod;
    QList<Row> m_rows;
};
