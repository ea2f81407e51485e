#pragma once

// A database of its own on the local Firebird server, for the tests of several workstations.
#include "data/databasecreator.h"
#include "platform/db/dblocation.h"
#include "platform/db/fbadmin.h"
#include "platform/db/query.h"
#include "slips/slipfixture.h"

#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlRecord>

// A database of its own on the local server (ZENTARO_SERVER_DATA), with the slip references,
// dropped at the end. It is made as the server's administrator (SYSDBA, ZENTARO_DB_PASSWORD), as
// zentaro-cli create-db makes it, and granted to the program's database user (ZENTARO_DBUSER,
// ZENTARO_DBUSER_PASSWORD; scripts/fbserver.sh sets the test server's); `location` is the
// workstations' login as that user, `adminLocation` the administrator's.
class ServerDatabase {
public:
    ServerDatabase()
    {
        DatabaseCreator::Options o;
        o.folder = qEnvironmentVariable("ZENTARO_SERVER_DATA", QStringLiteral("/tmp/zentaro-server-data"));
        o.server = QStringLiteral("127.0.0.1:3050");
        o.password = qEnvironmentVariable("ZENTARO_DB_PASSWORD", QStringLiteral("masterkey"));
        o.programUser = qEnvironmentVariable("ZENTARO_DBUSER", QStringLiteral("ZENTARO"));
        o.programPassword = qEnvironmentVariable("ZENTARO_DBUSER_PASSWORD", QStringLiteral("zentaro"));
        // A year of its own, so that no other file is in the way.
        for (int tries = 0; tries < 20 && !m_created; ++tries) {
            o.year = QString::number(QRandomGenerator::global()->bounded(3000, 9000));
            const DbError e = DatabaseCreator::create(o, &adminLocation);
            m_created = !e;
            if (e && !e.text().contains(QStringLiteral("already exists"))) {
                error = e.text();
                return;
            }
        }
        location = adminLocation;
        location.user = o.programUser;
        location.password = o.programPassword;
        year = o.year;
        DbError e;
        {
            QSqlDatabase db = openConnection(location, QStringLiteral("seed"), &e);
            if (!e)
                seedSlipReferences(db);
        }
        closeConnection(QStringLiteral("seed"));
        if (e)
            error = e.text();
    }
    ~ServerDatabase()
    {
        if (m_created)
            FbAdmin::dropDatabase(adminLocation);
    }
    bool isValid() const { return m_created && error.isEmpty(); }

    // The test's own set-up and checks, as the administrator: runs a statement on a connection of
    // its own, committed at once.
    DbError run(const char* sql, const QVariantList& values = {})
    {
        DbError e;
        {
            QSqlDatabase db = openConnection(adminLocation, QStringLiteral("run"), &e);
            if (!e)
                e = Query::run(db, QString::fromUtf8(sql), values);
        }
        closeConnection(QStringLiteral("run"));
        return e;
    }
    QList<QVariantList> rows(const char* sql, const QVariantList& values = {})
    {
        QList<QVariantList> result;
        DbError e;
        {
            QSqlDatabase db = openConnection(adminLocation, QStringLiteral("rows"), &e);
            Query q(db);
            if (!e && q.exec(QString::fromUtf8(sql), values)) {
                while (q.next()) {
                    QVariantList row;
                    for (int i = 0; i < q.raw().record().count(); ++i)
                        row << q.value(i);
                    result << row;
                }
            }
        }
        closeConnection(QStringLiteral("rows"));
        return result;
    }

    // The environment of a workstation started as a process of its own: it reads the program
    // user's password from ZENTARO_TEST_DB_PASSWORD, never from its command line.
    QProcessEnvironment workstationEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZENTARO_TEST_DB_PASSWORD"), location.password);
        return env;
    }

    DbLocation location;
    DbLocation adminLocation;
    QString year;
    QString error;

private:
    bool m_created = false;
};
