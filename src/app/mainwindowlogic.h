#pragma once

#include "app/appsettings.h"
#include "data/auditlog.h"
#include "data/session.h"
#include "platform/db/datamodule.h"

#include <functional>

// The main window without its widgets: settings and connection (connectDatabase), the start-up chain of
// the first activation, the settings row (readSettingsRow), the version check (checkVersion), the audit
// writer (writeAudit) and the program end. Windows it opens are reached through hooks.
class MainWindowLogic {
public:
    explicit MainWindowLogic(Messages& messages);

    static QString versionText() { return QStringLiteral("25.005"); }
    static QString updateText() { return QStringLiteral("Günc.2"); }
    static QString program() { return QStringLiteral("ZENTARO"); }
    static QString prefix() { return QStringLiteral("TSNR"); }

    // Reads and writes back the settings and connects; a database error only sets the
    // connection-failed flag.
    void connectDatabase();
    // The start-up chain, once. False: the program ends (exit permitted is set).
    bool firstActivation();
    void readSettingsRow();
    // False: the program ends.
    bool checkVersion();
    void writeAudit(const QString& text, const QString& section, AuditLog::Kind kind);
    // "&Program Sonu".
    void endProgram() { exitPermitted = true; }
    // Close request of the main window: false refuses. windowState "1"/"2" or empty (minimised).
    bool closeRequested(const QString& windowState);
    // After the general definitions window: a changed year reconnects; the row is read again.
    void afterGeneralDefinitions(const QString& enteredYear);

    // A backup of the connected database to `file` through the backup tool. The embedded engine
    // keeps its file to itself, so the connection is closed for the tool and opened again after
    // (the window lets it run only while no other window is open).
    DbError backupTo(const QString& file);
    // The file name offered for a backup: prefix, year and today's date in the working folder.
    QString backupSuggestion() const;
    static QString backupNeedsClosedWindows();
    // "Geri Yükleme": the connected database replaced by the backup `file`. The backup is restored
    // beside the database first and must open with this program's version; only then is the
    // current file kept under a dated name (*keptAs) and the restored one put in its place. Any
    // failure leaves the current database in place and connected. Only for a database on this
    // computer: a server's database is restored with zentaro-cli while nobody works on it.
    DbError restoreFrom(const QString& file, QString* keptAs);
    QString restoreQuestion() const;
    static QString restoreNeedsClosedWindows();

    DataModule& dm() { return m_dm; }
    Messages& messages() { return m_session.messages(); }
    Session& session() { return m_session; }
    AppSettings& settings() { return m_settings; }

    // Hooks set by the window (tests set their own).
    std::function<int(int mode)> openSystemSettings; // returns the settings window's result
    std::function<bool()> login;                     // false: the user left
    std::function<void()> offerUpdate;               // the program update offer

    bool exitPermitted = false;
    bool connectionFailed = false;
    bool activatedOnce = false;
    QString connectionLabel;
    QString serverLabel;
    QString lastConnectionError;
    // The clear message of a file that opened wrongly (not a database of this program, another
    // year's books, a read-only folder); empty for a missing file or an engine fault.
    QString connectionRefusal;

    // With logins in force and no user holding a password nobody could log in; the start-up says
    // so with this text and ends.
    static QString noPasswordMessage();

private:
    bool anyPassword() const;
    DataModule m_dm;
    Session m_session;
    AppSettings m_settings;
};
