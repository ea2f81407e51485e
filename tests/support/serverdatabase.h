#pragma once

// A database of its own on the local Firebird server, for the tests of several workstations.
#include "data/databasecreator.h"
#include "platform/db/dblocation.h"
#include "platform/db/fbadmin.h"
#include "platform/db/query.h"
#include "slips/slipfixture.h"

#include <QRandomGenerator>
#include <QSqlRecord>

// A database of its own on the local server (ZENTARO_SERVER_DATA, ZENTARO_DB_PASSWORD), with the
// slip references, dropped at the end.
class ServerDatabase {
public:
    ServerDatabase()
    {
        DatabaseCreator::Options o;
        o.folder = qEnvironmentVariable("ZENTARO_SERVER_DATA", QStringLiteral("/tmp/zentaro-server-data"));
        o.server = QStringLiteral("127.0.0.1:3050");
        o.password = qEnvironmentVariable("ZENTARO_DB_PASSWORD", QStringLiteral("masterkey"));
        // A year of its own, so that no other file is in the way.
        for (int tries = 0; tries < 20 && !m_created; ++tries) {
            o.year = QString::number(QRandomGenerator::global()->bounded(3000, 9000));
            const DbError e = DatabaseCreator::create(o, &location);
            m_created = !e;
            if (e && !e.text().contains(QStringLiteral("already exists"))) {
                error = e.text();
                return;
            }
        }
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
            FbAdmin::dropDatabase(location);
    }
    bool isValid() const { return m_created && error.isEmpty(); }

    // Runs a statement on a connection of its own, committed at once.
    DbError run(const char* sql, const QVariantList& values = {})
    {
        DbError e;
        {
            QSqlDatabase db = openConnection(location, QStringLiteral("run"), &e);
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
            QSqlDatabase db = openConnection(location, QStringLiteral("rows"), &e);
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

    DbLocation location;
    QString year;
    QString error;

private:
    bool m_created = false;
};
