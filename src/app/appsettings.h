#pragma once

#include "platform/db/dblocation.h"

#include <QString>
#include <QStringList>

class QSettings;

// The per-user settings of the program (key Software/ZEMU/ZENTARO) and, read only, those of the
// sibling accounting module (Software/ZEMU/KORVEL).
struct AppSettings {
    QString SRV;    // server host; empty: local file
    QString YIL;    // working year, four characters
    QString YOL;    // folder of the database files
    QString BFORM;  // "1" maximised, "2" normal; empty: not yet recorded
    QString VT;     // database kind: "1" InterBase, "2" Oracle, "3", "4" selectable only
    QString VTSM;   // "1" one file per year, "2" one single file
    QString USR;    // the user label last shown
    QString ASitil; // visual style
    QString PORT;   // server port; blank: none
    // The database user the workstation connects as, and its password. On a server the program's
    // own user (see DbUsers); a settings file that names no user (older ones hold DBPASS alone)
    // connects as SYSDBA, as before. Default password Firebird's own; both written only by the
    // settings window.
    QString DBUSER;
    QString DBPASS;

    // The maker's services, read only; empty: the service says at once that it cannot be reached.
    QString GSRV;  // address of the update package; its checksum and signature lie beside it
    QString GKEY;  // the maker's Ed25519 public key that signs update packages (Base64)
    QString VSRV;  // host of the version server
    QString VPORT; // its port; empty: 1965
    QString WEB;   // the maker's web address
    QString MAIL;  // the maker's address for requests and complaints

    // The accounting module's values.
    QString korvelSRV, korvelYOL, korvelVTSM;

    // Reads the store and applies the defaults (default folder: current folder + "/DATA").
    static AppSettings read(const QString& currentFolder, int currentYear);
    // Writes SRV, YIL, YOL, VT, VTSM, USR, ASitil, PORT (every connect).
    void writeBack() const;
    // Writes YIL, BFORM, USR, ASitil (program end).
    void writeAtEnd() const;
    // Writes YIL, SRV, YOL, VT, PORT (system settings window); false when the store could not be
    // written (its folder read-only or full).
    bool writeSystem() const;
    // Stores the database user and password the settings window was given, and makes the settings
    // file readable by its owner only.
    void writeDatabaseLogin() const;

    static QSettings* openStore();  // Software/ZEMU/ZENTARO
    static QSettings* openKorvel(); // Software/ZEMU/KORVEL
};

// The connection parameter list of the database kind and layout, as name=value pairs, and what
// it means for our driver.
struct ConnectionParameters {
    QStringList params;
    bool supported = false; // only the InterBase kind can connect
    QString label;          // connection label of the status bar
    DbLocation location;    // valid when supported
    QString unsupportedReason;

    // Set 1 (per-year file), set 2 (single file) or set 3 (Oracle) by VT and VTSM.
    static ConnectionParameters build(const AppSettings& s, const QString& program, const QString& prefix);
    // The settings window: always the per-year file at the given full path.
    static ConnectionParameters forFile(const AppSettings& s, const QString& fullPath);
};
