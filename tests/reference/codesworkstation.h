#pragma once

// A workstation over a fresh database for the code plan, measures and general definitions tests:
// data module, scripted dialogs and the session with the settings row read. Rows are written
// through the session's own connection, so the windows see them inside the main transaction.
#include "data/session.h"
#include "data/tanimreader.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/ui/messages.h"
#include "support/testdatabase.h"

#include <QTest>
#include <memory>

struct CodesWorkstation {
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DataModule> dm;
    ScriptedMessages messages;
    FixedClock clock{QDate(2026, 6, 15)};
    std::unique_ptr<Session> session;

    // Check QTest::currentTestFailed() after the call.
    void open()
    {
        database = std::make_unique<TestDatabase>();
        QVERIFY2(database->isValid(), qPrintable(database->error()));
        dm = std::make_unique<DataModule>();
        const DbError e = dm->connect(database->location());
        QVERIFY2(!e, qPrintable(e.text()));
        session = std::make_unique<Session>(*dm, messages, clock);
        session->workingYear = QStringLiteral("2026");
        QVERIFY(!TanimReader::readSettingsRow(*session));
    }
    void close()
    {
        session.reset();
        dm.reset();
        database.reset();
        messages = ScriptedMessages();
    }

    QSqlDatabase db() const { return dm->mainConnection(); }
    void run(const QString& sql, const QVariantList& values = {})
    {
        const DbError e = Query::run(db(), sql, values);
        QVERIFY2(!e, qPrintable(e.text()));
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) const
    {
        return Query::scalar(db(), sql, values);
    }
    int count(const QString& sql, const QVariantList& values = {}) const { return value(sql, values).toInt(); }

    void code(const QString& code, const QString& name, double rate = 18)
    {
        run(QStringLiteral("INSERT INTO HPLAN (HKOD, ACIK, KDV, TUR) VALUES (?, ?, ?, '')"), {code, name, rate});
    }
    // A slip line (with its header) carrying the code and measure.
    void line(int harno, const QString& code, int sicil = 0, const QString& measure = QStringLiteral("ADET"))
    {
        run(QStringLiteral("INSERT INTO TISLEM (KAYNO, FISNO, TUR, TARIH, BKOD) VALUES (?, ?, 'G', '2026-03-01', "
                           "'01')"),
            {harno, harno});
        run(QStringLiteral("INSERT INTO TASHAR (KAYNO, HARNO, HESKOD, SICIL, OLCU, MIKTAR, BFIYAT, KDVOR, KDV) "
                           "VALUES (?, ?, ?, ?, ?, 1, 100, 18, 18)"),
            {harno, harno, code, sicil, measure});
    }
    // A custody line carrying the code and number.
    void custodyLine(int kayno, const QString& code, int sicil, int fisno = 1,
                     const QString& date = QStringLiteral("2026-04-01"))
    {
        run(QStringLiteral("INSERT INTO ZIMMET (KAYNO, FISNO, TUR, TARIH, BKOD) VALUES (?, ?, 'Z', ?, '01')"),
            {kayno, fisno, date});
        run(QStringLiteral("INSERT INTO ZIMHAR (KAYNO, HARNO, HESKOD, SICIL, MIKTAR) VALUES (?, ?, ?, ?, 1)"),
            {kayno, kayno, code, sicil});
    }
};
