#pragma once

#include "data/clock.h"
#include "data/rightstable.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QString>

class DataModule;
class Messages;

// The institution settings row as the session keeps it.
struct TanimRow {
    QString kurum;  // institution name
    QString rnk;    // colour scheme letter
    QString oniz;   // "E": printouts open in the preview
    QString udur;   // "1": logins in force
    QString kkod;   // institution code, first 4 characters
    QString ekkod;  // additional code, 3 characters
    QString ilcekd; // district code
    QString ilkod;  // province code
    QString akakod; // default warehouse of new slips
    QString akbkod; // default spending unit of new slips
    QString amkod;  // default accounting unit of new slips
    QString email;
    QString izl;       // "E": the audit log is written
    QString bfisnodur; // slip number scope of entry slips; "H" one sequence for all units
    QByteArray logo;   // emblem picture
    QString ilAdi;     // province name
    QString ilceAdi;   // district name

    bool previewReports() const { return oniz == QLatin1String("E"); }
    bool loginsInForce() const { return udur == QLatin1String("1"); }
    bool auditOn() const { return izl == QLatin1String("E"); }
};

// Colour numbers as the settings row names them: "$00BBGGRR", or "0".
struct ColourPair {
    QString first = QStringLiteral("0");
    QString second = QStringLiteral("0");

    static ColourPair forScheme(const QString& rnk);
    // "$00807900" → blue 0x80, green 0x79, red 0x00; "0" → black.
    static QColor toColor(const QString& text);
};

// Today's date as the status bar and the audit rows use it.
struct DateContext {
    int day = 0;
    int month = 0;
    int year = 0;
    QString monthName;
    QString dayName;

    static DateContext from(const QDate& date);
    static QString monthNameOf(int month);
    // "12-AĞUSTOS(8)-2026"
    QString dateLabel() const;
};

// The signed-in user; label "ZEMU" and number 0 when nobody logged in.
struct SessionUser {
    int number = 0;
    QString label = QStringLiteral("ZEMU");
    QString description;
    QString unitRestriction = QStringLiteral("0"); // BKOD of the only unit, "0": all units
    QString unitName;

    bool isServiceUser() const { return label == QLatin1String("ZEMU"); }
    bool restricted() const { return !unitRestriction.isEmpty() && unitRestriction != QLatin1String("0"); }
};

// What every window reads: the connection, the working year, the user, the settings row, the
// date and the dialogs. Passed to what needs it; there is no global instance.
//
// The session keeps the books guard of its data module: once the working year is carried
// forward, writes of its slips, custody and registry numbers are refused (see YearClosure).
class Session {
public:
    Session(DataModule& dm, Messages& messages, const Clock& clock = Clock::system());
    ~Session();
    Session(const Session& other);

    DataModule& dm() const { return m_dm; }
    Messages& messages() const { return m_messages; }
    const Clock& clock() const { return *m_clock; }
    // Tests fix today's date; the clock must outlive the session.
    void setClock(const Clock& clock) { m_clock = &clock; }

    QString workingYear; // four digits
    SessionUser user;
    RightsTable rights; // loaded only when logins are in force
    TanimRow tanim;
    ColourPair colours;
    DateContext date;
    int startYear = 0;        // written into every audit row
    bool reportShown = false; // a window showed a report; its next activation must not reload

private:
    DataModule& m_dm;
    Messages& m_messages;
    const Clock* m_clock;
};
