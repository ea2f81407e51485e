#pragma once

#include "app/appsettings.h"
#include "platform/db/dberror.h"

class Session;

// The system settings window without its widgets: which database to use, checked by connecting.
// Mode on entry: 1 opened because the start-up connection failed, 2 from the menu. Result: 1
// saved and connected, 0 cancelled.
class SystemSettingsLogic {
public:
    SystemSettingsLogic(Session& session, AppSettings& settings) : m_session(session), m_settings(settings) {}

    // activate: fields from the store; the kind chooser only for the service user.
    void activate();
    // composePath: file name and full path from folder and year.
    void composePath();
    // F5: checks the local folder and file, connects, stores. False: stays open (message shown).
    bool save();
    // F6.
    void cancel() { result = 0; }
    // Choose a database file: its folder becomes the database folder.
    void chooseFile();
    // Kind chooser entry 0..3 → VT "1".."4".
    void chooseKind(int index);

    int mode = 2;
    int result = 0;
    bool kindVisible = false;
    int kindIndex = 0;

    // Fields of the window.
    QString server;
    QString folder;
    QString year;
    QString port;
    QString fileName; // "Veritabanı Dosyası"
    QString fullPath;
    // "Veritabanı Kullanıcısı": the database user the workstation connects as (on a server the
    // program's own user; empty: SYSDBA).
    QString dbUser;
    // "Veritabanı Şifresi": never shown back; empty keeps the stored password.
    QString password;

    static QString errorMessage(const DbError& error);
    static QString settingsNotWrittenMessage();

    QString connectionLabel; // after a successful save

private:
    Session& m_session;
    AppSettings& m_settings;
};
