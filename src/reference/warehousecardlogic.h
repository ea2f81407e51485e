#pragma once

#include "platform/db/dberror.h"
#include "platform/db/rowversion.h"

#include <QString>

class Session;

// The warehouse card without its widgets: a new warehouse or a change of one, checked in order
// and written with its audit row and a commit.
class WarehouseCardLogic {
public:
    explicit WarehouseCardLogic(Session& session) : m_session(session) {}

    enum class Field { None, Code, Name };

    void startNew();
    DbError startChange(const QString& akod);

    // F5: false keeps the card open; focus tells which field to go to. changedElsewhere: the
    // stored warehouse was read again and is to be shown.
    bool save();
    Field focus = Field::None;
    bool changedElsewhere = false;

    bool isNew = true;
    QString original; // the code the card was opened with
    QString akod;
    QString ambar;
    QString aadsoy;
    QString agor;
    QString bkod; // kept as stored; not edited here

    static const QString duplicateMessage;

private:
    Session& m_session;
    RowVersion m_version{QStringLiteral("AMBAR"), {QStringLiteral("AKOD")}};
};
