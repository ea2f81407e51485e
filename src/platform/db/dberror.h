#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// A database failure as services hand it to windows: what went wrong, the Firebird code and the
// statement that failed. Only windows turn it into a message box.
struct DbError {
    QString message;
    QString statement;
    int code = 0;
    // Not a failure of the database: a rule of the program refused the write before it was
    // tried (a year whose books are closed). text() shows the message alone.
    bool refusal = false;

    bool isError() const { return !message.isEmpty(); }
    explicit operator bool() const { return isError(); }
    // Another transaction holds the record: it changed it and has not committed before the lock
    // timeout ran out, or it changed it and committed after this transaction began. Firebird
    // reports both as SQLCODE -913 ("deadlock - update conflicts with concurrent update").
    bool isLockConflict() const { return code == lockConflictCode; }
    static constexpr int lockConflictCode = -913;
    // The row's key is taken already: Firebird reports a primary or unique key violation as
    // SQLCODE -803.
    bool isDuplicateKey() const { return code == duplicateKeyCode; }
    static constexpr int duplicateKeyCode = -803;
    // A typed value does not fit its column: a text longer than the column, a letter the
    // database's character set cannot hold, or a number beyond its precision. The message then
    // tells the user what to correct instead of the engine's text.
    bool isValueTooLarge() const
    {
        return message == textTooLongMessage || message == characterNotStorableMessage ||
               message == numberTooLargeMessage;
    }
    static constexpr int valueTooLargeCode = -802; // arithmetic exception, overflow or truncation
    static const QString textTooLongMessage;
    static const QString characterNotStorableMessage;
    static const QString numberTooLargeMessage;

    // Faults of the database file or of the way to it, not of the statement: the engine's text
    // (file names, operating system words) is replaced by what the user can act on.
    static const QString notDatabaseMessage;    // not a database file, or a damaged one
    static const QString otherEngineMessage;    // a database file of another engine version
    static const QString readOnlyMessage;       // the folder or the file cannot be written
    static const QString diskFullMessage;       // the disk filled up while writing
    static const QString connectionLostMessage; // the server connection broke
    bool isConnectionLost() const { return message == connectionLostMessage; }
    // The message is one of the clear texts above: text() shows it alone.
    bool isClear() const;

    // One line: message, then code and statement when known.
    QString text() const;

    static DbError fromQuery(const QSqlQuery& query);
    static DbError fromSqlError(const QSqlError& error, const QString& statement = {});
    // The engine's own text and SQLCODE, turned into a clear message where one fits.
    static DbError fromEngineText(const QString& raw, int code, const QString& statement = {});
    static DbError plain(const QString& message) { return DbError{message, {}, 0, false}; }
    static DbError refused(const QString& message) { return DbError{message, {}, 0, true}; }
};
