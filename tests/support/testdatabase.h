#pragma once

#include "platform/db/dblocation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// A fresh embedded database for one test: a copy of a template built once from the schema and
// seed, shared by the test processes of one run.
class TestDatabase {
public:
    explicit TestDatabase(const QString& year = QStringLiteral("2026"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    QString path() const { return m_spec.path; }
    QString folder() const { return m_dir.path(); }
    const DbLocation& location() const { return m_spec; }

    // The connection of this database under a name unique to it (opened on first use).
    QSqlDatabase db();
    // Closes this database's own connection (so that the program under test may open the file).
    void close();
    // A second, independent connection (another workstation, or the second transaction).
    QSqlDatabase openExtra(const QString& suffix);

    // Copies the template to the given file path (for tests that need a particular place).
    static bool copyTemplateTo(const QString& path, QString* error = nullptr);

    // Builds (or finds) the template and returns its path; empty on failure. CTest rebuilds it
    // once at the start of every run, so seed or schema code changes always reach the tests.
    static QString templatePath(QString* error = nullptr, bool rebuild = false);

private:
    QTemporaryDir m_dir;
    DbLocation m_spec;
    QString m_connection;
    QStringList m_extra;
    bool m_valid = false;
    QString m_error;
};

// QVERIFY for a query: prints the database error and the statement when it fails.
#define QVERIFY_SQL(q, stmt)                                                                                           \
    do {                                                                                                               \
        if (!(stmt))                                                                                                   \
            QFAIL(qPrintable(                                                                                          \
                QStringLiteral("%1: %2 [%3]").arg(QStringLiteral(#stmt), (q).lastError().text(), (q).lastQuery())));   \
    } while (false)

// Runs a query that must succeed and returns the first column of its first row.
QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
