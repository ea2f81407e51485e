#pragma once

#include <QByteArray>
#include <QString>

class Messages;
class ProgramStarter;

// The program update (operation PRGGUNCELLE): downloads the maker's update package, checks that
// the maker published it, and starts it with this program's folder; the caller then ends the
// program, as it does when the update could not be had.
//
// The package is the install script of the new build. Beside it, under the same address with
// ".sha256" and ".sig" appended, lie its SHA-256 checksum (hex, as sha256sum writes it) and its
// detached Ed25519 signature (Base64), made with the maker's private key. The package is run only
// when both match; it is written to a fresh private temporary file and started as
//   /bin/sh <file> TSN <program folder>
class ProgramUpdate {
public:
    enum class Mode {
        AskFirst, // asks before anything is downloaded (the database version check)
        Direct,   // the version window's "Güncelle"
    };
    enum class Outcome {
        Declined, // the user said No: nothing was downloaded
        Started,  // the updater runs; end the program
        Failed,   // the message was shown and nothing runs; end the program
    };

    // packageUrl and publicKey come from the settings (GSRV, GKEY).
    ProgramUpdate(Messages& messages, ProgramStarter& starter, const QString& packageUrl, const QString& publicKey,
                  const QString& programFolder);

    Outcome run(Mode mode);

    // Whether the package is the maker's: its SHA-256 equals the published checksum and the
    // signature verifies with the public key (Base64).
    static bool genuine(const QByteArray& package, const QByteArray& checksumText, const QByteArray& signatureText,
                        const QString& publicKey);

    static QString question();
    static QString failedMessage();

    // A download that takes longer than this is given up.
    int timeoutMs = 60000;
    // The file last started (tests look at it).
    QString startedFile;

private:
    bool download(const QString& url, QByteArray* body) const;

    Messages& m_messages;
    ProgramStarter& m_starter;
    QString m_packageUrl;
    QString m_publicKey;
    QString m_programFolder;
};
