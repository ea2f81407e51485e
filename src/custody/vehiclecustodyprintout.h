#pragma once

#include "custody/custodydocument.h"
#include "platform/db/dberror.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportdefinition.h"

class Session;

// The custody document of a vehicle or work machine, form "Örnek No:6" ("(Taşıt ve İş Makineleri
// İçin)"): header, the vehicle with its features and the condition at hand-over (and, on the
// release variant, at return), the statement and the signature blocks.
// Form TQRZIMMET2.
class VehicleCustodyPrintout {
public:
    struct Head {
        QString title;
        int fisno = 0;
        QDate tarih;
        QString place, placeCode;
        QString unitName, unitCode;
        QDate printed;
        QString registryText, itemName;
        QString marka, model, sase, motor, plaka, diger;
        QString handOver, atReturn;
        QString tkadsoy, tkgor, vadsoy, vgor;
    };

    static QString assignmentTitle(); // "Z İ M M E T     F İ Ş İ"
    static QString releaseTitle();    // "Z İ M M E T   D Ü Ş Ü M    F İ Ş İ"

    static Head head(const Session& session, const CustodyDocument& document, bool release, DbError* error);
    static ReportDefinition definition(const Head& head);
    static PageModel render(const Session& session, const CustodyDocument& document, bool release, DbError* error);
};
