/*
 * Gives tests a database seeded through direct statements and a session connected to it, so the
 * logics under test start from known units, warehouses, firms and one slip. open() resets the
 * answers, messages and signed-in user, because the fixture and its session are reused; it then
 * builds a new database, runs the seeding statements on that database's own connection, closes
 * that connection, connects the data module and reads the settings row. The session is a member
 * built from dm, messages and clock, so those must be declared before it. Every reading helper
 * goes through the data module's main connection, so it only works after open().
 */
#pragma once

// A workstation over a fresh test database holding two units with sub-units, two warehouses,
// two activities and two firms, and one entry slip of unit "01" from firm 1 into warehouse "01".
// The audit log is on, so that tests read the rows a save writes.
#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"
#include "support/testenvironment.h"

#include <QTest>
#include <memory>

struct ReferenceFixture {
    std::unique_ptr<TestDatabase> database;
    DataModule dm;
    ScriptedMessages messages;
    FixedClock clock{QDate(2026, 6, 15)};
    // Declared after dm, messages and clock, so the three exist before the session is built from
    // them.
    Session session{dm, messages, clock};

    // Check QTest::currentTestFailed() after the call.
    void open()
    {
        // The fixture outlives a single test, so scripted messages and answers left over from the
        // last one are cleared first.
        messages.clear();
        messages.answers.clear();
        // The session is not rebuilt, so the user's unit binding from an earlier test would
        // otherwise remain.
        session.user = SessionUser();
        database = std::make_unique<TestDatabase>();
        QVERIFY2(database->isValid(), qPrintable(database->error()));
        // The district of firm 1 is the first of province "06" by code, so no district code has to
        // be fixed here; GEN_BDKOD is set to 4, the highest sub-unit code seeded.
        const char* statements[] = {
            "INSERT INTO BIRIM (BKOD, BIRIM, HADSOY, DADSOY, MYADSOY) "
            "VALUES ('01', 'MALİ HİZMETLER', 'HASAN HARCAR', 'AYŞE DÜZENLER', 'MUSTAFA MUHASİP')",
            "INSERT INTO BIRIM (BKOD, BIRIM, HADSOY) VALUES ('02', 'DESTEK HİZMETLERİ', 'VELİ YETKİN')",
            "INSERT INTO BIRIM (BKOD, BIRIM, HADSOY) VALUES ('03', 'KÜTÜPHANE', 'ÖMER OKUR')",
            "INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (1, 'ARŞİV', '01')",
            "INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (2, 'BÜTÇE ŞUBESİ', '02')",
            "INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (3, 'OKUMA SALONU', '03')",
            "INSERT INTO BIRDET (BDKOD, BIRDET, BKOD) VALUES (4, 'DEPO', '03')",
            "SET GENERATOR GEN_BDKOD TO 4",
            "INSERT INTO AMBAR (AKOD, AMBAR, BKOD, AADSOY, AGOR) "
            "VALUES ('01', 'MERKEZ AMBARI', '01', 'KEMAL KORUR', 'AMBAR MEMURU')",
            "INSERT INTO AMBAR (AKOD, AMBAR, BKOD) VALUES ('02', 'YEDEK AMBAR', '02')",
            "INSERT INTO FAAL (FTKOD, FAAL) VALUES (1, 'KIRTASİYE')",
            "INSERT INTO FAAL (FTKOD, FAAL) VALUES (2, 'İNŞAAT')",
            "INSERT INTO FIRMA (FKOD, FIRMA, YETKILI, TUR, ILKOD, ILCEKOD, FTKOD, TEL1) VALUES (1, 'ÖRNEK TİCARET', "
            "'İSMAİL IŞIK', 'T', '06', (SELECT FIRST 1 ILCEKOD FROM ILCE WHERE ILKOD = '06' ORDER BY ILCEKOD), 1, "
            "'0312 1111111')",
            "INSERT INTO FIRMA (FKOD, FIRMA, YETKILI, TUR, ILKOD, FTKOD) "
            "VALUES (2, 'ıŞıK KIRTASİYE', 'CEMİL ÖZ', 'G', '34', 2)",
            "INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, AKOD, CESKOD, KURKOD) "
            "VALUES (1, 1, 'G', '2026-03-01', '01', '01', 1, 1)",
            "UPDATE TANIM SET IZL = 'E', ILKOD = '06'",
        };
        for (const char* sql : statements) {
            const DbError e = Query::run(database->db(), QString::fromUtf8(sql));
            // A failing statement stops open() and names its own SQL in the message.
            QVERIFY2(!e, qPrintable(e.text() + QLatin1Char(' ') + QString::fromUtf8(sql)));
        }
        // The seeding connection is closed before the data module connects to the same location.
        database->close();
        const DbError e = dm.connect(database->location());
        QVERIFY2(!e, qPrintable(e.text()));
        session.workingYear = QStringLiteral("2026");
        // readSettingsRow reports an error value that is false on success; the working year is set
        // before it is called.
        QVERIFY(!TanimReader::readSettingsRow(session));
    }

    QSqlDatabase db() const { return dm.mainConnection(); }
    QVariant value(const QString& sql, const QVariantList& values = {}) const
    {
        // Returns the first value the statement yields.
        return Query::scalar(db(), sql, values);
    }
    // A null or non-numeric value counts as 0.
    int count(const QString& sql, const QVariantList& values = {}) const { return value(sql, values).toInt(); }
    // Every audit row as "section|kind|text".
    QStringList audits() const
    {
        QStringList rows;
        Query q(db());
        // If the select fails the list stays empty; rows keep the order the database returns,
        // since the query has no ORDER BY.
        if (q.exec(QStringLiteral("SELECT BOLUM, TUR, ACIK FROM IZLEM")))
            while (q.next())
                rows << q.text(0) + QLatin1Char('|') + q.text(1) + QLatin1Char('|') + q.text(2);
        return rows;
    }
    int auditRows() const { return count(QStringLiteral("SELECT COUNT(*) FROM IZLEM")); }
    // Binds the signed-in user to a unit ("0": all units).
    void bindUser(const QString& bkod) { session.user.unitRestriction = bkod; }
};
