#pragma once

// A workstation over a test database: its data module, scripted dialogs and session, with a few
// units, warehouses, a firm and the settings the slip windows read.
#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"

#include <QTest>
#include <memory>

struct Workstation {
    DataModule dm;
    ScriptedMessages messages;
    // Today is fixed, so that new slips are dated in the test's working year.
    FixedClock clock{QDate(2026, 6, 15)};
    Session session{dm, messages, clock};

    bool connect(const TestDatabase& database, const QString& year = QStringLiteral("2026"))
    {
        return connect(database.location(), year);
    }
    bool connect(const DbLocation& location, const QString& year)
    {
        if (dm.connect(location))
            return false;
        session.workingYear = year;
        return !TanimReader::readSettingsRow(session);
    }
};

// Units "01" and "02" with warehouses, a firm, and the settings row's defaults on unit "01".
inline void seedSlipReferences(QSqlDatabase db)
{
    const char* statements[] = {
        "INSERT INTO BIRIM (BKOD, BIRIM, DADSOY, DGOR, KKYET, KKGOR, MKOD, MUHASEBE) "
        "VALUES ('01', 'MALİ HİZMETLER', 'AYŞE DÜZENLER', 'MEMUR', 'KEMAL KONTROL', 'ŞEF', '01', 'MERKEZ MUHASEBE')",
        "INSERT INTO BIRIM (BKOD, BIRIM, DADSOY, DGOR, KKYET, KKGOR, MKOD, MUHASEBE) "
        "VALUES ('02', 'DESTEK HİZMETLERİ', 'VELİ HAZIRLAR', 'TEKNİKER', '', '', '01', 'MERKEZ MUHASEBE')",
        "INSERT INTO AMBAR (AKOD, AMBAR, BKOD) VALUES ('01', 'MERKEZ AMBARI', '01')",
        "INSERT INTO AMBAR (AKOD, AMBAR, BKOD) VALUES ('02', 'DESTEK AMBARI', '02')",
        "INSERT INTO FIRMA (FKOD, FIRMA, ADRES, ILKOD, ILCEKOD) VALUES (1, 'ÖRNEK TİCARET', 'ATATÜRK CAD. 1', '06', "
        "(SELECT FIRST 1 ILCEKOD FROM ILCE WHERE ILKOD = '06'))",
        "INSERT INTO FIRMA (FKOD, FIRMA) VALUES (2, 'İLSİZ FİRMA')",
        "UPDATE TANIM SET AKBKOD = '01', AKAKOD = '01', AMKOD = '01', ILKOD = '06', KKOD = '1234567'",
    };
    for (const char* sql : statements) {
        const DbError e = Query::run(db, QString::fromUtf8(sql));
        QVERIFY2(!e, qPrintable(e.text()));
    }
}

// A fresh database with the slip references above and a workstation connected to it, working in
// the given year. Check QTest::currentTestFailed() after the call.
inline void openSlipWorkstation(std::unique_ptr<TestDatabase>& database, std::unique_ptr<Workstation>& ws,
                                const QString& year = QStringLiteral("2026"))
{
    database = std::make_unique<TestDatabase>();
    QVERIFY2(database->isValid(), qPrintable(database->error()));
    seedSlipReferences(database->db());
    database->close();
    ws = std::make_unique<Workstation>();
    QVERIFY(ws->connect(*database, year));
}
