#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The session user's rights per section, as loaded at login: at most the first 30 rows in the
// order the database returns them. Two readings: visibility refuses only "H" (empty allows),
// buttons grant only "E" (empty refuses).
class RightsTable {
public:
    struct Row {
        int kod = 0;
        QString g, k, d, s; // access, new record, change, delete
    };
    static constexpr int maxRows = 30;

    // copyRights: (re)fills the table for the user number.
    DbError copyRights(QSqlDatabase db, int userNumber);
    // rowOf: the row of the code; all four empty when it is not among the first 30 rows.
    Row rowOf(int kod) const;

    bool visible(int kod) const { return rowOf(kod).g != QLatin1String("H"); }
    bool canAdd(int kod) const { return rowOf(kod).k == QLatin1String("E"); }
    bool canChange(int kod) const { return rowOf(kod).d == QLatin1String("E"); }
    bool canDelete(int kod) const { return rowOf(kod).s == QLatin1String("E"); }

    bool loaded() const { return m_loaded; }
    const QList<Row>& rows() const { return m_rows; }
    void setRows(const QList<Row>& rows);

    // Name of a section code as the rights list shows it; other codes show their number.
    static QString sectionName(int kod);

private:
    QList<Row> m_rows;
    bool m_loaded = false;
};
