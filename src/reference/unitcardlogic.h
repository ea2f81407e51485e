#pragma once

#include "platform/db/dberror.h"
#include "platform/db/rowversion.h"

#include <QHash>
#include <QString>
#include <QStringList>

class Session;

// The spending unit card without its widgets: a new unit or a change of one, checked in order
// and written with its audit row and a commit. Fields are held by column name (BKOD, BIRIM,
// DADSOY, DGOR, HADSOY, HGOR, MKOD, MUHASEBE, MYADSOY, MYGOR, KKYET, KKGOR).
class UnitCardLogic {
public:
    explicit UnitCardLogic(Session& session) : m_session(session) {}

    enum class Field { None, Code, Name };

    static const QStringList columns; // the card's columns in screen order

    void startNew();
    DbError startChange(const QString& bkod);

    // F5: false keeps the card open; focus tells which field to go to. changedElsewhere: the
    // stored unit was read again and is to be shown.
    bool save();
    Field focus = Field::None;
    bool changedElsewhere = false;

    bool isNew = true;
    QString original; // the code the card was opened with
    QHash<QString, QString> fields;
    QString field(const char* column) const { return fields.value(QString::fromLatin1(column)); }

    static const QString duplicateMessage;

private:
    Session& m_session;
    RowVersion m_version{QStringLiteral("BIRIM"), {QStringLiteral("BKOD")}};
};
