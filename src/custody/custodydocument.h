#pragma once

#include "platform/db/currency.h"
#include "platform/db/rowversion.h"

#include <QDate>
#include <QList>
#include <QString>

// One custody line (ZIMHAR): an item handed over, with its registry number while in custody
// (SICIL) or the number kept after its release (ESICIL).
struct CustodyLine {
    int harno = 0; // 0: not stored yet
    QString heskod;
    QString name; // HPLAN.ACIK, shown only
    qint64 sicil = 0;
    qint64 esicil = 0;
    Currency miktar;
    QString acik; // features at hand-over ("Özellikleri"); the vehicle's condition at hand-over
    QString marka, model, sase, motor, plaka, diger; // vehicles only
    QString zacik;                                   // condition at return

    bool hasCode() const { return !heskod.trimmed().isEmpty(); }
};

// One custody document (ZIMMET): an assignment ("Z") or a release ("A") of durables ("D") or of a
// vehicle or work machine ("T").
struct CustodyHeader {
    int kayno = 0;
    int fisno = 0; // 0 until the first save
    QString tur = QStringLiteral("D");
    QString dur = QStringLiteral("Z");
    QDate tarih;
    QString ilkod, ilcekd;
    QString bkod;
    int bdkod = 0; // 0: no sub-unit
    QString tckno, vadsoy, vgor;
    QString tkadsoy, tkgor;
    QString acik;
    QDate zdtar;
    QString zdadsoy, zdgor;

    bool vehicle() const { return tur == QLatin1String("T"); }
    bool released() const { return dur == QLatin1String("A"); }
};

struct CustodyDocument {
    CustodyHeader header;
    QList<CustodyLine> lines;
    // The stored document as it was read or last saved here: the header row's version and the
    // versions of its lines, so that a save never overwrites what another workstation saved
    // meanwhile (a release takes lines away without touching the header).
    RowVersion version{QStringLiteral("ZIMMET"), {QStringLiteral("KAYNO")}};
    QString lineVersions;
};
