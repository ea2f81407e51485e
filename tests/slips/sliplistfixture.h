/*
 * Builds the slip list's test data in one call: it creates a database for the working year 2026,
 * writes two units, one firm, six slip headers and one slip line straight through SQL, then closes
 * that connection and opens the program's data module on the same location. The session is made
 * last over the data module, the scripted messages and a clock held in a function-local static, so
 * the clock outlives every call. The four out-parameters are filled in order, and a failing check
 * returns early, leaving the later ones empty.
 */
#pragma once

// The slip list's data: two units, a firm and six slips of two years, some with counterparts; and
// a session over them (the audit log on, no settings row read).
#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"

#include <QTest>
#include <memory>

// Check QTest::currentTestFailed() after the call.
inline void openSlipList(std::unique_ptr<TestDatabase>& database, std::unique_ptr<DataModule>& dm,
                         std::unique_ptr<ScriptedMessages>& messages, std::unique_ptr<Session>& session)
{
    // One parameterised insert serves every slip; its eleven placeholders follow the column order
    // of each row in the list below.
    const char* const kSlip =
        R"(INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD, CESKOD, KURKOD, GBKOD, TUTAR, BELTAR, BELSAY)
VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
    database = std::make_unique<TestDatabase>(QStringLiteral("2026"));
    QVERIFY2(database->isValid(), qPrintable(database->error()));
    QSqlDatabase db = database->db();
    for (const char* sql : {"INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('B01', 'MALİ HİZMETLER')",
                            "INSERT INTO BIRIM (BKOD, BIRIM) VALUES ('B02', 'KÜTÜPHANE')",
                            "INSERT INTO FIRMA (FKOD, FIRMA) VALUES (1, 'ABC LTD')"})
        QVERIFY(!Query::run(db, QString::fromUtf8(sql)));
    // Slip 6 is dated in 2025, outside the working year; slips 3 and 4 name each other's unit in
    // GBKOD; slips 1 and 6 name firm 1 in KURKOD; only slip 1 has a document date and number.
    const QList<QVariantList> slips = {
        {1, 1, "G", QDate(2026, 3, 10), "B01", 1, 1, "", 100.0, QDate(2026, 3, 9), "F-77"},
        {2, 2, "Ç", QDate(2026, 5, 2), "B01", 10, 0, "", 50.0, QDate(), ""},
        {3, 12, "B", QDate(2026, 5, 20), "B01", 12, 0, "B02", 70.0, QDate(), ""},
        {4, 1, "G", QDate(2026, 5, 20), "B02", 8, 0, "B01", 70.0, QDate(), ""},
        {5, 1, "D", QDate(2026, 1, 1), "B01", 2, 0, "", 900.0, QDate(), ""},
        {6, 3, "G", QDate(2025, 12, 30), "B01", 1, 1, "", 5.0, QDate(), ""},
    };
    for (const QVariantList& v : slips)
        QVERIFY(!Query::run(db, QString::fromUtf8(kSlip), v));
    QVERIFY(!Query::run(db, QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, MIKTAR, BFIYAT) "
                                           "VALUES (1, 1, '150.01.01.01', 10, 10)")));
    // The local handle is released before close(), so this function holds no reference to the
    // connection it closes.
    db = QSqlDatabase();
    database->close();
    dm = std::make_unique<DataModule>();
    QVERIFY(!dm->connect(database->location()));
    messages = std::make_unique<ScriptedMessages>();
    // Today stands still in June of the working year.
    static const FixedClock clock{QDate(2026, 6, 15)};
    session = std::make_unique<Session>(*dm, *messages, clock);
    session->workingYear = QStringLiteral("2026");
    // Set by hand because no settings row is read; the session's other settings keep whatever it
    // was built with.
    session->tanim.izl = QStringLiteral("E");
}
