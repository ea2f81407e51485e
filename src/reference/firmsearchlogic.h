#pragma once

#include "platform/db/dberror.h"

#include <QList>
#include <QString>

class Session;

// The firm search without its widgets: the firms whose name, or whose contact, holds the typed
// text anywhere, compared under Turkish case rules.
class FirmSearchLogic {
public:
    explicit FirmSearchLogic(Session& session) : m_session(session) {}

    struct Row {
        int fkod = 0;
        QString firma;
        QString yetkili;
        QString ilAdi;
        QString ilce;
        QString faal;
    };
    enum class Criterion { Name, Contact };

    Criterion criterion = Criterion::Name;
    QString text;

    DbError load();
    const QList<Row>& rows() const { return m_rows; }
    int rowOf(int fkod) const; // -1 when not listed

private:
    Session& m_session;
    QList<Row> m_rows;
};
