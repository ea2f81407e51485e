#pragma once

// A workstation over a test database for the report tests: data module, scripted dialogs and the
// session, with the settings row read. Fixtures write through the session's own connection, so
// the windows see them inside the main transaction.
#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"

struct ReportWorkstation {
    DataModule dm;
    ScriptedMessages messages;
    FixedClock clock{QDate(2026, 6, 15)};
    Session session{dm, messages, clock};

    bool connect(const TestDatabase& database)
    {
        if (dm.connect(database.location()))
            return false;
        session.workingYear = QStringLiteral("2026");
        return !TanimReader::readSettingsRow(session);
    }
    QSqlDatabase db() const { return dm.mainConnection(); }
    void bindUserTo(const QString& unit)
    {
        session.user.label = QStringLiteral("AYSE");
        session.user.unitRestriction = unit;
    }
};
